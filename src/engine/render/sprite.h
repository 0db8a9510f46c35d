// Sprites: pictures drawn from SVG files, and sprite sheets of named pictures.
//
// Art convention: an SVG's width and height are in px where 100 px = 1 world unit (a bubble
// of 0.8 units is an 80x80 SVG), and its pivot is its centre. Pictures are rasterised by the
// renderer at the size they are drawn on this display, so they stay sharp on any screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// What a sprite handle refers to. Shared and immutable once made.
struct SpriteData {
  /// Pictures made by the engine itself rather than read from a file.
  enum class Builtin : std::uint8_t { None, SoftDot, WhiteSquare };

  std::string name;            ///< "bubble_red", or "sub/name" inside a sheet
  std::filesystem::path file;  ///< the SVG (empty for a built-in picture)
  Vec2 size{1.0f, 1.0f};       ///< world units (SVG px / 100)
  Vec2 pivot{0.5f, 0.5f};      ///< fraction of the size from the left and from the bottom
  Builtin builtin = Builtin::None;
  std::uint32_t id = 0;  ///< unique per picture source; the renderer keys its textures on it
};

/// A light handle to a picture: copy it freely. An empty (invalid) sprite draws nothing.
class Sprite {
 public:
  Sprite() = default;
  /// A handle to existing data.
  explicit Sprite(std::shared_ptr<const SpriteData> data) : data_(std::move(data)) {}

  /// Loads "path/name", meaning <assets>/path/name.svg; invalid (and logged) when the file is missing.
  static Sprite Load(const std::string& path);
  /// A sprite of an SVG file given by its full path; invalid when the file cannot be read.
  static Sprite FromFile(const std::filesystem::path& file, const std::string& name = {});
  /// A round dot that fades to its edge, 1x1 unit: the default particle.
  static Sprite SoftDot();
  /// A white square of 1x1 unit: plain rectangles tinted by their colour.
  static Sprite WhiteSquare();

  /// True when the sprite refers to a picture.
  bool IsValid() const { return data_ != nullptr; }
  /// Same as IsValid.
  explicit operator bool() const { return IsValid(); }

  /// Name in its sheet (file stem for single files); empty for an invalid sprite.
  const std::string& Name() const;
  /// The SVG file; empty for built-in and invalid sprites.
  const std::filesystem::path& File() const;
  /// Size in world units (zero for an invalid sprite).
  Vec2 Size() const { return data_ ? data_->size : Vec2{}; }
  /// Pivot as a fraction of the size from the left and the bottom; (0.5, 0.5) is the centre.
  Vec2 Pivot() const { return data_ ? data_->pivot : Vec2{0.5f, 0.5f}; }
  /// The same picture with another pivot.
  Sprite WithPivot(Vec2 pivot) const;
  /// The shared data (null for an invalid sprite).
  const SpriteData* Data() const { return data_.get(); }

  /// Two handles are equal when they name the same picture with the same pivot.
  bool operator==(const Sprite& other) const { return data_ == other.data_; }

 private:
  std::shared_ptr<const SpriteData> data_;
};

/// A set of named sprites loaded from one folder of SVG files.
class SpriteSheet {
 public:
  SpriteSheet() = default;

  /// Loads "Sprites/sprites" as the folder <assets>/Sprites/sprites/: every SVG in it (and
  /// in nested folders, named "sub/name") becomes a sprite named after its file stem.
  /// An empty, invalid sheet (logged) when the folder does not exist.
  static SpriteSheet Load(const std::string& path);
  /// The same for a folder given by its full path.
  static SpriteSheet FromFolder(const std::filesystem::path& folder);

  /// True when the folder was found.
  bool IsValid() const { return valid_; }
  /// The sprite of that name, or an invalid sprite.
  Sprite Get(const std::string& name) const;
  /// Every sprite, sorted by name.
  const std::vector<Sprite>& All() const { return sprites_; }
  /// How many sprites the sheet holds.
  std::size_t Count() const { return sprites_.size(); }

 private:
  std::vector<Sprite> sprites_;
  bool valid_ = false;
};

/// Reads the size an SVG declares (width/height attributes in px, else its viewBox), in SVG
/// px; false when the file cannot be read or declares no size.
bool ReadSvgSize(const std::filesystem::path& file, Vec2& sizePx);

}  // namespace engine
