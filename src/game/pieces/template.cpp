/*
 * Shares one sprite list between instances, filled by whichever comes first, a name lookup or a
 * waking component.
 */
#include "game/pieces/template.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/sprite_renderer.h"

namespace Game {

std::vector<engine::Sprite> CTemplate::Sprites;

void CTemplate::LoadSprites() {
  // Emptiness is the only not-loaded flag, so a load that yields nothing is repeated on the next
  // call.
  if (!Sprites.empty()) return;
  Sprites = engine::SpriteSheet::Load("Sprites/sprites").All();
}

engine::Sprite CTemplate::FindSprite(const std::string& szName) {
  LoadSprites();
  // The sheet is sorted by name.
  const auto it = std::lower_bound(Sprites.begin(), Sprites.end(), szName,
                                   [](const engine::Sprite& s, const std::string& n) { return s.Name() < n; });
  // The search stops at the first name not below szName, which may be a different sprite or the
  // end.
  return it != Sprites.end() && it->Name() == szName ? *it : engine::Sprite();
}

void CTemplate::Awake() {
  LoadSprites();
  spriteComponent = Object().GetComponent<engine::SpriteRenderer>();
  joint = Object().GetComponent<engine::physics::SpringJoint>();
}

}  // namespace Game
