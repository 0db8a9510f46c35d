// An edge collider: a chain of line segments, for walls and catcher outlines.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine::physics {

/// A chain of segments through the points (object-local, shifted by the offset). Segments
/// collide from both sides and have no inside, so they never contain a point. A closed
/// outline repeats its first point at the end.
class EdgeCollider : public Collider {
 public:
  /// A chain through the points (none: no shape until points are set).
  explicit EdgeCollider(std::vector<Vec2> points = {}) : points_(std::move(points)) {}

  /// The points of the chain.
  const std::vector<Vec2>& Points() const { return points_; }
  /// Replaces the points of the chain.
  void SetPoints(std::vector<Vec2> points);

 private:
  void CreateFixtures(b2Body& host, b2FixtureDef& def) override;

  std::vector<Vec2> points_;
};

}  // namespace engine::physics
