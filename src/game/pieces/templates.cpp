// The bubble templates: one object tree per kind, built the same way for the template and
// for every pooled instance.
#include "game/pieces/templates.h"

#include <array>
#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "game/pieces/bubble.h"
#include "game/pieces/colour.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/swap_mark.h"
#include "game/pieces/template.h"
#include "levels/bubble_kinds.h"

namespace Game {
namespace {

constexpr const char* kSortingLayer = "Bubbles";

// The art of the bubbles, looked up in the sheet once: every instance of every kind is built
// from the same handles.
struct SArt {
  std::array<engine::Sprite, 9> sColours;
  // Each kind's own picture and the picture over its colour; invalid where its record names none.
  std::array<engine::Sprite, CBubbleKinds::TOTAL> sKinds;
  std::array<engine::Sprite, CBubbleKinds::TOTAL> sMasks;

  static const SArt& Get() {
    static const SArt sArt = [] {
      SArt s;
      const char* const szColours[9] = {"bubble_red",   "bubble_magenta",   "bubble_orange",
                                        "bubble_brown", "bubble_turquoise", "bubble_yellow",
                                        "bubble_cyan",  "bubble_green",     "bubble_pink"};
      for (std::size_t n = 0; n < s.sColours.size(); ++n) s.sColours[n] = CTemplate::FindSprite(szColours[n]);
      for (const CBubbleKinds::SKind& sKind : CBubbleKinds::KINDS) {
        const auto n = static_cast<std::size_t>(sKind.type);
        if (sKind.szArt != nullptr) s.sKinds[n] = CTemplate::FindSprite(sKind.szArt);
        if (sKind.szMask != nullptr) s.sMasks[n] = CTemplate::FindSprite(sKind.szMask);
      }
      return s;
    }();
    return sArt;
  }
};

}  // namespace

CBubble* MakeBubble(engine::Scene& rScene, CBubble::TYPE type) {
  const CBubbleKinds::SKind& sKind = CBubbleKinds::Of(type);
  const auto nKind = static_cast<std::size_t>(type);
  const SArt& sArt = SArt::Get();
  engine::SceneObject* rObject = rScene.CreateObject(sKind.szTemplate);
  rObject->SetLayer(CPhysicsLayers::BUBBLE);

  auto* rSprite = rObject->AddComponent<engine::SpriteRenderer>();
  rSprite->SetSortingLayer(kSortingLayer);
  rSprite->SetSortingOrder(0);
  if (sKind.szArt != nullptr) rSprite->SetSprite(sArt.sKinds[nKind]);

  auto* rBody = rObject->AddComponent<engine::physics::Body>(engine::physics::BodyType::Dynamic);
  rBody->SetGravityScale(0.0f);
  rBody->SetLinearDrag(8.0f);
  rBody->SetMass(0.1f);
  // Bubbles carry marks that must stay upright; only the spin-in turns them.
  rBody->SetFixedRotation(true);

  auto* rCollider = rObject->AddComponent<engine::physics::CircleCollider>(CBubble::COLLIDER_RADIUS);
  rCollider->SetTrigger(sKind.bTrigger);

  auto* rJoint = rObject->AddComponent<engine::physics::SpringJoint>();
  // Stiff and well damped: a nudged bubble sways back into its cell within a moment.
  rJoint->SetFrequency(5.0f);
  rJoint->SetDampingRatio(0.7f);

  CBubbleColour* rColour = nullptr;
  if (CBubbleKinds::Of(type).bColoured) {
    rColour = rObject->AddComponent<CBubbleColour>();
    rColour->spriteComponent = rSprite;
    rColour->Red = sArt.sColours[CColour::RED];
    rColour->Magenta = sArt.sColours[CColour::MAGENTA];
    rColour->Orange = sArt.sColours[CColour::ORANGE];
    rColour->Brown = sArt.sColours[CColour::BROWN];
    rColour->Turquoise = sArt.sColours[CColour::TURQUOISE];
    rColour->Yellow = sArt.sColours[CColour::YELLOW];
    rColour->Cyan = sArt.sColours[CColour::CYAN];
    rColour->Green = sArt.sColours[CColour::GREEN];
    rColour->Pink = sArt.sColours[CColour::PINK];
    rColour->SetColour(CColour::RED);
  }

  engine::SceneObject* rMask = nullptr;
  if (sKind.szMask != nullptr) {
    rMask = rScene.CreateObject("Mask", rObject);
    auto* rMaskSprite = rMask->AddComponent<engine::SpriteRenderer>(sArt.sMasks[nKind]);
    rMaskSprite->SetSortingLayer(kSortingLayer);
    rMaskSprite->SetSortingOrder(1);
    // A swap mark handed to another bubble glides over to it.
    if (sKind.bSwapMark) rMask->AddComponent<CSwapMark>();
  }

  rObject->AddComponent<CTemplate>();

  auto* rBubble = rObject->AddComponent<CBubble>();
  rBubble->body = rBody;
  rBubble->collider = rCollider;
  rBubble->joint = rJoint;
  rBubble->bubbleColour = rColour;
  rBubble->mask = rMask;
  rBubble->type = type;
  return rBubble;
}

void CPhysicsLayers::SetUp(engine::physics::World& rWorld) {
  const std::array<const char*, 6> szLayers = {DEFAULT, BUBBLE, SHOOTER, GEM, HUSK, WALL};
  const auto fnMeet = [](const std::string& a, const std::string& b) {
    const auto fnPair = [&](const char* x, const char* y) { return (a == x && b == y) || (a == y && b == x); };
    return fnPair(DEFAULT, DEFAULT) || fnPair(SHOOTER, BUBBLE) || fnPair(GEM, GEM) || fnPair(GEM, WALL) ||
           fnPair(GEM, HUSK);
  };
  for (const char* a : szLayers) {
    for (const char* b : szLayers) rWorld.SetLayerCollision(a, b, fnMeet(a, b));
  }
}

void MakeBubbleTemplates(CGameManager& rManager, engine::Scene& rScene) {
  engine::Pool& rPool = rScene.GetPool();
  for (const CBubbleKinds::SKind& sKind : CBubbleKinds::KINDS) {
    const CBubble::TYPE type = sKind.type;
    rManager.bubbles[static_cast<std::size_t>(type)] =
        rPool.MakeTemplate<CBubble>([type](engine::Scene& rInto) { return MakeBubble(rInto, type); });
  }
}

}  // namespace Game
