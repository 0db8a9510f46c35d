// A circle collider: bubbles, shots, gems.
#pragma once

#include "engine/physics/collider.h"

namespace engine::physics {

/// A circle of the given radius around the offset.
class CircleCollider : public Collider {
 public:
  /// A circle of radius 0.5 unless told otherwise.
  explicit CircleCollider(float radius = 0.5f) : radius_(radius) {}

  /// Radius in the object's local units (scaled by the larger of the object's x and y scale).
  float Radius() const { return radius_; }
  /// Sets the radius; setting the same value again changes nothing.
  void SetRadius(float radius);

 private:
  void CreateFixtures(b2Body& host, b2FixtureDef& def) override;
  bool ResizeFixtures() override;

  float radius_;
};

}  // namespace engine::physics
