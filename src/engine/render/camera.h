// The orthographic camera that the world is drawn through.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/services/device.h"

namespace engine {

/// An orthographic camera looking down -z. Its position is its object's world x and y
/// (rotation is not used); it shows `OrthographicSize` world units above and below its
/// centre and as much sideways as the screen's aspect gives. The main camera (the first
/// active one) draws the world and routes pointer presses to colliders.
class Camera : public Component {
 public:
  /// Registers the camera; the first active one is the main camera.
  Camera();
  ~Camera() override;

  /// Half the height of the view in world units.
  float OrthographicSize() const { return halfHeight_; }
  /// Sets the half-height of the view.
  void SetOrthographicSize(float halfHeight) { halfHeight_ = halfHeight; }
  /// Screen pixels along the bottom that the view keeps clear of (a banner's strip): the view
  /// fills the screen above them. 0 at first.
  int BottomInset() const { return bottomInset_; }
  /// Sets the strip to keep clear of (negative counts as 0).
  void SetBottomInset(int pixels) { bottomInset_ = pixels > 0 ? pixels : 0; }
  /// The colour the screen is cleared to before drawing.
  Color BackgroundColor() const { return background_; }
  /// Sets the clear colour.
  void SetBackgroundColor(Color color) { background_ = color; }

  /// Width over height of the screen it draws on.
  static float Aspect(PixelSize screen);
  /// The part of the screen the view fills: the screen less the bottom inset (at least 1 px high).
  PixelSize ViewArea(PixelSize screen) const;
  /// World units shown across and up the view's area.
  Vec2 ViewSize(PixelSize screen) const;
  /// Screen pixels per world unit.
  float PixelsPerUnit(PixelSize screen) const;
  /// The mapping from world points to screen pixels.
  DrawView View(PixelSize screen) const;

  /// The world point under a screen point (px, origin top-left) on the current screen.
  Vec2 ScreenToWorld(Vec2 screen) const;
  /// The screen point (px) of a world point on the current screen.
  Vec2 WorldToScreen(Vec2 world) const;
  /// The same for a screen of the given size.
  Vec2 ScreenToWorld(Vec2 screen, PixelSize size) const;
  /// The screen point of a world point on a screen of the given size.
  Vec2 WorldToScreen(Vec2 world, PixelSize size) const;

  /// The first active, enabled camera of the active scene (else of the persistent one), or null.
  static Camera* Main();

 private:
  float halfHeight_ = 5.0f;
  int bottomInset_ = 0;
  Color background_{0.0f, 0.0f, 0.0f, 1.0f};
  std::uint64_t sequence_ = 0;
};

namespace render_detail {
/// True when the object belongs to the active or the persistent scene (not to one still loading).
bool IsShown(const SceneObject& object);
}  // namespace render_detail

}  // namespace engine
