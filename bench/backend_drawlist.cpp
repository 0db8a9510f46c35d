// Building one frame's draw list: 1,000 sprites, 300 particles and 40 labels.
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

// The scene is set up once, outside the timed loop. Nothing moves and no frame runs between
// iterations, so every Build call meets the same scene and only the building is timed.
void BuildDrawList(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.scenes.Active();
  SceneObject* cameraObject = scene.CreateObject("Camera");
  cameraObject->AddComponent<Camera>()->SetOrthographicSize(6.4f);

  const Sprite ball = Sprite::Load("engine-test/ball");
  // Bubbles hang from a few row objects, as in play.
  for (int row = 0; row < 20; ++row) {
    SceneObject* parent = scene.CreateObject("Row");
    parent->GetTransform().SetPosition({0.0f, 6.0f - 0.6f * static_cast<float>(row), 0.0f});
    for (int i = 0; i < 50; ++i) {
      SceneObject* bubble = scene.CreateObject("Bubble", parent);
      bubble->GetTransform().SetLocalPosition({-4.0f + 0.16f * static_cast<float>(i), 0.0f, 0.0f});
      auto* sprite = bubble->AddComponent<SpriteRenderer>(ball);
      // Layer and order change from one bubble to the next and repeat every six: bubble 3 gets
      // Bubbles with order 0, bubble 4 gets Default with order 1. Creation order is therefore not
      // the sorted order.
      sprite->SetSortingLayer(i % 2 ? "Bubbles" : "Default");
      sprite->SetSortingOrder(i % 3);
    }
  }
  for (int s = 0; s < 3; ++s) {
    auto* particles = scene.CreateObject("Effect")->AddComponent<ParticleSystem>();
    particles->SetLifetime(100.0f);
    // With a rate of zero only the 100 particles emitted by hand exist, and their 100 s lifetime
    // outlasts the half second simulated here, so the load stays at 300.
    particles->SetEmissionRate(0.0f);
    particles->SetSpreadAngle(360.0f);
    particles->EmitParticles(100);
    particles->Simulate(0.5f);
  }
  for (int i = 0; i < 40; ++i) {
    SceneObject* object = scene.CreateObject("Label");
    object->GetTransform().SetPosition({0.0f, -5.0f + 0.25f * static_cast<float>(i), 0.0f});
    object->AddComponent<TextLabel>()->SetText("Score " + std::to_string(i * 10));
  }

  DrawListBuilder builder;
  DrawList list;
  for (auto _ : state) {
    builder.Build({540, 960}, list);
    benchmark::DoNotOptimize(list.Size());
  }
  state.counters["commands"] = static_cast<double>(list.Size());
}
BENCHMARK(BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
