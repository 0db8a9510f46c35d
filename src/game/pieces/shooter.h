// The shooter: the bubble that the squirrel holds, the crossbow fires and the grid takes in.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/grid/grid.h"
#include "game/pieces/colour.h"

namespace engine {
class Scene;
class SceneObject;
class SpriteRenderer;
namespace physics {
class Body;
class CircleCollider;
}  // namespace physics
}  // namespace engine

namespace Game {

class CBubbleColour;
class CFxFairyDust;
class CGameManager;

/// A shot. While it flies it records, at every physics step, the last empty grid cell its
/// centre was in; once fired, on its first contact with a bubble, or when it rises above the
/// top row, it hands itself to the grid once, with the contact, and the grid turns it into a grid
/// bubble in the cell it settles into (CGridRules::SettleCell).
///
/// Its picture is on a child object: the shooter's own object draws nothing, so a press on the
/// loaded crossbow or on the squirrel's paw reaches them rather than the shooter.
class CShooter : public engine::Component {
 public:
  /// The shooter's tag, which trigger bubbles test.
  static constexpr const char* TAG = "Shooter";
  /// Centres beyond this x lie in a side wall; no cell is recorded there.
  static constexpr float SIDE_LIMIT = 3.8f;
  /// A little smaller than a bubble, so that a shot can slip into a gap before it touches.
  static constexpr float COLLIDER_RADIUS = 0.35f;

  engine::SpriteRenderer* spriteComponent = nullptr;
  engine::physics::Body* body = nullptr;
  engine::physics::CircleCollider* collider = nullptr;
  /// Selects the colour sprite; its colour is the shot's colour.
  CBubbleColour* bubbleColour = nullptr;
  /// The sparkle trail child.
  CFxFairyDust* fairyDust = nullptr;
  /// The level's grid; set by the squirrel after spawning.
  CGridRules* Grid = nullptr;
  /// Last empty cell the centre was in; not reset at spawn.
  CGridRules::POS m_rLastVacantGridPosition{};

  /// Takes a shooter of that colour from the pool, as a child of rParent at the world point
  /// sPosition, at rest, collider on, trail on. Null when the registry has no shooter template.
  static CShooter* SpawnShooterColoured(engine::SceneObject* rParent, engine::Vec3 sPosition, CColour::COLOUR rColour);

  /// Stops and ignores gravity; it rests wherever its holder puts it.
  void Float();
  /// Throws it in an arc towards the crossbow: a push of (2.8, 3.6) in the next step, gravity 2.
  void Toss();
  /// Fires it: the force -8 x sVector in the next physics step, collider on, shoot sound.
  void Fire(engine::Vec2 sVector);
  /// Hides and stops it at once; after fDelay seconds the trail goes off and it returns to the pool.
  engine::Routine CoRecycle(float fDelay);

  /// The shooter's colour (RED without a selector).
  CColour::COLOUR Colour() const;
  /// Whether it has been fired since it was spawned.
  bool Fired() const { return m_bFired; }
  /// Whether this flight has been handed to the grid.
  bool HandedOver() const { return m_bHandedOver; }

  /// Records the empty cell under the centre; hands over above the top row.
  void FixedUpdate() override;
  /// Hands over on the first contact.
  void OnCollisionEnter(const engine::Collision& coll) override;

 private:
  void HandOver(const engine::Collision* coll);

  bool m_bFired = false;
  bool m_bHandedOver = false;
};

/// Recipe of the shooter template: body, collider on the shooter layer, wall bounce, the
/// colour sprite on a child and the sparkle trail.
CShooter* MakeShooterColour(engine::Scene& rScene);
/// Registers the shooter recipe with the scene's pool and puts the template into the registry.
void MakeShooterTemplate(CGameManager& rManager, engine::Scene& rScene);

}  // namespace Game
