// The draw list: what one frame draws, in order, in screen pixels. Building it touches no
// graphics library; the renderer then submits it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/services/device.h"

namespace engine {

struct SpriteData;
class Canvas;
class Drawable;
class SceneObject;

/// How the lines of a text sit on its anchor point (vertically they are always centred).
enum class TextAlign : std::uint8_t { Left, Center, Right };

/// One picture or one text to draw. Self-contained: it stays valid after its drawable is gone.
struct DrawCommand {
  enum class Type : std::uint8_t { Sprite, Text };
  Type type = Type::Sprite;
  /// Sprite: the picture (kept alive by the sprite cache).
  const SpriteData* sprite = nullptr;
  /// Sprite: destination rectangle, px from the top-left corner of the screen.
  /// Text: x, y is the anchor point; w, h are unused.
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  /// Clockwise degrees about the rotation centre (sprite: x + pivotX, y + pivotY; text: the anchor).
  float angle = 0.0f;
  float pivotX = 0.0f;
  float pivotY = 0.0f;
  bool flipX = false;
  bool flipY = false;
  /// Tint and opacity, 0..255.
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  /// Text: the characters (lines split at '\n'), the height of the font in px, how much wider
  /// than tall it is stretched (non-uniform scale), and the alignment.
  std::string text;
  float fontPx = 0.0f;
  float stretchX = 1.0f;
  TextAlign align = TextAlign::Center;
};

/// How world (or canvas) points map to the screen: px = centre + (p - origin) * pixelsPerUnit,
/// with y turned downwards.
struct DrawView {
  Vec2 origin{};
  float pixelsPerUnit = 100.0f;
  Vec2 centre{};

  /// The screen point (px, top-left origin) of a point.
  Vec2 ToScreen(Vec2 p) const {
    return {centre.x + (p.x - origin.x) * pixelsPerUnit, centre.y - (p.y - origin.y) * pixelsPerUnit};
  }
  /// The point under a screen point.
  Vec2 FromScreen(Vec2 s) const {
    return {origin.x + (s.x - centre.x) / pixelsPerUnit, origin.y - (s.y - centre.y) / pixelsPerUnit};
  }
};

/// The commands of one frame, bottom first. Slots are reused from frame to frame, so a
/// steady scene allocates nothing once warmed up.
class DrawList {
 public:
  /// Forgets the commands (keeps their storage).
  void Clear() { size_ = 0; }
  /// A fresh command slot at the top.
  DrawCommand& Add();
  /// A sprite command: the picture with its pivot at screen point `at`, `sizePx` big.
  DrawCommand& AddSprite(const SpriteData* sprite, Vec2 at, Vec2 sizePx, float angle, Color color);

  /// Commands in the list.
  std::size_t Size() const { return size_; }
  /// The command at a position, bottom first.
  const DrawCommand& operator[](std::size_t i) const { return commands_[i]; }
  /// The first command.
  const DrawCommand* begin() const { return commands_.data(); }
  /// Past the last command.
  const DrawCommand* end() const { return commands_.data() + size_; }

  /// The colour the screen is cleared to (the main camera's background).
  Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  /// The screen size the list was built for.
  PixelSize screen{};

 private:
  std::vector<DrawCommand> commands_;
  std::size_t size_ = 0;
};

/// The sort key of a drawable: sorting layer, then order in the layer, then creation order.
std::uint64_t DrawSortKey(int layer, int order, std::uint64_t sequence);

/// Converts a 0..1 channel to 0..255 (clamped).
std::uint8_t ToByte(float channel);
/// Sets a command's colour: the colour with its alpha times an extra opacity.
void SetCommandColor(DrawCommand& command, Color color, float extraAlpha = 1.0f);

/// A layer that draws in screen pixels on top of the scene (the advertising stand-in).
class Overlay {
 public:
  virtual ~Overlay() = default;
  /// Appends this layer's commands; called after the scene's commands each frame.
  virtual void AppendOverlay(DrawList& list, PixelSize screen) = 0;
};

/// Gathers the visible drawables of the active and persistent scenes' active objects, sorts
/// them by (sorting layer, order in layer, creation order), world first through the main
/// camera, then each canvas on top, and writes their commands.
class DrawListBuilder {
 public:
  /// Builds the list for a screen of the given size.
  void Build(PixelSize screen, DrawList& out);
  /// The commands of the last list written by drawables that change on schedule
  /// (Drawable::ChangesOnSchedule), as [begin, end) ranges in order.
  const std::vector<std::pair<std::size_t, std::size_t>>& ScheduledRanges() const { return scheduled_; }

 private:
  struct Entry {
    std::uint64_t key;
    std::uint64_t group;  // canvas order for interface elements
    Drawable* drawable;
    DrawView view;
  };
  // Sorts a list, or keeps last frame's order when the list holds the same drawables with
  // the same keys in the same places (most frames: things move, but seldom change order).
  struct Sorted {
    std::vector<Entry> entries;        // in the order gathered
    std::vector<std::uint32_t> order;  // indices into entries, drawing order
    std::vector<Entry> last;           // last frame's entries, as gathered
    void Sort();
  };
  Canvas* CanvasOf(const Drawable& d);
  Sorted world_;
  Sorted ui_;
  // The canvas above each parent seen this frame (interface elements are mostly siblings).
  std::vector<std::pair<const SceneObject*, Canvas*>> canvasOf_;
  std::vector<std::pair<std::size_t, std::size_t>> scheduled_;
  void Append(const Entry& entry, DrawList& out);
};

/// True when two commands draw the same pixels: every field equal.
bool SameCommand(const DrawCommand& a, const DrawCommand& b);

}  // namespace engine
