#include "game/pieces/gem.h"

#include <functional>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "game/pieces/colour.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/template.h"
#include "game/pieces/templates.h"
#include "game/ports/sound.h"

namespace Game {

void CGem::Fall() {}

void CGem::Die() {
  engine::GetTweens().Cancel(Object());
  Object().GetScene().GetPool().Recycle(Object());
}

void CGem::OnCollisionEnter(const engine::Collision& coll) {
  // Both gems of a gem-on-gem knock hear it; only the older one plays it, so it sounds once.
  if (coll.other != nullptr && coll.other->GetComponent<CGem>() != nullptr && coll.other->id < Object().id) return;
  PlaySound(CSoundPort::COLLIDE);
}

CGem* MakeGem(engine::Scene& rScene) {
  CTemplate::LoadSprites();
  engine::SceneObject* rObject = rScene.CreateObject("Gem");
  rObject->SetTag(CGem::TAG);
  rObject->SetLayer(CPhysicsLayers::GEM);

  auto* rSprite = rObject->AddComponent<engine::SpriteRenderer>();
  // In front of the grid's bubbles, behind the launcher and the husks it falls into.
  rSprite->SetSortingLayer("Bubbles");
  rSprite->SetSortingOrder(5);

  auto* rBody = rObject->AddComponent<engine::physics::Body>(engine::physics::BodyType::Dynamic);
  rBody->SetMass(CGem::MASS);
  rBody->SetGravityScale(1.0f);
  // A pushed gem spins hard at first; the spin settles within a second or two.
  rBody->SetAngularDrag(1.5f);

  auto* rCollider = rObject->AddComponent<engine::physics::CircleCollider>(CGem::RADIUS);
  rCollider->SetRestitution(0.35f);
  rCollider->SetFriction(0.2f);

  auto* rColour = rObject->AddComponent<CGemColour>();
  rColour->spriteComponent = rSprite;
  rColour->Red = CTemplate::FindSprite("gem_red");
  rColour->Magenta = CTemplate::FindSprite("gem_magenta");
  rColour->Orange = CTemplate::FindSprite("gem_orange");
  rColour->Brown = CTemplate::FindSprite("gem_brown");
  rColour->Turquoise = CTemplate::FindSprite("gem_turquoise");
  rColour->Yellow = CTemplate::FindSprite("gem_yellow");
  rColour->Cyan = CTemplate::FindSprite("gem_cyan");
  rColour->Green = CTemplate::FindSprite("gem_green");
  rColour->Pink = CTemplate::FindSprite("gem_pink");
  rColour->SetColour(CColour::RED);

  auto* rGem = rObject->AddComponent<CGem>();
  rGem->body = rBody;
  rGem->collider = rCollider;
  rGem->Colour = rColour;
  return rGem;
}

void MakeGemTemplate(CGameManager& rManager, engine::Scene& rScene) {
  rManager.gem = rScene.GetPool().MakeTemplate<CGem>(std::function<CGem*(engine::Scene&)>(&MakeGem));
}

}  // namespace Game
