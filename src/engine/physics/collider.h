// The common part of every collider: material, trigger flag, layer and attachment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine::physics {

class Body;
namespace detail {
class WorldState;
}

/// A shape of a scene object in the physics world.
///
/// A collider becomes a shape of the Body on the same object; on an object without a Body
/// it gets a static body of its own that follows the transform. It takes part while it is
/// enabled and its object active, on the object's layer (SceneObject::Layer, which decides
/// through World::SetLayerCollision what it meets). Its dimensions are in the object's local
/// units: the object's scale (LossyScale) scales them.
///
/// A trigger is a sensor: it reports OnTriggerEnter/Exit and never pushes, slows or weighs
/// anything. Other colliders report OnCollisionEnter/Exit.
class Collider : public Component {
 public:
  ~Collider() override;

  /// Whether this collider is a trigger.
  bool IsTrigger() const { return trigger_; }
  /// Makes the collider a trigger (or solid again); touching pairs part and meet anew.
  void SetTrigger(bool trigger);

  /// Friction coefficient (0.2 by default); pairs mix theirs as the square root of the product.
  float Friction() const { return friction_; }
  /// Sets the friction coefficient.
  void SetFriction(float friction);
  /// Restitution, the bounce (0 by default, 1 keeps the speed); pairs use the larger one.
  float Restitution() const { return restitution_; }
  /// Sets the restitution.
  void SetRestitution(float restitution);
  /// Density used for the body's mass when no exact mass is set (1 by default).
  float Density() const { return density_; }
  /// Sets the density.
  void SetDensity(float density);

  /// Centre of the shape in the object's local units.
  Vec2 Offset() const { return offset_; }
  /// Moves the shape within its object.
  void SetOffset(Vec2 offset);

  /// The Body this collider is a shape of, or null for its own static body.
  Body* AttachedBody() const { return body_; }
  /// True while the collider takes part in the simulation.
  bool InSimulation() const;
  /// Whether the world point lies inside the shape (false when not in the simulation).
  bool ContainsPoint(Vec2 worldPoint) const;

  /// Joins the world and, if active, takes its place on its host body.
  void Awake() override;
  /// Adds the shape to the world.
  void OnEnable() override;
  /// Takes the shape out of the world; touching pairs part.
  void OnDisable() override;
  /// Leaves the world for good.
  void OnDestroy() override;

 protected:
  Collider() = default;
  /// Subclasses call this when a dimension changed, to rebuild or resize the shape.
  void ShapeChanged();
  /// The scale the shape is built with (the object's lossy scale when last synced).
  Vec2 ShapeScale() const { return scale_; }

 private:
  friend class detail::WorldState;
  friend class Body;

  /// Adds this collider's fixtures to the host body (one for most shapes).
  virtual void CreateFixtures(b2Body& host, b2FixtureDef& def) = 0;
  /// Updates existing fixtures to the current dimensions and scale; false if they must be
  /// rebuilt instead.
  virtual bool ResizeFixtures() { return false; }

  void Bind();
  void Enter();
  void Leave();
  void Release();
  /// Becomes a shape of `preferred` (or of the object's Body), else of an own static body.
  void Attach(Body* preferred = nullptr);
  void Detach();
  /// Called by a Body that leaves the world: its shapes go, a new host is found at the next step.
  void LoseBody();
  void RebuildFixtures();
  void DestroyFixtures();
  void RefreshHost();
  void ResetContactMaterials();
  b2Body* Host() const;

  bool trigger_ = false;
  float friction_ = 0.2f;
  float restitution_ = 0.0f;
  float density_ = 1.0f;
  Vec2 offset_{};

  detail::WorldState* state_ = nullptr;
  Body* body_ = nullptr;
  b2Body* ownBody_ = nullptr;  // the implicit static body, when there is no Body

 protected:
  std::vector<b2Fixture*> fixtures_;

 private:
  bool simulated_ = false;      // enabled and active: wants to be in the world
  bool pendingAttach_ = false;  // lost its host; finds a new one at the next step
  std::uint32_t slot_ = 0;
  std::uint32_t incarnation_ = 0;  // bumped whenever the fixtures are rebuilt
  std::string layerName_;
  int layerIndex_ = 0;
  Vec2 scale_{1.0f, 1.0f};
  unsigned syncedVersion_ = 0;
};

}  // namespace engine::physics
