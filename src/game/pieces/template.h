// A small component of template objects: the shared art and the object's own parts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {
class SpriteRenderer;
namespace physics {
class SpringJoint;
}
}  // namespace engine

namespace Game {

/// Loads the sprite sheet "Sprites/sprites" once per run, and keeps its own object's
/// sprite renderer and spring joint at hand. Add it after those components.
class CTemplate : public engine::Component {
 public:
  /// Every sprite of the sheet, sorted by name; filled by the first CTemplate to wake.
  static std::vector<engine::Sprite> Sprites;

  engine::SpriteRenderer* spriteComponent = nullptr;
  engine::physics::SpringJoint* joint = nullptr;

  /// Fills Sprites when it is empty, then finds its own renderer and joint.
  void Awake() override;

  /// Fills Sprites from the sheet if that has not happened yet in this run.
  static void LoadSprites();
  /// The sprite of that name in Sprites (loading them first), or an invalid sprite.
  static engine::Sprite FindSprite(const std::string& szName);
};

}  // namespace Game
