#include "engine/physics/circle_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/world_state.h"

namespace engine::physics {

namespace {
// A circle stays round: it takes the larger of the two scales.
void Shape(b2CircleShape& shape, float radius, Vec2 offset, Vec2 scale) {
  shape.m_radius = std::max(radius, 0.0f) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  shape.m_p.Set(offset.x * scale.x, offset.y * scale.y);
}
}  // namespace

void CircleCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider::CreateFixtures(b2Body& host, b2FixtureDef& def) {
  b2CircleShape shape;
  Shape(shape, radius_, Offset(), ShapeScale());
  def.shape = &shape;
  fixtures_.push_back(host.CreateFixture(&def));
}

bool CircleCollider::ResizeFixtures() {
  // Resizing in place keeps the contacts, so a shrinking bubble does not leave and re-enter.
  Shape(*static_cast<b2CircleShape*>(fixtures_.front()->GetShape()), radius_, Offset(), ShapeScale());
  return true;
}

}  // namespace engine::physics
