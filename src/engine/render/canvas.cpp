/*
 * Scales interface units to the screen and ties the canvas object to a camera's view when it has
 * one. ScaleFactor is the base of Size, View and the point conversions. For a canvas with a
 * camera, Sync must run before View, since View reads the transform that Sync writes. Canvases sit
 * as raw pointers in the shared render state from construction to destruction.
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/internal/render_state.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

Vec2 Centre(PixelSize screen) {
  return {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f};
}

}  // namespace

Canvas::Canvas() {
  RenderState* state = RenderStateOf(*this);
  if (state == nullptr) return;
  sequence_ = ++state->canvasSequence;
  state->canvases.push_back(this);
}

Canvas::~Canvas() {
  RenderState* state = RenderStateOf(*this);
  if (state == nullptr) return;
  auto& all = state->canvases;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() { return CurrentRenderState().canvases; }

void Canvas::SetReferenceResolution(Vec2 reference) {
  // Both sides must be positive, because ScaleFactor divides by them and takes a logarithm.
  if (reference.x > 0.0f && reference.y > 0.0f) reference_ = reference;
}

void Canvas::SetMatchWidthOrHeight(float match) { match_ = std::clamp(match, 0.0f, 1.0f); }

float Canvas::ScaleFactor(PixelSize screen) const {
  if (screen.width <= 0 || screen.height <= 0) return 1.0f;
  // Blending on a log scale keeps a 2x wider and 2x shorter screen at the same scale for 0.5.
  const float logWidth = std::log2(static_cast<float>(screen.width) / reference_.x);
  const float logHeight = std::log2(static_cast<float>(screen.height) / reference_.y);
  // With a 720x1280 reference, a 1440x1280 screen gives logs 1 and 0; a match of 0.5 blends them
  // to 0.5, a scale of about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

Vec2 Canvas::Size(PixelSize screen) const {
  const float scale = ScaleFactor(screen);
  return {static_cast<float>(screen.width) / scale, static_cast<float>(screen.height) / scale};
}

DrawView Canvas::View(PixelSize screen) const {
  DrawView view;
  const Transform& t = GetTransform();
  const Vec3 p = t.Position();
  const float objectScale = std::fabs(t.LossyScale().x);
  view.origin = {p.x, p.y};
  // Element positions in the world already include the object's scale, so it is divided out here.
  // With a scale factor of 2 and an object scale of 1/64 the result is 128 px per world unit. A
  // scale near zero counts as 1 to avoid dividing by it.
  view.pixelsPerUnit = ScaleFactor(screen) / (objectScale > 1e-9f ? objectScale : 1.0f);
  view.centre = Centre(screen);
  return view;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  const PixelSize size = CurrentScreenSize();
  const float scale = ScaleFactor(size);
  const Vec2 c = Centre(size);
  // Screen y grows downwards and canvas y upwards, hence the swapped subtraction.
  return {(screen.x - c.x) / scale, (c.y - screen.y) / scale};
}

Vec2 Canvas::CanvasToScreen(Vec2 local) const {
  const PixelSize size = CurrentScreenSize();
  const float scale = ScaleFactor(size);
  const Vec2 c = Centre(size);
  return {c.x + local.x * scale, c.y - local.y * scale};
}

void Canvas::Sync(PixelSize screen) {
  Camera* camera = camera_.Get();
  // Without a camera the transform stays as its owner set it.
  if (!camera) return;
  Transform& t = GetTransform();
  // The canvas fills the whole screen, the camera's view perhaps only the part above an inset:
  // the canvas's centre goes on the world point under the screen's centre.
  const Vec2 centre = camera->ScreenToWorld(Centre(screen), screen);
  // Pixels per canvas unit over pixels per world unit: 2 / 128 makes one canvas unit 1/64 of a
  // world unit.
  const float unitsPerCanvasUnit = ScaleFactor(screen) / camera->PixelsPerUnit(screen);
  const Vec3 at{centre.x, centre.y, t.Position().z};
  // Only touch the transform when it moved: every write bumps its version.
  if (!(t.Position() == at)) t.SetPosition(at);
  const Vec3 scale{unitsPerCanvasUnit, unitsPerCanvasUnit, 1.0f};
  if (!(t.LocalScale() == scale)) t.SetLocalScale(scale);
}

Canvas* Canvas::Of(const SceneObject& object) {
  // The search starts at the object itself and does not look at whether a canvas is enabled;
  // DrawListBuilder::Build checks that afterwards.
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

}  // namespace engine
