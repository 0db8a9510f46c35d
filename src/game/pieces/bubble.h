// A bubble: the pieces that hang in the grid and the bonus bubbles thrown after a win.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/pieces/colour.h"
#include "levels/bubble_kinds.h"

namespace engine {
class SceneObject;
namespace physics {
class Body;
class CircleCollider;
class SpringJoint;
}  // namespace physics
}  // namespace engine

namespace Game {

class CGridRules;

/// The component of every bubble: its type, colour selector, physics parts, owning grid and
/// the search mark the grid uses. Instances come from the object pool of their template and
/// go back to it; a returned instance keeps everything the spawn does not reset.
class CBubble : public engine::Component {
 public:
  /// The kinds of bubble, numbered by the kind table (levels/bubble_kinds.h).
  using TYPE = CBubbleKinds::TYPE;
  using enum CBubbleKinds::TYPE;

  /// A hair smaller than the drawn bubble, so that a shot can slip between neighbours.
  static constexpr float COLLIDER_RADIUS = 0.39f;

  engine::physics::Body* body = nullptr;
  engine::physics::CircleCollider* collider = nullptr;
  /// Pulls the bubble towards the world point of its cell.
  engine::physics::SpringJoint* joint = nullptr;
  /// Absent on the kinds without colour.
  CBubbleColour* bubbleColour = nullptr;
  /// Picture over the colour (swap, mystery and drip kinds); a swap mark moves between bubbles.
  engine::SceneObject* mask = nullptr;
  CGridRules* Grid = nullptr;
  /// Set by the template; the spawn functions leave it as it is.
  TYPE type = COLOURED;
  /// Frame number (visited) or its negation (attached); 0 in a new bubble.
  std::int32_t m_nFrameCount = 0;

  /// The bubble's type.
  TYPE Type() const { return type; }
  /// Changes the bubble's type.
  void SetType(TYPE value) { type = value; }
  /// The colour of the selector, or RED for a bubble without one.
  CColour::COLOUR Colour() const;
  /// Passes the colour to the selector; ignored without one.
  void SetColour(CColour::COLOUR value);

  /// COLOURED, SWAP, MYSTERY and DRIP: the kinds the grid counts per colour (the kind table's
  /// coloured flag).
  bool IsBubbleColoured() const;
  /// COLOURED, MYSTERY and DRIP: the kinds that join a same-colour group (the kind's rules).
  bool IsBubbleTouchable() const;

  /// Marks the bubble as reached by this frame's same-colour search.
  void MarkAsVisited();
  /// Whether this frame's same-colour search reached it.
  bool HasBeedVisited() const;
  /// Marks the bubble as hanging from the top in this frame's attachment search.
  void MarkAsAttached();
  /// Whether this frame's attachment search reached it.
  bool IsAttached() const;

  /// The lightened colour of the selector, or white without one.
  engine::Color GetRealColour() const;

  /// Spawn functions: take an instance of the kind's template at a world point (rParent may
  /// be null, the scene root), reset its spawn settings and, for the coloured kinds, set its
  /// colour. Null when the registry or its template is missing.
  static CBubble* SpawnBubble(TYPE type, engine::SceneObject* rParent, engine::Vec3 sPosition, CColour::COLOUR rColour);
  static CBubble* SpawnBubbleColoured(engine::SceneObject* rParent, engine::Vec3 sPosition, CColour::COLOUR rColour);
  static CBubble* SpawnStone(engine::SceneObject* rParent, engine::Vec3 sPosition);
  static CBubble* SpawnGlass(engine::SceneObject* rParent, engine::Vec3 sPosition);
  static CBubble* SpawnSwap(engine::SceneObject* rParent, engine::Vec3 sPosition, CColour::COLOUR rColour);
  static CBubble* SpawnMystery(engine::SceneObject* rParent, engine::Vec3 sPosition, CColour::COLOUR rColour);
  static CBubble* SpawnEvil(engine::SceneObject* rParent, engine::Vec3 sPosition);
  static CBubble* SpawnElectric(engine::SceneObject* rParent, engine::Vec3 sPosition);
  static CBubble* SpawnSpikes(engine::SceneObject* rParent, engine::Vec3 sPosition);

  // --- Leaving the grid (bubble_behaviour.cpp) ----------------------------------------
  /// Starts the pop routine the rules of the bubble's type name (bubble_rules.cpp): fDelay
  /// seconds before it bursts, nScore on its score label.
  void StartPop(float fDelay, std::int32_t nScore);
  /// Starts the fall routine of the bubble's type; only sVector.x (the landing x) is used.
  void StartFall(engine::Vec3 sVector);
  /// Starts the electrify routine of the bubble's type; nScore is not used.
  void StartElectrify(float fDelay, std::int32_t nScore);
  /// Reveals a mystery bubble after fDelay seconds: it becomes COLOURED.
  engine::Routine CoMystery(float fDelay);
  /// A drip's paint reached the bubble (its colour is already the new one): after fDelay, when
  /// the drip bursts, a splash of the new colour and the drip sound.
  engine::Routine CoPainted(float fDelay);
  /// The bonus throw of a won level: flies up with sForce, turns into a gem on the way down.
  engine::Routine CoBounceFireUp(engine::Vec2 sForce);
  /// Shows the combo label for nLevel at the bubble; rParent is not used.
  void CreateBubbleLevel(engine::SceneObject* rParent, std::int32_t nLevel);

  /// A shot passing through a trigger bubble breaks it.
  void OnTriggerEnter(const engine::Collision& coll) override;

 private:
  static CBubble* Spawn(CBubble* rTemplate, engine::SceneObject* rParent, engine::Vec3 sPosition);
  /// Position, scale, joint, collider and body settings every spawn resets.
  void SetBubblesCommonProperties(engine::SceneObject* rParent, engine::Vec3 sPosition);
};

}  // namespace Game
