/*
 * Sets its object's position once from the screen ratio, without needing a camera object.
 */
#include "game/launcher/panel.h"

#include "engine/core/scene_object.h"
#include "game/view/game_camera.h"

namespace Game {

void CPanel::Awake() {
  GetTransform().SetPosition({0.0f, CGameCamera::PositionOffset(CGameCamera::AspectRatio()), 0.0f});
}

}  // namespace Game
