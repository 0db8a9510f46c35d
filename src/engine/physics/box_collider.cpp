/*
 * Builds a box collider's single polygon fixture and reshapes it in place when its size or scale
 * changes.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/internal/world_state.h"

namespace engine::physics {

namespace {
// Box2D needs some area to weigh a polygon; a box scaled to nothing keeps a sliver.
constexpr float kMinHalfExtent = 0.001f;

// The absolute value keeps a mirrored box from turning inside out, while the offset keeps its sign
// and changes side. Width 2 at scale -1.5 gives half width 1.5; offset 1 becomes -1.5.
void Shape(b2PolygonShape& shape, Vec2 size, Vec2 offset, Vec2 scale) {
  const float halfWidth = std::max(std::fabs(size.x * scale.x) * 0.5f, kMinHalfExtent);
  const float halfHeight = std::max(std::fabs(size.y * scale.y) * 0.5f, kMinHalfExtent);
  shape.SetAsBox(halfWidth, halfHeight, b2Vec2(offset.x * scale.x, offset.y * scale.y), 0.0f);
}
}  // namespace

void BoxCollider::SetSize(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider::CreateFixtures(b2Body& host, b2FixtureDef& def) {
  b2PolygonShape shape;
  Shape(shape, size_, Offset(), ShapeScale());
  def.shape = &shape;
  // CreateFixture copies the shape, so a local one will do.
  fixtures_.push_back(host.CreateFixture(&def));
}

bool BoxCollider::ResizeFixtures() {
  // Needs the fixture from CreateFixtures, whose polygon makes the cast valid.
  Shape(*static_cast<b2PolygonShape*>(fixtures_.front()->GetShape()), size_, Offset(), ShapeScale());
  return true;
}

}  // namespace engine::physics
