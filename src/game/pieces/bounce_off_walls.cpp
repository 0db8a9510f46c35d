#include "game/pieces/bounce_off_walls.h"

#include "engine/core/scene_object.h"
#include "engine/physics/body.h"

namespace Game {

void CBounceOffWalls::Awake() { m_rBody = Object().GetComponent<engine::physics::Body>(); }

void CBounceOffWalls::FixedUpdate() {
  if (m_rBody == nullptr) return;
  engine::Vec2 sVelocity = m_rBody->Velocity();
  const engine::Vec3 sPosition = GetTransform().Position();
  // The position is tested, not the body's edge, and only a body moving outwards turns, so
  // one that overshoots within a step is turned back once and never trapped.
  if (sPosition.x <= -SIDE_LIMIT && sVelocity.x < 0.0f) sVelocity.x = -sVelocity.x;
  if (sPosition.x >= SIDE_LIMIT && sVelocity.x > 0.0f) sVelocity.x = -sVelocity.x;
  if (sPosition.y >= TOP_LINE && sVelocity.y > 0.0f) sVelocity.y = -sVelocity.y;
  m_rBody->SetVelocity(sVelocity);
}

}  // namespace Game
