// A headless engine with a physics world, and a component that records physics events.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace physics_test {

using engine::Collision;
using engine::Component;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using namespace engine::physics;

constexpr float kStep = engine::Time::kFixedStep;

/// Remembers every physics callback its object receives, in order.
class Recorder : public Component {
 public:
  struct Entry {
    std::string kind;  // "collision-enter", "collision-exit", "trigger-enter", "trigger-exit"
    SceneObject* other = nullptr;
    Collider* otherCollider = nullptr;
    Vec2 point{};
    Vec2 normal{};
  };

  void OnCollisionEnter(const Collision& c) override { Add("collision-enter", c); }
  void OnCollisionExit(const Collision& c) override { Add("collision-exit", c); }
  void OnTriggerEnter(const Collision& c) override { Add("trigger-enter", c); }
  void OnTriggerExit(const Collision& c) override { Add("trigger-exit", c); }

  int Count(const std::string& kind) const {
    int n = 0;
    for (const Entry& e : entries) n += e.kind == kind ? 1 : 0;
    return n;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const Entry& e : entries) kinds.push_back(e.kind);
    return kinds;
  }

  std::vector<Entry> entries;
  /// Runs after an event is recorded, to react as game code would.
  std::function<void(const Entry&)> react;

 private:
  void Add(const std::string& kind, const Collision& c) {
    entries.push_back({kind, c.other, c.otherCollider, c.point, c.normal});
    if (react) react(entries.back());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    engine.physics = &world;
    engine.AddSubsystem(&world);
  }

  engine::Scene& Scene() { return engine.scenes.Active(); }

  SceneObject* MakeObject(const std::string& name, Vec2 position, SceneObject* parent = nullptr) {
    SceneObject* object = Scene().CreateObject(name, parent);
    if (parent) {
      object->GetTransform().SetLocalPosition(Vec3(position));
    } else {
      object->GetTransform().SetPosition(Vec3(position));
    }
    return object;
  }

  /// A weightless dynamic ball: gravity scale 0, so only what the test does moves it.
  Body* MakeBall(const std::string& name, Vec2 position, float radius = 0.39f) {
    SceneObject* object = MakeObject(name, position);
    Body* body = object->AddComponent<Body>();
    body->SetGravityScale(0.0f);
    object->AddComponent<CircleCollider>(radius);
    return body;
  }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) world.FixedStep(kStep);
  }

  static Vec2 PositionOf(const Component* c) { return c->Object().GetTransform().Position().XY(); }

  engine::Engine engine;
  World world;
};

}  // namespace physics_test
