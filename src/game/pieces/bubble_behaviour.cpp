// How a bubble leaves play: the pop, fall and electrify routines the kinds' rules name, the
// mystery reveal, the bonus throw of a won level and the combo label. Every routine runs on
// the bubble itself, so returning the bubble to its pool ends whatever of it is still running.
#include "game/pieces/bubble_behaviour.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/sprite_renderer.h"
#include "game/grid/grid.h"
#include "game/pieces/bubble.h"
#include "game/pieces/bubble_rules.h"
#include "game/pieces/colour.h"
#include "game/pieces/effects.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/gem.h"
#include "game/ports/sound.h"
#include "game/rules/kind_rules.h"

namespace Game {
namespace {

constexpr float kShrinkTime = 0.25f;

engine::Vec3 WorldPosition(const CBubble& rBubble) {
  const engine::Vec3 s = rBubble.GetTransform().Position();
  return {s.x, s.y, 0.0f};
}

void PlayPop() { PlaySound(CSoundPort::POP); }

// The poison's own green, as its picture draws it.
constexpr engine::Color kPoisonGreen{0.62f, 0.95f, 0.18f, 1.0f};

void DisableCollider(CBubble& rBubble) {
  if (rBubble.collider != nullptr) rBubble.collider->SetEnabled(false);
}

void DisableJoint(CBubble& rBubble) {
  if (rBubble.joint != nullptr) rBubble.joint->SetEnabled(false);
}

void Shrink(CBubble& rBubble) { engine::GetTweens().Scale(rBubble.Object(), {0.0f, 0.0f, 0.0f}, kShrinkTime); }

// Back to the pool. An effect parented to the bubble (the reveal's pop) goes back to its own
// pool first: recycling the bubble would cancel its scheduled return and leave it hanging
// under the bubble, to burst again when the bubble is next taken.
void Return(CBubble& rBubble) {
  const std::vector<engine::Transform*> rChildren = rBubble.GetTransform().Children();
  for (engine::Transform* rChild : rChildren) {
    CFx* rFx = rChild->Object().GetComponent<CFx>();
    if (rFx != nullptr && rChild->Object().ActiveSelf()) rFx->Die();
  }
  engine::SceneObject& rObject = rBubble.Object();
  engine::GetTweens().Cancel(rObject);
  rObject.GetScene().GetPool().Recycle(rObject);
}

CGem* TakeGem(const engine::Vec3& sPosition) {
  CGem* rTemplate = CGameManager::Gem();
  if (rTemplate == nullptr) return nullptr;
  return rTemplate->Object().GetScene().GetPool().Spawn(rTemplate, nullptr, sPosition);
}

}  // namespace

engine::Routine CBubbleBehaviour::CoStandardPop(CBubble* rBubble, float fDelay, std::int32_t nScore) {
  CFxPlasma::Create(nullptr, WorldPosition(*rBubble), rBubble->GetRealColour());
  co_await engine::Seconds(fDelay);
  DisableCollider(*rBubble);
  Shrink(*rBubble);
  const engine::Vec3 sPosition = WorldPosition(*rBubble);
  const engine::Color sColour = rBubble->GetRealColour();
  CFxBubbleScore::Create(nullptr, sPosition, nScore);
  CFxPop::Create(nullptr, sPosition, sColour);
  CFxSmokePuffs::Create(nullptr, sPosition, sColour);
  CFxMiscHitA::Create(nullptr, sPosition, sColour);
  PlayPop();
  co_await engine::Seconds(1.0f);
  Return(*rBubble);
}

engine::Routine CBubbleBehaviour::CoGemFall(CBubble* rBubble, engine::Vec3 sVector) {
  const bool bRed = CBubbleKinds::Of(rBubble->Type()).gem == CBubbleKinds::RED;
  DisableJoint(*rBubble);
  Shrink(*rBubble);
  const engine::Vec3 sPosition = WorldPosition(*rBubble);
  CFxMiscHitA::Create(nullptr, sPosition, rBubble->GetRealColour());
  const float fDx = sPosition.x - sVector.x;
  if (CGem* rGem = TakeGem(sPosition)) {
    if (rGem->Colour != nullptr) rGem->Colour->SetColour(bRed ? CColour::RED : rBubble->Colour());
    if (rGem->body != nullptr) {
      rGem->body->SetVelocity({0.0f, 0.0f});
      // Forces of the next physics step, not impulses: farther bubbles push harder and spin.
      rGem->body->AddTorque(5.0f * fDx);
      rGem->body->AddForce({80.0f * fDx, 0.0f});
    }
    rGem->Fall();
    // The level ends only when every gem that was dropped has been caught.
    if (rBubble->Grid != nullptr) rBubble->Grid->m_nActiveGemCounter += 1;
  }
  co_await engine::Seconds(0.5f);
  Return(*rBubble);
}

engine::Routine CBubbleBehaviour::CoStandardElectrify(CBubble* rBubble, float fDelay) {
  CFxPlasma::Create(nullptr, WorldPosition(*rBubble), rBubble->GetRealColour());
  co_await engine::Seconds(fDelay);
  DisableCollider(*rBubble);
  Shrink(*rBubble);
  const engine::Vec3 sPosition = WorldPosition(*rBubble);
  const engine::Color sColour = rBubble->GetRealColour();
  CFxPop::Create(nullptr, sPosition, sColour);
  CFxSmokePuffs::Create(nullptr, sPosition, sColour);
  CFxMiscHitA::Create(nullptr, sPosition, sColour);
  CFxFlash::Create(nullptr, sPosition);
  CFxSparks::Create(nullptr, sPosition);
  co_await engine::Seconds(1.0f);
  Return(*rBubble);
}

void CBubble::StartPop(float fDelay, std::int32_t nScore) {
  StartRoutine(CBubbleRules::Of(type).fnPop(this, fDelay, nScore));
}

void CBubble::StartFall(engine::Vec3 sVector) { StartRoutine(CBubbleRules::Of(type).fnFall(this, sVector)); }

void CBubble::StartElectrify(float fDelay, std::int32_t nScore) {
  (void)nScore;
  StartRoutine(CBubbleRules::Of(type).fnElectrify(this, fDelay));
}

engine::Routine CBubbleBehaviour::CoPopElectric(CBubble* rBubble, float fDelay, std::int32_t nScore) {
  co_await engine::Seconds(fDelay);
  DisableCollider(*rBubble);
  Shrink(*rBubble);
  const engine::Vec3 sPosition = WorldPosition(*rBubble);
  const engine::Color sColour = rBubble->GetRealColour();
  CFxBubbleScore::Create(nullptr, sPosition, nScore);
  CFxPop::Create(nullptr, sPosition, sColour);
  CFxSmokePuffs::Create(nullptr, sPosition, sColour);
  CFxMiscHitA::Create(nullptr, sPosition, sColour);
  CFxSparks::Create(nullptr, sPosition);
  // No pop sound: the blast itself is silent.
  co_await engine::Seconds(0.5f);
  Return(*rBubble);
}

engine::Routine CBubbleBehaviour::CoPopGlass(CBubble* rBubble, float /*fDelay*/, std::int32_t /*nScore*/) {
  DisableCollider(*rBubble);
  Shrink(*rBubble);
  CFxMiscHitA::Create(nullptr, WorldPosition(*rBubble), rBubble->GetRealColour());
  PlayPop();
  co_await engine::Seconds(1.0f);
  Return(*rBubble);
}

engine::Routine CBubbleBehaviour::CoFallElectric(CBubble* rBubble, engine::Vec3 /*sVector*/) {
  DisableJoint(*rBubble);
  Shrink(*rBubble);
  CFxFlash::Create(nullptr, WorldPosition(*rBubble));
  co_await engine::Seconds(0.5f);
  Return(*rBubble);
}

engine::Routine CBubbleBehaviour::CoPoisoned(CBubble* rBubble) {
  // The poison bubble takes the cell at once; this one shrinks away under a green puff.
  DisableCollider(*rBubble);
  DisableJoint(*rBubble);
  Shrink(*rBubble);
  CFxSmokePuffs::Create(nullptr, WorldPosition(*rBubble), kPoisonGreen);
  CBubbleRules::PlayKindSound(CBubbleKinds::POISON);
  co_await engine::Seconds(0.5f);
  Return(*rBubble);
}

engine::Routine CBubbleBehaviour::CoElectrifyElectric(CBubble* rBubble, float fDelay) {
  co_await engine::Seconds(fDelay);
  DisableCollider(*rBubble);
  const engine::Vec3 sPosition = WorldPosition(*rBubble);
  const engine::Color sColour = rBubble->GetRealColour();
  CFxPop::Create(nullptr, sPosition, sColour);
  CFxSmokePuffs::Create(nullptr, sPosition, sColour);
  CFxMiscHitA::Create(nullptr, sPosition, sColour);
  CFxSparks::Create(nullptr, sPosition);
  co_await engine::Seconds(1.0f);
  Return(*rBubble);
}

engine::Routine CBubble::CoMystery(float fDelay) {
  co_await engine::Seconds(fDelay);
  // The pop moves with the bubble, which stays in its cell.
  CFxPop::Create(&Object(), WorldPosition(*this), GetRealColour());
  if (mask != nullptr) {
    if (auto* rMaskSprite = mask->GetComponent<engine::SpriteRenderer>()) rMaskSprite->SetEnabled(false);
  }
  type = COLOURED;
}

engine::Routine CBubble::CoPainted(float fDelay) {
  co_await engine::Seconds(fDelay);
  // The splash moves with the bubble, which stays in its cell.
  CFxPop::Create(&Object(), WorldPosition(*this), GetRealColour());
  CBubbleRules::PlayKindSound(CBubbleKinds::DRIP);
}

engine::Routine CBubble::CoBounceFireUp(engine::Vec2 sForce) {
  DisableCollider(*this);
  if (body != nullptr) {
    body->SetGravityScale(2.0f);
    body->SetLinearDrag(0.0f);
    body->AddForce(sForce);
  }
  DisableJoint(*this);
  GetTransform().SetParent(nullptr, true);
  // Up until it turns; the first look comes before the push has acted.
  while (body != nullptr && body->Velocity().y >= 0.0f) co_await engine::NextFrame();

  const engine::Vec3 sPosition = WorldPosition(*this);
  if (CGem* rGem = TakeGem(sPosition)) {
    if (rGem->Colour != nullptr) rGem->Colour->SetColour(Colour());
    if (rGem->body != nullptr && body != nullptr) {
      rGem->body->SetGravityScale(body->GravityScale());
      rGem->body->SetVelocity(body->Velocity());
    }
    if (rGem->body != nullptr) rGem->body->AddTorque(engine::GetPlayRandom().Value() * 12.0f);
    rGem->Grid = Grid;
    rGem->Fall();
    if (Grid != nullptr) Grid->m_nActiveGemCounter += 1;
  }
  CFxPop::Create(nullptr, sPosition, GetRealColour());
  CFxMiscHitA::Create(nullptr, sPosition, GetRealColour());
  co_await engine::Seconds(0.2f);
  Return(*this);
}

void CBubble::CreateBubbleLevel(engine::SceneObject* rParent, std::int32_t nLevel) {
  (void)rParent;
  CFxBubbleLevel::Create(nullptr, WorldPosition(*this), nLevel);
}

}  // namespace Game
