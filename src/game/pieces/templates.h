// Recipes of the bubble templates, and the physics layers the pieces of play live on.
#pragma once

#include "levels/bubble_kinds.h"

namespace engine {
class Scene;
namespace physics {
class World;
}
}  // namespace engine

namespace Game {

class CBubble;
class CGameManager;

/// The named physics layers of the play scene and which of them meet. A shot meets grid
/// bubbles only; gems meet gems, walls and husks; grid bubbles meet nothing but shots, so
/// that neighbours resting on their springs never push each other.
class CPhysicsLayers {
 public:
  static constexpr const char* DEFAULT = "Default";
  static constexpr const char* BUBBLE = "Bubble";
  static constexpr const char* SHOOTER = "Shooter";
  static constexpr const char* GEM = "Gem";
  static constexpr const char* HUSK = "Husk";
  static constexpr const char* WALL = "Wall";

  /// Sets the collision table of every pair of the layers above.
  static void SetUp(engine::physics::World& rWorld);
};

/// The recipe of every bubble template: builds one bubble object tree of that kind in the
/// scene (sprite renderer with its art, body, circle collider, spring joint, colour selector
/// for the coloured kinds, mask for those with one), as the kind's rules describe it, and
/// returns its CBubble, which carries the kind's type.
CBubble* MakeBubble(engine::Scene& rScene, CBubbleKinds::TYPE type);

/// Registers a recipe per kind with the scene's pool and puts the templates into the
/// registry's bubble array.
void MakeBubbleTemplates(CGameManager& rManager, engine::Scene& rScene);

}  // namespace Game
