// The 2D physics world: Box2D behind the engine's scene objects.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/engine.h"

namespace engine::physics {

class Body;
class Collider;
class SpringJoint;
namespace detail {
class WorldState;
}

/// The physics subsystem. Components (Body, the colliders, SpringJoint) find it through
/// Engine::Current().physics when they wake; whoever builds the platform creates one, sets
/// that pointer and adds it as a subsystem.
///
/// One FixedStep, in this order:
///  1. Static and kinematic bodies (and colliders without a Body) take the pose of their
///     transform when it changed since the last step (Transform::Version, so a moved
///     parent counts). A dynamic body whose transform was changed by anyone but the
///     physics is teleported there, keeping its velocity.
///  2. Forces and torques added since the last step are applied; springs take their anchor.
///  3. Box2D steps once.
///  4. Non-static bodies that moved write their pose back to their transform.
///  5. The contact and trigger events of the step (and those caused since the last step by
///     disabling colliders) go to every active component of both objects. An enter is
///     reported once per pair of colliders and its exit once; a collider that left the
///     world before delivery is not reported entering, and a pair whose collider was deleted
///     ends silently. A solid enter carries the contact point and normal; triggers and exits
///     carry the other collider's centre and no normal.
///
/// Box2D is never touched from inside its own callbacks: events are gathered during the
/// step and delivered after it, so a handler may create, disable or recycle bodies.
class World : public Subsystem {
 public:
  /// An empty world with gravity (0, -9.81).
  World();
  /// Leaves the current engine; components still bound to this world go inert.
  ~World() override;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// Runs one physics step of `seconds` and delivers its events (see the class comment).
  void FixedStep(float seconds) override;
  /// 0 while a body moves (an awake dynamic body, a kinematic one with a velocity), else kNoWork.
  double SecondsToNextWork() const override;
  /// Removes every body, collider and joint of the scene from the simulation.
  void OnSceneUnload(Scene& scene) override;

  /// World gravity in units per second squared; (0, -9.81) unless set.
  Vec2 Gravity() const;
  /// Replaces the world gravity.
  void SetGravity(Vec2 gravity);

  /// Decides whether colliders on the two named layers meet (every pair meets by default).
  /// Pairs already touching that may no longer meet part at the next step.
  void SetLayerCollision(const std::string& layerA, const std::string& layerB, bool collide);
  /// Whether colliders on the two named layers meet.
  bool LayersCollide(const std::string& layerA, const std::string& layerB) const;

  /// Every enabled collider whose shape contains the world point (triggers included; edges
  /// have no inside). Static and kinematic poses are brought up to date first, so the answer
  /// holds even while time is frozen.
  std::vector<Collider*> QueryPoint(Vec2 point);
  /// Brings body poses up to date with their transforms now instead of at the next step.
  void SyncTransforms();

  /// Whether resting bodies may fall asleep (true by default; asleep they cost nothing).
  void SetAllowSleeping(bool allow);
  /// Box2D bodies currently in the world, in the simulation or not (for tests).
  std::size_t BodyCount() const;

 private:
  friend class Body;
  friend class Collider;
  friend class SpringJoint;
  detail::WorldState& State() { return *state_; }

  std::unique_ptr<detail::WorldState> state_;
};

/// The physics world of the current engine. Ends the run with a log line if there is none.
World& GetPhysics();
/// The physics world of the current engine, or null when there is no engine or no world.
World* TryGetPhysics();

}  // namespace engine::physics
