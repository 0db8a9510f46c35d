/*
 * Shortens the mark's local x and y offset each frame until it is zero, leaving z as it was.
 */
#include "game/pieces/swap_mark.h"

#include "engine/core/scene_object.h"
#include "engine/engine.h"

namespace Game {

void CSwapMark::LateUpdate() {
  engine::Transform& rTransform = GetTransform();
  const engine::Vec3 sLocal = rTransform.LocalPosition();
  const engine::Vec2 sOffset = sLocal.XY();
  const float fDistance = sOffset.Length();
  if (fDistance == 0.0f) return;
  const float fStep = SPEED * engine::GetTime().Delta();
  // Landing exactly on zero prevents overshoot; otherwise a step of 0.12 scales an offset of 0.48
  // by 0.75.
  if (fStep >= fDistance) {
    rTransform.SetLocalPosition({0.0f, 0.0f, sLocal.z});
    return;
  }
  const engine::Vec2 sLeft = sOffset * ((fDistance - fStep) / fDistance);
  rTransform.SetLocalPosition({sLeft.x, sLeft.y, sLocal.z});
}

}  // namespace Game
