// A spring that pulls a body towards a point of the world.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2MouseJoint;

namespace engine::physics {

class Body;
namespace detail {
class WorldState;
}

/// Pulls the dynamic Body on the same object towards a world anchor point, as a spring of
/// rest length 0 with the given frequency and damping ratio (Box2D's soft point constraint;
/// the stiffness follows the body's mass). Acts while the component is enabled, its object
/// active and the body dynamic and in the simulation. The springs hang from one static
/// ground, so each spring-held body is a Box2D island of its own: it sleeps once it rests,
/// whatever its neighbours do.
class SpringJoint : public Component {
 public:
  SpringJoint() = default;
  ~SpringJoint() override;

  /// The world point the body is pulled towards.
  Vec2 ConnectedAnchor() const { return anchor_; }
  /// Sets the world point the body is pulled towards; wakes the body. Until this is called
  /// the anchor is where the object stands when the joint is enabled.
  void SetConnectedAnchor(Vec2 anchor);

  /// Oscillation frequency in hertz (1 by default; values below 0.01 count as 0.01).
  float Frequency() const { return frequency_; }
  /// Sets the oscillation frequency in hertz.
  void SetFrequency(float hertz);
  /// Damping ratio: 0 swings freely, 1 is critically damped (0 by default).
  float DampingRatio() const { return dampingRatio_; }
  /// Sets the damping ratio.
  void SetDampingRatio(float ratio);

  /// The body being pulled, or null until one is found on the object.
  Body* AttachedBody() const { return body_; }
  /// True while the spring is acting on its body.
  bool Acting() const { return joint_ != nullptr; }

  /// Joins the world; the spring acts from the next step on.
  void Awake() override;
  /// Starts pulling at the next step (taking the object's position as anchor if none was set).
  void OnEnable() override;
  /// Lets go of the body at once.
  void OnDisable() override;
  /// Leaves the world for good.
  void OnDestroy() override;

 private:
  friend class detail::WorldState;
  friend class Body;

  void Bind();
  void Release();
  void DestroyJoint();
  void FindBody();
  /// Creates, updates or removes the Box2D joint to match the component; before each step.
  void Sync();

  Vec2 anchor_{};
  bool anchorSet_ = false;
  float frequency_ = 1.0f;
  float dampingRatio_ = 0.0f;

  detail::WorldState* state_ = nullptr;
  Body* body_ = nullptr;
  b2MouseJoint* joint_ = nullptr;
  bool simulated_ = false;
  bool tuned_ = false;  // stiffness matches the current mass, frequency and ratio
  float tunedMass_ = 0.0f;
  int registryIndex_ = -1;
};

}  // namespace engine::physics
