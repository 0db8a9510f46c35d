// A headless platform per test: the offscreen renderer, input, physics, device and adverts.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/null/null_renderer.h"
#include "engine/backend/platform.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"

namespace platform_test {

using namespace engine;

/// Records the pointer calls its object receives.
class PointerRecorder : public Component {
 public:
  void OnPointerDown(const PointerEvent& e) override { Add("down", e); }
  void OnPointerDrag(const PointerEvent& e) override { Add("drag", e); }
  void OnPointerUp(const PointerEvent& e) override { Add("up", e); }

  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& [k, e] : calls) n += k == kind ? 1 : 0;
    return n;
  }
  std::vector<std::pair<std::string, PointerEvent>> calls;

 private:
  void Add(const std::string& kind, const PointerEvent& e) { calls.emplace_back(kind, e); }
};

class PlatformTest : public ::testing::Test {
 protected:
  /// A 540x960 screen with a camera of half-height 4.8: 100 px per world unit, the world
  /// origin at the screen centre (270, 480).
  void SetUp() override {
    backend::Options options;
    options.headless = true;
    options.screen = {540, 960};
    options.standInAdverts = true;  // the stand-in's card is part of the input under test
    std::string error;
    platform = backend::Platform::Create(options, error);
    ASSERT_TRUE(platform) << error;
    SortingLayers::Define(SortingLayers::DefaultNames());
    SceneObject* cameraObject = Scene().CreateObject("Camera");
    camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(4.8f);
    camera->SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
  }
  void TearDown() override { platform.reset(); }

  engine::Scene& Scene() { return platform->GetEngine().scenes.Active(); }
  Input& GetPlatformInput() { return platform->GetInput(); }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) platform->RunFrame();
  }

  /// A 1x1-unit white square at a world point.
  SpriteRenderer* Square(const std::string& name, Vec2 at, Color color = {}, SceneObject* parent = nullptr) {
    SceneObject* object = Scene().CreateObject(name, parent);
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    auto* sprite = object->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/square"));
    sprite->SetColor(color);
    return sprite;
  }

  /// The colour drawn at a screen pixel in the last frame (r, g, b 0..255).
  SDL_Color Pixel(int x, int y) {
    auto& renderer = static_cast<backend::NullRenderer&>(platform->GetRenderer());
    SDL_Surface* s = renderer.Surface();
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    SDL_Color c{};
    SDL_GetRGB(row[x], s->format, &c.r, &c.g, &c.b);
    c.a = 255;
    return c;
  }

  std::unique_ptr<backend::Platform> platform;
  Camera* camera = nullptr;
};

/// Channel equality within a small tolerance, for pictures drawn with blending.
inline ::testing::AssertionResult Near(SDL_Color c, int r, int g, int b, int tolerance = 3) {
  if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "drawn (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
                                       << "), expected (" << r << ", " << g << ", " << b << ")";
}

}  // namespace platform_test
