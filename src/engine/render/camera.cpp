/*
 * Registers each camera in the shared render state, picks the one the world is drawn through, and
 * turns its transform and half-height into a DrawView. ViewArea feeds PixelsPerUnit and View, and
 * every point conversion goes through View, so all of them agree on one mapping. The registry
 * holds raw pointers, so the destructor has to take the camera out.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/engine.h"
#include "engine/render/internal/render_state.h"
#include "engine/render/renderer.h"

namespace engine {

namespace render_detail {
bool IsShown(const SceneObject& object) {
  // Without an engine there are no scenes to compare with, so every object counts as shown.
  if (!Engine::Exists()) return true;
  Scenes& scenes = Engine::Current().scenes;
  const Scene* scene = &object.GetScene();
  return scene == &scenes.Active() || scene == &scenes.Persistent();
}
}  // namespace render_detail

PixelSize CurrentScreenSize() {
  if (Renderer* renderer = GetRenderer()) return renderer->ScreenSize();
  return Renderer::kDefaultScreen;
}

Camera::Camera() {
  RenderState* state = RenderStateOf(*this);
  if (state == nullptr) return;
  sequence_ = ++state->cameraSequence;
  state->cameras.push_back(this);
}

Camera::~Camera() {
  RenderState* state = RenderStateOf(*this);
  if (state == nullptr) return;
  auto& all = state->cameras;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

float Camera::Aspect(PixelSize screen) {
  return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
}

// The floor of 1 px keeps the scale above zero when the inset is taller than the screen, because
// FromScreen divides by it.
PixelSize Camera::ViewArea(PixelSize screen) const { return {screen.width, std::max(1, screen.height - bottomInset_)}; }

Vec2 Camera::ViewSize(PixelSize screen) const {
  const float height = 2.0f * halfHeight_;
  return {height * Aspect(ViewArea(screen)), height};
}

float Camera::PixelsPerUnit(PixelSize screen) const {
  // With a half-height of 5 and a view area 1280 px high this gives 1280 / 10 = 128 px per unit.
  return halfHeight_ > 0.0f ? static_cast<float>(ViewArea(screen).height) / (2.0f * halfHeight_) : 1.0f;
}

DrawView Camera::View(PixelSize screen) const {
  DrawView view;
  const Vec3 p = GetTransform().Position();
  const PixelSize area = ViewArea(screen);
  view.origin = {p.x, p.y};
  view.pixelsPerUnit = PixelsPerUnit(screen);
  // The inset is cut from the bottom, so the area still starts at y = 0 and half its height is its
  // centre.
  view.centre = {static_cast<float>(area.width) * 0.5f, static_cast<float>(area.height) * 0.5f};
  return view;
}

Vec2 Camera::ScreenToWorld(Vec2 screen, PixelSize size) const { return View(size).FromScreen(screen); }
Vec2 Camera::WorldToScreen(Vec2 world, PixelSize size) const { return View(size).ToScreen(world); }
Vec2 Camera::ScreenToWorld(Vec2 screen) const { return ScreenToWorld(screen, CurrentScreenSize()); }
Vec2 Camera::WorldToScreen(Vec2 world) const { return WorldToScreen(world, CurrentScreenSize()); }

Camera* Camera::Main() {
  Camera* best = nullptr;
  bool bestInActive = false;
  if (!Engine::Exists()) return nullptr;
  const Scene* active = &Engine::Current().scenes.Active();
  for (Camera* camera : CurrentRenderState().cameras) {
    if (!camera->IsActiveAndEnabled() || !render_detail::IsShown(camera->Object())) continue;
    const bool inActive = active == nullptr || &camera->Object().GetScene() == active;
    // A camera in the active scene beats a persistent one even if created later; within the same
    // group the lower sequence wins, whatever the list order.
    if (!best || (inActive && !bestInActive) || (inActive == bestInActive && camera->sequence_ < best->sequence_)) {
      best = camera;
      bestInActive = inActive;
    }
  }
  return best;
}

}  // namespace engine
