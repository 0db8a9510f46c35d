// Position, z rotation and scale of a scene object within the object tree.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

/// The pose of one scene object, relative to its parent (or to the world at the root).
///
/// Rotation is about z only, in degrees, counter-clockwise positive. World values are
/// derived from the parent chain when first read after a change of this transform or an
/// ancestor, and kept until the next; setting a world value solves for the local one.
/// z is carried along but orders nothing.
class Transform {
 public:
  /// The transform of `owner`, at the origin of the world.
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  /// Leaves its parent; its children are left at the root.
  ~Transform();

  /// The object this transform places.
  SceneObject& Object() const { return owner_; }

  /// Position relative to the parent.
  Vec3 LocalPosition() const { return localPosition_; }
  /// Sets the position relative to the parent.
  void SetLocalPosition(Vec3 p);
  /// Z rotation relative to the parent, in degrees.
  float LocalRotation() const { return localRotation_; }
  /// Sets the z rotation relative to the parent, in degrees.
  void SetLocalRotation(float degrees);
  /// Scale relative to the parent.
  Vec3 LocalScale() const { return localScale_; }
  /// Sets the scale relative to the parent.
  void SetLocalScale(Vec3 s);

  /// Position in the world.
  Vec3 Position() const;
  /// Moves to a world position (solves for the local one).
  void SetPosition(Vec3 p);
  /// Z rotation in the world, in degrees (the sum up the chain).
  float Rotation() const;
  /// Turns to a world z rotation, in degrees.
  void SetRotation(float degrees);
  /// The product of the scales up the chain (rotation is ignored, as the game never skews).
  Vec3 LossyScale() const;

  /// Maps a point from this transform's local space to the world.
  Vec3 TransformPoint(Vec3 local) const;
  /// Maps a world point into this transform's local space.
  Vec3 InverseTransformPoint(Vec3 world) const;

  /// The parent transform, or null at the scene root.
  Transform* Parent() const { return parent_; }
  /// Re-parents; with keepWorld the world pose stays as it was (the default), otherwise
  /// the local pose is kept. A null parent means the scene root.
  void SetParent(Transform* parent, bool keepWorld = true);
  /// The child transforms, in the order they were attached.
  const std::vector<Transform*>& Children() const { return children_; }

  /// Bumped on every change of this transform or of an ancestor's; the physics world
  /// uses it to notice moved static and kinematic bodies.
  unsigned Version() const;

 private:
  friend class SceneObject;
  void Touch();
  // Marks the kept world values of this subtree as out of date.
  void MarkStale();
  enum Stale : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kVersion = 8, kAll = 15 };

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  unsigned version_ = 0;
  // The world values as last worked out, valid where `stale_` has no bit.
  mutable Vec3 worldPosition_{};
  mutable float worldRotation_ = 0.0f;
  mutable Vec3 worldScale_{1.0f, 1.0f, 1.0f};
  mutable unsigned chainVersion_ = 0;
  mutable std::uint8_t stale_ = kAll;
};

}  // namespace engine
