// The bubble entity: colour, type tests, search marks, spawning and the shot trigger.
#include "game/pieces/bubble.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/spring_joint.h"
#include "game/grid/grid.h"
#include "game/pieces/bubble_rules.h"
#include "game/pieces/game_manager.h"
#include "levels/bubble_kinds.h"

namespace Game {

// RED is also the answer without a selector, so a caller that must tell a red bubble from an
// uncoloured one has to test the type first.
CColour::COLOUR CBubble::Colour() const { return bubbleColour != nullptr ? bubbleColour->Colour() : CColour::RED; }

void CBubble::SetColour(CColour::COLOUR value) {
  if (bubbleColour != nullptr) bubbleColour->SetColour(value);
}

bool CBubble::IsBubbleColoured() const { return CBubbleKinds::Of(type).bColoured; }

bool CBubble::IsBubbleTouchable() const { return CBubbleKinds::Of(type).bJoinsGroup; }

// Storing the frame number saves a clearing pass: the mark lapses by itself once the frame count
// moves on. Searches run within one frame therefore share their marks.
void CBubble::MarkAsVisited() { m_nFrameCount = engine::GetTime().FrameCount(); }

bool CBubble::HasBeedVisited() const { return m_nFrameCount == engine::GetTime().FrameCount(); }

// Uses the same field as the visited mark, told apart by sign: in frame 120 a visited bubble holds
// 120 and an attached one -120. Marking a bubble as attached thus erases its visited mark, and the
// reverse.
void CBubble::MarkAsAttached() { m_nFrameCount = -engine::GetTime().FrameCount(); }

bool CBubble::IsAttached() const { return engine::GetTime().FrameCount() == -m_nFrameCount; }

engine::Color CBubble::GetRealColour() const {
  if (bubbleColour == nullptr) return {1.0f, 1.0f, 1.0f, 1.0f};
  return CColour::GetColourRGBA(bubbleColour->Colour());
}

// Takes a world point and drops its z. Under an unrotated, unscaled parent at y = 2, a world y of
// -1 reaches the pool as local y -3; without a parent the point passes unchanged.
CBubble* CBubble::Spawn(CBubble* rTemplate, engine::SceneObject* rParent, engine::Vec3 sPosition) {
  if (rTemplate == nullptr) return nullptr;
  const engine::Vec3 sWorld(sPosition.x, sPosition.y, 0.0f);
  // The pool places the instance relative to its parent; the common properties then set
  // the world point again, as they do for every spawn.
  const engine::Vec3 sLocal = rParent != nullptr ? rParent->GetTransform().InverseTransformPoint(sWorld) : sWorld;
  CBubble* rBubble = rTemplate->Object().GetScene().GetPool().Spawn(rTemplate, rParent, sLocal);
  if (rBubble != nullptr) rBubble->SetBubblesCommonProperties(rParent, sPosition);
  return rBubble;
}

CBubble* CBubble::SpawnBubble(TYPE type, engine::SceneObject* rParent, engine::Vec3 sPosition,
                              CColour::COLOUR rColour) {
  CBubble* rBubble = Spawn(CGameManager::Bubble(type), rParent, sPosition);
  // The colour is set after the spawn because a pooled instance still has its previous one. For
  // kinds without colour the argument is ignored, so the NO_COLOUR their wrappers pass never
  // reaches a selector.
  if (rBubble != nullptr && CBubbleKinds::Of(type).bColoured) rBubble->SetColour(rColour);
  return rBubble;
}

CBubble* CBubble::SpawnBubbleColoured(engine::SceneObject* rParent, engine::Vec3 sPosition, CColour::COLOUR rColour) {
  return SpawnBubble(COLOURED, rParent, sPosition, rColour);
}

CBubble* CBubble::SpawnStone(engine::SceneObject* rParent, engine::Vec3 sPosition) {
  return SpawnBubble(STONE, rParent, sPosition, CColour::NO_COLOUR);
}

CBubble* CBubble::SpawnGlass(engine::SceneObject* rParent, engine::Vec3 sPosition) {
  return SpawnBubble(GLASS, rParent, sPosition, CColour::NO_COLOUR);
}

CBubble* CBubble::SpawnSwap(engine::SceneObject* rParent, engine::Vec3 sPosition, CColour::COLOUR rColour) {
  // A swap bubble takes a colour and counts towards it, yet does not join same-colour groups.
  return SpawnBubble(SWAP, rParent, sPosition, rColour);
}

CBubble* CBubble::SpawnMystery(engine::SceneObject* rParent, engine::Vec3 sPosition, CColour::COLOUR rColour) {
  return SpawnBubble(MYSTERY, rParent, sPosition, rColour);
}

CBubble* CBubble::SpawnEvil(engine::SceneObject* rParent, engine::Vec3 sPosition) {
  return SpawnBubble(EVIL, rParent, sPosition, CColour::NO_COLOUR);
}

CBubble* CBubble::SpawnElectric(engine::SceneObject* rParent, engine::Vec3 sPosition) {
  return SpawnBubble(ELECTRIC, rParent, sPosition, CColour::NO_COLOUR);
}

CBubble* CBubble::SpawnSpikes(engine::SceneObject* rParent, engine::Vec3 sPosition) {
  return SpawnBubble(SPIKES, rParent, sPosition, CColour::NO_COLOUR);
}

void CBubble::SetBubblesCommonProperties(engine::SceneObject* rParent, engine::Vec3 sPosition) {
  (void)rParent;
  engine::Transform& rTransform = GetTransform();
  rTransform.SetPosition({sPosition.x, sPosition.y, 0.0f});
  rTransform.SetLocalScale({1.0f, 1.0f, 1.0f});
  // The anchor is a world point and must move with the bubble; otherwise the spring would drag a
  // reused instance towards its former cell.
  if (joint != nullptr) {
    joint->SetEnabled(true);
    joint->SetConnectedAnchor({sPosition.x, sPosition.y});
  }
  // Enabled state and radius are restored, but the trigger flag stays as the instance had it.
  if (collider != nullptr) {
    collider->SetEnabled(true);
    collider->SetRadius(COLLIDER_RADIUS);
  }
  // With no gravity the spring has no weight to carry, and the drag damps the bubble's swing
  // around its anchor.
  if (body != nullptr) {
    body->SetGravityScale(0.0f);
    body->SetLinearDrag(8.0f);
    body->SetMass(0.1f);
  }
}

void CBubble::OnTriggerEnter(const engine::Collision& coll) {
  if (collider == nullptr || !collider->IsTrigger()) return;
  if (coll.other == nullptr || coll.other->Tag() != "Shooter") return;
  if (Grid == nullptr) return;
  // The cell is worked out from where the bubble is now, not remembered from its spawn. If the
  // grid gives back nothing for it, neither the pop nor the recycling happens.
  const CGridRules::POS sCell = CGridRules::AreaToGrid(GetTransform().Position().XY());
  CBubble* rBubble = Grid->RemoveBubbleFromGrid(sCell);
  if (rBubble == nullptr) return;
  // Only the pop's first step shows (for glass: its hit effect and sound): the bubble goes
  // back to its pool at once, which cancels its tweens and ends the pop. The shot flies on.
  rBubble->StartPop(0.0f, 0);
  Object().GetScene().GetPool().Recycle(Object());
}

}  // namespace Game
