// Sprites and text drawn in the world.
#pragma once

#include <string>

#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

/// Draws a sprite at its object's world pose: the picture's pivot on the position, turned by
/// the rotation, sized by the picture's world size (or the draw size) times the scale.
class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() = default;
  /// Draws this sprite.
  explicit SpriteRenderer(Sprite sprite) : sprite_(std::move(sprite)) {}

  /// The sprite drawn.
  const Sprite& GetSprite() const { return sprite_; }
  /// An invalid sprite draws nothing.
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  /// Mirrors the picture.
  bool FlipX() const { return flipX_; }
  /// Whether the picture is mirrored top to bottom.
  bool FlipY() const { return flipY_; }
  /// Mirrors the picture left to right.
  void SetFlipX(bool flip) { flipX_ = flip; }
  /// Mirrors the picture top to bottom.
  void SetFlipY(bool flip) { flipY_ = flip; }
  /// World size to draw at instead of the picture's own; (0, 0) uses the picture's.
  Vec2 DrawSize() const { return drawSize_; }
  /// Sets the size to draw at; (0, 0) restores the picture's own.
  void SetDrawSize(Vec2 size) { drawSize_ = size; }

  /// Writes its command for this view.
  void AppendTo(DrawList& list, const DrawView& view) const override;
  /// The name used in log lines.
  std::string TypeName() const override { return "SpriteRenderer"; }

 private:
  Sprite sprite_;
  Vec2 drawSize_{};
  bool flipX_ = false;
  bool flipY_ = false;
};

/// Text in the world: lines split at "\n", aligned on the object's position (left edge,
/// centre or right edge; vertically centred), scaled and turned with the object.
class TextLabel : public Drawable {
 public:
  /// The text shown.
  const std::string& Text() const { return text_; }
  /// Replaces the text.
  void SetText(std::string text) { text_ = std::move(text); }
  /// Height of the font in world units (0.5 at first).
  float FontSize() const { return fontSize_; }
  /// Sets the font height in world units.
  void SetFontSize(float size) { fontSize_ = size; }
  /// How the lines sit on the position.
  TextAlign Alignment() const { return align_; }
  /// Sets how the lines sit on the position.
  void SetAlignment(TextAlign align) { align_ = align; }

  /// Writes its command for this view.
  void AppendTo(DrawList& list, const DrawView& view) const override;
  /// The name used in log lines.
  std::string TypeName() const override { return "TextLabel"; }

 private:
  std::string text_;
  float fontSize_ = 0.5f;
  TextAlign align_ = TextAlign::Center;
};

}  // namespace engine
