// One physics step of a full level: 600 spring-held grid bubbles and 60 falling gems.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using namespace engine::physics;

constexpr int kBubbles = 600;
constexpr int kColumns = 11;
constexpr float kSpacing = 0.8f;
// Neighbours in adjacent rows are sqrt(0.4² + 0.668²) = 0.779 apart, just under the 0.78 of two
// bubble radii, so they touch. Within a row the 0.8 spacing leaves a gap.
constexpr float kRowPitch = 0.668f;
constexpr int kGems = 60;
constexpr int kStepsPerDrop = 100;  // gems are dropped again every 2 s

struct Level {
  engine::Engine engine;
  World world;
  // Runs parallel to gemStarts: entry i of both describes the same gem, and DropGems relies on
  // that.
  std::vector<Body*> gems;
  std::vector<Vec2> gemStarts;

  Level(bool bubblesMeetBubbles, bool allowSleeping) {
    engine.physics = &world;
    engine.AddSubsystem(&world);
    world.SetAllowSleeping(allowSleeping);
    if (!bubblesMeetBubbles) world.SetLayerCollision("Bubble", "Bubble", false);
    engine::Scene& scene = engine.scenes.Active();

    for (int i = 0; i < kBubbles; ++i) {
      const int row = i / kColumns;
      const int column = i % kColumns;
      // Odd rows shift right by half a spacing. Bubble 17 is row 1, column 6: x = -4.0 + 4.8 + 0.4
      // = 1.2, y = -0.668.
      const Vec2 cell{-4.0f + column * kSpacing + (row % 2 == 1 ? kSpacing * 0.5f : 0.0f), -row * kRowPitch};
      SceneObject* bubble = scene.CreateObject("bubble");
      bubble->SetLayer("Bubble");
      bubble->GetTransform().SetPosition(Vec3(cell));
      Body* body = bubble->AddComponent<Body>();
      bubble->AddComponent<CircleCollider>(0.39f);
      auto* spring = bubble->AddComponent<SpringJoint>();
      spring->SetFrequency(5.0f);
      spring->SetDampingRatio(0.5f);
      // The anchor is the bubble's own starting cell and gravity is off below, so a spring starts
      // at rest and pulls only once something has pushed its bubble away.
      spring->SetConnectedAnchor(cell);
      body->SetGravityScale(0.0f);
      body->SetLinearDrag(8.0f);
      body->SetMass(0.1f);
    }

    // Below the grid: side walls, a floor and three husk triggers for the gems to land in.
    const float top = -(kBubbles / kColumns) * kRowPitch - 2.0f;
    // 600 / 11 is 54 in whole numbers, the index of the last row, so top is -36.072 - 2 = -38.072
    // and the floor lies at -50.072.
    const float floor = top - 12.0f;
    SceneObject* walls = scene.CreateObject("walls");
    walls->AddComponent<EdgeCollider>(
        std::vector<Vec2>{{-4.0f, top + 1.0f}, {-4.0f, floor}, {4.0f, floor}, {4.0f, top + 1.0f}});
    for (int i = 0; i < 3; ++i) {
      SceneObject* husk = scene.CreateObject("husk");
      husk->GetTransform().SetPosition({-2.7f + 2.7f * i, floor + 0.5f, 0.0f});
      husk->AddComponent<BoxCollider>(Vec2{2.0f, 1.0f})->SetTrigger(true);
    }
    for (int i = 0; i < kGems; ++i) {
      // Five rows of twelve, each shifted 0.1 right. Gem 25 starts at x = -3.5 + 0.6 + 0.2 = -2.7,
      // y = top - 1.2. The largest x is 3.5, inside the walls at 4.
      const Vec2 start{-3.5f + (i % 12) * 0.6f + (i / 12) * 0.1f, top - (i / 12) * 0.6f};
      SceneObject* gem = scene.CreateObject("gem");
      gem->SetLayer("Gem");
      gem->GetTransform().SetPosition(Vec3(start));
      Body* body = gem->AddComponent<Body>();
      gem->AddComponent<CircleCollider>(0.15f)->SetRestitution(0.3f);
      body->SetMass(0.05f);
      gems.push_back(body);
      gemStarts.push_back(start);
    }
    // The gems already fall during these steps, which is why DropGems has to come afterwards.
    for (int i = 0; i < 50; ++i) world.FixedStep(engine::Time::kFixedStep);  // let the grid settle
    DropGems();
  }

  void DropGems() {
    for (int i = 0; i < kGems; ++i) {
      gems[i]->GetTransform().SetPosition(Vec3(gemStarts[i]));
      // Moving a gem does not stop it; without this it would start the next drop at its old speed.
      gems[i]->SetVelocity({0.0f, 0.0f});
    }
  }
};

// range(0): whether grid bubbles collide with each other; range(1): whether resting bodies sleep.
void BM_PhysicsStep(benchmark::State& state) {
  Level level(state.range(0) != 0, state.range(1) != 0);
  int steps = 0;
  for (auto _ : state) {
    level.world.FixedStep(engine::Time::kFixedStep);
    // Without new drops the gems would come to rest and the average would drift towards an idle
    // level. Resetting them is kept out of the timing.
    if (++steps % kStepsPerDrop == 0) {
      state.PauseTiming();
      level.DropGems();
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(level.world.BodyCount());
}

// Each run changes one switch from the run before: first bubble contacts go, then sleeping comes
// in.
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"bubbles_meet", "sleep"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
