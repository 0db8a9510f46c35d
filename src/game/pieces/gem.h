// Gems: what a falling bubble drops; they score when a husk catches them.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Scene;
namespace physics {
class Body;
class CircleCollider;
}  // namespace physics
}  // namespace engine

namespace Game {

class CGameManager;
class CGemColour;
class CGridRules;

/// The component of a gem. Gems fall under gravity, bounce off walls, posts and each other,
/// and are taken back by the husk that catches them.
class CGem : public engine::Component {
 public:
  /// The tag of gem objects; husks catch only these.
  static constexpr const char* TAG = "Gem";
  /// Collider radius: a little inside the 0.34-unit picture.
  static constexpr float RADIUS = 0.17f;
  /// Mass: a push of 80 per unit of distance for one 0.02 s step moves it 1.6 units/s per unit.
  static constexpr float MASS = 1.0f;

  engine::physics::Body* body = nullptr;
  engine::physics::CircleCollider* collider = nullptr;
  CGemColour* Colour = nullptr;
  /// Set only by the bonus throw; not read.
  CGridRules* Grid = nullptr;

  /// Called right after the gem is launched; nothing to do.
  void Fall();
  /// Cancels every tween on the gem and returns it to the object pool.
  void Die();

  /// A knock against a wall, a post or another gem sounds once.
  void OnCollisionEnter(const engine::Collision& coll) override;
};

/// Builds one gem object tree: the gem sprite of each colour, a dynamic body, a solid circle
/// on the gem layer, the tag "Gem".
CGem* MakeGem(engine::Scene& rScene);
/// Registers the gem recipe with the scene's pool and puts the template into the registry.
void MakeGemTemplate(CGameManager& rManager, engine::Scene& rScene);

}  // namespace Game
