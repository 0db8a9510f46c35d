#include "game/pieces/shooter.h"

#include <functional>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/body.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/pieces/bounce_off_walls.h"
#include "game/pieces/effects.h"
#include "game/pieces/fx_templates.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/launcher_layout.h"
#include "game/pieces/template.h"
#include "game/pieces/templates.h"
#include "game/ports/sound.h"

namespace Game {
namespace {

// Negative because the shot leaves against the pull: a pull of (0, -0.8) gives a force of (0,
// 6.4).
constexpr float kFireForce = -8.0f;
// For one 0.02 s step at mass 0.01 this gives (5.6, 7.2) units/s. It is tuned together with the
// toss gravity, the shooter's mass and GRASP_FROM_CROSSBOW; changing one alone makes the throw
// miss the crossbow's pivot.
constexpr engine::Vec2 kTossForce{2.8f, 3.6f};
constexpr float kTossGravity = 2.0f;

}  // namespace

CShooter* CShooter::SpawnShooterColoured(engine::SceneObject* rParent, engine::Vec3 sPosition,
                                         CColour::COLOUR rColour) {
  CShooter* rTemplate = CGameManager::ShooterColour();
  if (rTemplate == nullptr) return nullptr;
  const engine::Vec3 sWorld(sPosition.x, sPosition.y, 0.0f);
  const engine::Vec3 sLocal = rParent != nullptr ? rParent->GetTransform().InverseTransformPoint(sWorld) : sWorld;
  CShooter* rShooter = rTemplate->Object().GetScene().GetPool().Spawn(rTemplate, rParent, sLocal);
  if (rShooter == nullptr) return nullptr;

  engine::Transform& rTransform = rShooter->GetTransform();
  rTransform.SetPosition(sWorld);
  rTransform.SetLocalScale({1.0f, 1.0f, 1.0f});
  if (rShooter->bubbleColour != nullptr) rShooter->bubbleColour->SetColour(rColour);
  if (rShooter->body != nullptr) {
    rShooter->body->SetGravityScale(0.0f);
    rShooter->body->SetVelocity({0.0f, 0.0f});
  }
  if (rShooter->collider != nullptr) rShooter->collider->SetEnabled(true);
  if (rShooter->fairyDust != nullptr) {
    rShooter->fairyDust->SetColour(CColour::GetColourRGBA(rColour));
    rShooter->fairyDust->SetEmissionRate(CFxFairyDust::TRAIL_RATE);
    rShooter->fairyDust->SetEnabled(true);
  }
  if (rShooter->spriteComponent != nullptr) rShooter->spriteComponent->SetEnabled(true);
  // Not fired yet: the one hand-over of its flight is still to come.
  rShooter->m_bFired = false;
  rShooter->m_bHandedOver = false;
  return rShooter;
}

void CShooter::Float() {
  if (body == nullptr) return;
  body->SetGravityScale(0.0f);
  body->SetVelocity({0.0f, 0.0f});
}

// The push adds to the velocity the body already has, so start from rest and call it once per
// throw. The gravity stays on until Float clears it.
void CShooter::Toss() {
  if (body == nullptr) return;
  body->AddForce(kTossForce);
  body->SetGravityScale(kTossGravity);
}

void CShooter::Fire(engine::Vec2 sVector) {
  m_bFired = true;
  if (body != nullptr) body->AddForce(sVector * kFireForce);
  if (collider != nullptr) collider->SetEnabled(true);
  PlaySound(CSoundPort::SHOOT);
}

engine::Routine CShooter::CoRecycle(float fDelay) {
  if (spriteComponent != nullptr) spriteComponent->SetEnabled(false);
  if (body != nullptr) {
    body->SetGravityScale(0.0f);
    body->SetVelocity({0.0f, 0.0f});
  }
  if (collider != nullptr) collider->SetEnabled(false);
  // The sparkles already out fade on their own while the trail emits no more.
  if (fairyDust != nullptr) fairyDust->SetEmissionRate(0);
  // The object stays out of the pool during the wait, so no spawn can reuse it while its sparkles
  // fade.
  co_await engine::Seconds(fDelay);
  if (fairyDust != nullptr) fairyDust->SetEnabled(false);
  Object().GetScene().GetPool().Recycle(Object());
}

CColour::COLOUR CShooter::Colour() const { return bubbleColour != nullptr ? bubbleColour->Colour() : CColour::RED; }

void CShooter::FixedUpdate() {
  const engine::Vec3 sPosition = GetTransform().Position();
  // The grid lies below y 0; positions on or beyond the side limits are not turned into cells.
  if (sPosition.x > -SIDE_LIMIT && sPosition.x < SIDE_LIMIT && sPosition.y < 0.0f) {
    const CGridRules::POS sCell = CGridRules::AreaToGrid(sPosition.x, sPosition.y);
    // Over an occupied cell the earlier vacant one is kept. Without a grid every cell counts as
    // vacant.
    if (Grid == nullptr || Grid->GetBubbleInGridAtPos(sCell) == nullptr) m_rLastVacantGridPosition = sCell;
  }
  // Past the top there is no contact to report, hence null. This repeats each step up there, and
  // HandOver ignores the repeats.
  if (sPosition.y > 0.0f) HandOver(nullptr);
}

void CShooter::OnCollisionEnter(const engine::Collision& coll) { HandOver(&coll); }

void CShooter::HandOver(const engine::Collision* coll) {
  // Only a shot in flight lands. A bubble falling past the squirrel's paw or the bow may touch
  // a shooter that is held, tossed or loaded; landing that one would hide it, recycle it under
  // the bow and start a second resolution.
  if (!m_bFired || m_bHandedOver) return;
  m_bHandedOver = true;
  // The grid reads the contact (which bubble was touched) in the routine's first step, at once.
  if (Grid != nullptr) Grid->StartRoutine(Grid->CoShooterHitBubble(this, coll));
}

CShooter* MakeShooterColour(engine::Scene& rScene) {
  engine::SceneObject* rObject = rScene.CreateObject("Shooter Colour");
  rObject->SetTag(CShooter::TAG);
  rObject->SetLayer(CPhysicsLayers::SHOOTER);

  auto* rBody = rObject->AddComponent<engine::physics::Body>(engine::physics::BodyType::Dynamic);
  rBody->SetGravityScale(0.0f);
  rBody->SetMass(CLauncherLayout::SHOOTER_MASS);
  // Knocks and friction cannot turn the picture or the trail, which hang from this body.
  rBody->SetFixedRotation(true);
  // Grid bubbles are moving bodies on springs: a fast shot must not tunnel through them.
  rBody->SetBullet(true);
  auto* rCollider = rObject->AddComponent<engine::physics::CircleCollider>(CShooter::COLLIDER_RADIUS);
  rObject->AddComponent<CBounceOffWalls>();

  engine::SceneObject* rPicture = rScene.CreateObject("Sprite", rObject);
  auto* rSprite = rPicture->AddComponent<engine::SpriteRenderer>();
  rSprite->SetSortingLayer(CLauncherLayout::SORTING_LAYER);
  rSprite->SetSortingOrder(CLauncherLayout::ORDER_SHOOTER);
  auto* rColour = rObject->AddComponent<CBubbleColour>();
  rColour->spriteComponent = rSprite;
  rColour->Red = CTemplate::FindSprite("bubble_red");
  rColour->Magenta = CTemplate::FindSprite("bubble_magenta");
  rColour->Orange = CTemplate::FindSprite("bubble_orange");
  rColour->Brown = CTemplate::FindSprite("bubble_brown");
  rColour->Turquoise = CTemplate::FindSprite("bubble_turquoise");
  rColour->Yellow = CTemplate::FindSprite("bubble_yellow");
  rColour->Cyan = CTemplate::FindSprite("bubble_cyan");
  rColour->Green = CTemplate::FindSprite("bubble_green");
  rColour->Pink = CTemplate::FindSprite("bubble_pink");
  rColour->SetColour(CColour::RED);

  CFxFairyDust* rDust = MakeFairyDustTrail(rScene, rObject);
  // With the launcher, so that the sparkles of a shooter in the paw or the bow show.
  if (rDust->particles != nullptr) {
    rDust->particles->SetSortingLayer(CLauncherLayout::SORTING_LAYER);
    rDust->particles->SetSortingOrder(CLauncherLayout::ORDER_TRAIL);
  }

  auto* rShooter = rObject->AddComponent<CShooter>();
  rShooter->spriteComponent = rSprite;
  rShooter->body = rBody;
  rShooter->collider = rCollider;
  rShooter->bubbleColour = rColour;
  rShooter->fairyDust = rDust;
  return rShooter;
}

// Until this has run, SpawnShooterColoured finds no template and returns null.
void MakeShooterTemplate(CGameManager& rManager, engine::Scene& rScene) {
  rManager.shooterColour =
      rScene.GetPool().MakeTemplate<CShooter>(std::function<CShooter*(engine::Scene&)>(&MakeShooterColour));
}

}  // namespace Game
