// The canvas: the interface layer, laid out in reference units that scale with the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/services/device.h"

namespace engine {

class SceneObject;

/// The root of an interface: UiImage, UiText and UiButton objects below it draw over the
/// world, in canvas units. Canvas units: origin at the screen centre, y up; the reference
/// resolution is scaled to the screen like a canvas scaler that matches width or height
/// (0 = width, 1 = height, in between on a log scale).
///
/// Without a camera the canvas object's own transform says where canvas units are (at the
/// root with no scale: canvas units are its local units). With a camera the canvas object
/// follows that camera's view each frame (position and scale), so interface objects have
/// true world positions: an object at world x = 10 is off an 8-unit-wide screen.
/// Canvas objects are expected at the scene root.
class Canvas : public Component {
 public:
  /// Registers the canvas.
  Canvas();
  ~Canvas() override;

  /// The screen size the layout was made for (720x1280 at first).
  Vec2 ReferenceResolution() const { return reference_; }
  /// Sets the layout size; non-positive sizes are ignored.
  void SetReferenceResolution(Vec2 reference);
  /// 0 scales by width, 1 by height (0.5 at first).
  float MatchWidthOrHeight() const { return match_; }
  /// Sets the blend between width and height, clamped to 0..1.
  void SetMatchWidthOrHeight(float match);
  /// Canvases with a higher order draw over those with a lower one (then by creation).
  int SortingOrder() const { return order_; }
  /// Sets the order among canvases.
  void SetSortingOrder(int order) { order_ = order; }
  /// Puts the canvas on a camera's view (null: screen overlay).
  void SetCamera(Camera* camera) { camera_ = camera; }
  /// The camera it sits on, or null (also once that camera is gone).
  Camera* GetCamera() const { return camera_.Get(); }

  /// Screen pixels per canvas unit on a screen of this size.
  float ScaleFactor(PixelSize screen) const;
  /// Canvas units across and up the whole screen.
  Vec2 Size(PixelSize screen) const;
  /// The mapping from world points of its elements to screen pixels.
  DrawView View(PixelSize screen) const;
  /// The point in the canvas object's local units under a screen point (current screen).
  Vec2 ScreenToCanvas(Vec2 screen) const;
  /// The screen point of a point in the canvas object's local units (current screen).
  Vec2 CanvasToScreen(Vec2 local) const;
  /// With a camera: places the canvas object on the camera's view. Called before drawing
  /// and before pointer routing; harmless to call more often.
  void Sync(PixelSize screen);

  /// The nearest canvas on the object or its ancestors, or null.
  static Canvas* Of(const SceneObject& object);
  /// Creation order, the tie-breaker between canvases of the same order.
  std::uint64_t Sequence() const { return sequence_; }
  /// Every live canvas of the run.
  static const std::vector<Canvas*>& All();

 private:
  Vec2 reference_{720.0f, 1280.0f};
  float match_ = 0.5f;
  int order_ = 0;
  Ref<Camera> camera_;
  std::uint64_t sequence_ = 0;
};

}  // namespace engine
