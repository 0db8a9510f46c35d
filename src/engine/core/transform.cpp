/*
 * Composes scale, z rotation and translation up a chain of parents, and caches the world values on
 * first read. A local change takes a fresh version number and marks the whole subtree stale; a
 * world getter then works out just its own value and clears its own bit. World setters solve for
 * the local value through the parent and end in the local setters. Re-parenting and destruction
 * also have the owning objects bring their active state up to date.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/scene_object.h"

namespace engine {

namespace {
// One counter for every transform: a touched transform takes a value higher than any
// before, so the highest value up a chain changes whenever anything on it changes.
unsigned g_versionCounter = 0;

// Turns counter-clockwise: (1, 0) by 90 degrees gives about (0, 1).
Vec3 RotateZ(Vec3 p, float degrees) {
  if (degrees == 0.0f) return p;
  const float radians = degrees * (std::numbers::pi_v<float> / 180.0f);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// A zero scale has no inverse; the result is 0 instead of infinity or NaN, and the flattened axis
// is not recovered.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
}  // namespace

void Transform::Touch() {
  version_ = ++g_versionCounter;
  MarkStale();
}

void Transform::MarkStale() {
  // There is no early exit when this one is already stale: a child's getter can clear the child's
  // bits while its parent's stay set, so a stale parent does not prove a stale subtree.
  stale_ = kAll;
  for (Transform* child : children_) child->MarkStale();
}

unsigned Transform::Version() const {
  if (stale_ & kVersion) {
    unsigned version = version_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) version = std::max(version, t->version_);
    chainVersion_ = version;
    stale_ &= static_cast<std::uint8_t>(~kVersion);
  }
  return chainVersion_;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // With scale 2, rotation 90 and position (5, 0), the point (1, 0) goes to (2, 0), then (0, 2),
  // then (5, 2) in the parent's space.
  const Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  const Vec3 inParent = RotateZ(scaled, localRotation_) + localPosition_;
  return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint from the root down, so the ancestors come first, then translation,
  // rotation and scale here.
  const Vec3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
  const Vec3 unrotated = RotateZ(inParent - localPosition_, -localRotation_);
  return {SafeDivide(unrotated.x, localScale_.x), SafeDivide(unrotated.y, localScale_.y),
          SafeDivide(unrotated.z, localScale_.z)};
}

Vec3 Transform::Position() const {
  if (stale_ & kPosition) {
    // An object's own rotation and scale do not move its origin, so only the parent's mapping
    // applies.
    worldPosition_ = parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
    stale_ &= static_cast<std::uint8_t>(~kPosition);
  }
  return worldPosition_;
}

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p); }

float Transform::Rotation() const {
  if (stale_ & kRotation) {
    float degrees = localRotation_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) degrees += t->localRotation_;
    worldRotation_ = degrees;
    stale_ &= static_cast<std::uint8_t>(~kRotation);
  }
  return worldRotation_;
}

void Transform::SetRotation(float degrees) {
  // Below a parent turned by 30 degrees, a world rotation of 90 is stored as 60. Angles are not
  // wrapped to one turn.
  SetLocalRotation(parent_ != nullptr ? degrees - parent_->Rotation() : degrees);
}

Vec3 Transform::LossyScale() const {
  if (stale_ & kScale) {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
      s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    }
    worldScale_ = s;
    stale_ &= static_cast<std::uint8_t>(~kScale);
  }
  return worldScale_;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A transform cannot hang below itself.
  for (const Transform* t = parent; t != nullptr; t = t->parent_) {
    if (t == this) return;
  }
  const bool wasActive = owner_.ActiveInHierarchy();
  // The old world pose has to be read before the link changes; afterwards the getters would follow
  // the new chain.
  const Vec3 worldPosition = Position();
  const float worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();

  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);

  if (keepWorld) {
    if (parent_ != nullptr) {
      localPosition_ = parent_->InverseTransformPoint(worldPosition);
      localRotation_ = worldRotation - parent_->Rotation();
      const Vec3 parentScale = parent_->LossyScale();
      localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                     SafeDivide(worldScale.z, parentScale.z)};
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  // Needed even when the local values were kept, since the new chain changes the world values of
  // the whole subtree.
  Touch();
  owner_.PropagateActive(wasActive);
}

}  // namespace engine

namespace engine {

// Children keep their local values, which now count as world values. Each parent link is cleared
// before RefreshActive runs, so nothing climbs into the transform being destroyed.
Transform::~Transform() {
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  for (Transform* child : children_) {
    child->parent_ = nullptr;
    child->MarkStale();
    child->owner_.RefreshActive();  // now at the root, it answers to its own flags alone
  }
}

}  // namespace engine
