// A rigid body: the part of a scene object that the physics moves.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine::physics {

class Collider;
class SpringJoint;
namespace detail {
class WorldState;
}

/// How a body moves: by forces (Dynamic), by its velocity or transform only (Kinematic),
/// or not at all but where its transform puts it (Static). Only pairs with at least one
/// dynamic body touch: kinematic and static colliders never report meeting each other.
enum class BodyType { Dynamic, Kinematic, Static };

/// A Box2D body on the object. Colliders on the same object become its shapes.
///
/// The body is in the simulation while the component is enabled and its object active;
/// it leaves with the object's deactivation (a recycled pool instance) and comes back on
/// activation at the transform's pose, at rest, with no pending force. Settings (type,
/// gravity scale, drag, mass, ...) persist across that.
///
/// Velocities are in world units per second, angular ones in degrees per second
/// (counter-clockwise positive, as Transform rotations).
class Body : public Component {
 public:
  /// A dynamic body unless told otherwise.
  explicit Body(BodyType type = BodyType::Dynamic) : type_(type) {}
  ~Body() override;

  /// How the body moves.
  BodyType Type() const { return type_; }
  /// Changes how the body moves; a body turning dynamic keeps an exact mass set earlier.
  void SetType(BodyType type);

  /// Linear velocity of the body (zero when it is not in the simulation).
  Vec2 Velocity() const;
  /// Sets the linear velocity (ignored by static bodies).
  void SetVelocity(Vec2 velocity);
  /// Angular velocity in degrees per second.
  float AngularVelocity() const;
  /// Sets the angular velocity in degrees per second.
  void SetAngularVelocity(float degreesPerSecond);

  /// How strongly world gravity pulls this body; 1 by default, 0 floats.
  float GravityScale() const { return gravityScale_; }
  /// Sets the gravity scale.
  void SetGravityScale(float scale);
  /// Linear drag: each step the velocity is divided by (1 + step * drag). 0 by default.
  float LinearDrag() const { return linearDrag_; }
  /// Sets the linear drag.
  void SetLinearDrag(float drag);
  /// Angular drag, the same formula for the spin. 0 by default.
  float AngularDrag() const { return angularDrag_; }
  /// Sets the angular drag.
  void SetAngularDrag(float drag);

  /// The body's mass: the exact value set, else what its colliders give (density times
  /// area, 1 for a dynamic body without solid colliders); 0 for static and kinematic ones.
  float Mass() const;
  /// Fixes the mass exactly, whatever the colliders (their shape still sets the centre and,
  /// scaled to this mass, the rotational inertia). 0 or less returns to the colliders' mass.
  void SetMass(float mass);

  /// Adds a force through the centre of mass that acts during the next step (not an impulse):
  /// over one step of dt the velocity changes by force / mass * dt.
  void AddForce(Vec2 force);
  /// Adds a torque (counter-clockwise positive) that acts during the next step.
  void AddTorque(float torque);

  /// Whether the body is kept from turning.
  bool FixedRotation() const { return fixedRotation_; }
  /// Keeps the body from turning (or lets it turn again).
  void SetFixedRotation(bool fixed);
  /// Whether continuous collision also runs against other moving bodies.
  bool Bullet() const { return bullet_; }
  /// Turns on continuous collision against other moving bodies, for fast small shots.
  void SetBullet(bool bullet);

  /// True while the body takes part in the simulation.
  bool InSimulation() const { return simulated_; }

  /// Creates the Box2D body and takes over the colliders already on the object.
  void Awake() override;
  /// Enters the simulation at the transform's pose, at rest.
  void OnEnable() override;
  /// Leaves the simulation (the body and its settings are kept for the next OnEnable).
  void OnDisable() override;
  /// Removes the Box2D body; the object's colliders get static bodies of their own.
  void OnDestroy() override;

 private:
  friend class detail::WorldState;
  friend class Collider;
  friend class SpringJoint;

  void Bind();
  void Enter();
  void Leave();
  void Release();
  /// Re-derives the mass data from the shapes, then applies the exact mass if one is set.
  void RefreshMass();

  BodyType type_;
  float gravityScale_ = 1.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.0f;
  float mass_ = 0.0f;  // 0: from the colliders
  bool fixedRotation_ = false;
  bool bullet_ = false;

  detail::WorldState* state_ = nullptr;
  b2Body* body_ = nullptr;
  bool simulated_ = false;
  int registryIndex_ = -1;
  Vec2 pendingForce_{};
  float pendingTorque_ = 0.0f;
  unsigned syncedVersion_ = 0;  // transform version the body pose matches
  Vec2 writtenPosition_{};      // pose last written to (or read from) the transform
  float writtenAngle_ = 0.0f;
  std::vector<Collider*> colliders_;
  std::vector<SpringJoint*> springs_;
};

}  // namespace engine::physics
