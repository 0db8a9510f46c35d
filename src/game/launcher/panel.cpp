/*
 * Takes the camera fit's vertical offset on waking and compares it every frame, writing the
 * transform only when its y differs.
 */
#include "game/launcher/panel.h"

#include "engine/core/scene_object.h"
#include "game/view/game_camera.h"

namespace Game {

void CPanel::Awake() {
  GetTransform().SetPosition({0.0f, CGameCamera::PositionOffset(CGameCamera::AspectRatio()), 0.0f});
}

void CPanel::Update() {
  const float fY = CGameCamera::PositionOffset(CGameCamera::AspectRatio());
  if (GetTransform().Position().y != fY) GetTransform().SetPosition({0.0f, fY, 0.0f});
}

}  // namespace Game
