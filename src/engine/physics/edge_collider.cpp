#include "engine/physics/edge_collider.h"

#include "engine/physics/internal/world_state.h"

namespace engine::physics {

void EdgeCollider::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider::CreateFixtures(b2Body& host, b2FixtureDef& def) {
  // One two-sided segment per pair of points: Box2D's chains collide from one side only,
  // which would let a gem through a wall drawn the other way round.
  const Vec2 offset = Offset();
  const Vec2 scale = ShapeScale();
  auto local = [&](Vec2 p) { return b2Vec2((p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y); };
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const b2Vec2 from = local(points_[i - 1]);
    const b2Vec2 to = local(points_[i]);
    if (b2DistanceSquared(from, to) < b2_linearSlop * b2_linearSlop) continue;  // no direction
    b2EdgeShape shape;
    shape.SetTwoSided(from, to);
    def.shape = &shape;
    fixtures_.push_back(host.CreateFixture(&def));
  }
}

}  // namespace engine::physics
