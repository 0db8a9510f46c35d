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

namespace Game {
namespace {

constexpr const char* kSortingLayer = "Bubbles";

struct SArt;

struct SKind {
  const char* szName;
  CBubble::TYPE type;
  engine::Sprite SArt::*rArt;   // the kind's own picture; null for the coloured kinds
  engine::Sprite SArt::*rMask;  // the picture drawn over the colour, or null
  bool bColoured;
  bool bTrigger;
};

// The art of the bubbles, looked up in the sheet once: every instance of every kind is built
// from the same handles.
struct SArt {
  std::array<engine::Sprite, 9> sColours;
  engine::Sprite sStone, sGlass, sEvil, sElectric, sSpikes, sMaskSwap, sMaskMystery;

  static const SArt& Get() {
    static const SArt sArt = [] {
      SArt s;
      const char* const szColours[9] = {"bubble_red",       "bubble_magenta", "bubble_orange",
                                        "bubble_brown",     "bubble_turquoise", "bubble_yellow",
                                        "bubble_cyan",      "bubble_green",   "bubble_pink"};
      for (std::size_t n = 0; n < s.sColours.size(); ++n) s.sColours[n] = CTemplate::FindSprite(szColours[n]);
      s.sStone = CTemplate::FindSprite("bubble_stone");
      s.sGlass = CTemplate::FindSprite("bubble_glass");
      s.sEvil = CTemplate::FindSprite("bubble_evil");
      s.sElectric = CTemplate::FindSprite("bubble_electric");
      s.sSpikes = CTemplate::FindSprite("bubble_spikes");
      s.sMaskSwap = CTemplate::FindSprite("mask_swap");
      s.sMaskMystery = CTemplate::FindSprite("mask_mystery");
      return s;
    }();
    return sArt;
  }
};

CBubble* Build(engine::Scene& rScene, const SKind& sKind) {
  const SArt& sArt = SArt::Get();
  engine::SceneObject* rObject = rScene.CreateObject(sKind.szName);
  rObject->SetLayer(CPhysicsLayers::BUBBLE);

  auto* rSprite = rObject->AddComponent<engine::SpriteRenderer>();
  rSprite->SetSortingLayer(kSortingLayer);
  rSprite->SetSortingOrder(0);
  if (sKind.rArt != nullptr) rSprite->SetSprite(sArt.*sKind.rArt);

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
  if (sKind.bColoured) {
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
  if (sKind.rMask != nullptr) {
    rMask = rScene.CreateObject("Mask", rObject);
    auto* rMaskSprite = rMask->AddComponent<engine::SpriteRenderer>(sArt.*sKind.rMask);
    rMaskSprite->SetSortingLayer(kSortingLayer);
    rMaskSprite->SetSortingOrder(1);
    // A swap mark handed to another bubble glides over to it.
    if (sKind.type == CBubble::SWAP) rMask->AddComponent<CSwapMark>();
  }

  rObject->AddComponent<CTemplate>();

  auto* rBubble = rObject->AddComponent<CBubble>();
  rBubble->body = rBody;
  rBubble->collider = rCollider;
  rBubble->joint = rJoint;
  rBubble->bubbleColour = rColour;
  rBubble->mask = rMask;
  rBubble->type = sKind.type;
  return rBubble;
}

const SKind kColoured{"Bubble Colour", CBubble::COLOURED, nullptr, nullptr, true, false};
const SKind kStone{"Bubble Stone", CBubble::STONE, &SArt::sStone, nullptr, false, false};
const SKind kGlass{"Bubble Glass", CBubble::GLASS, &SArt::sGlass, nullptr, false, true};
const SKind kSwap{"Bubble Swap", CBubble::SWAP, nullptr, &SArt::sMaskSwap, true, false};
const SKind kMystery{"Bubble Mystery", CBubble::MYSTERY, nullptr, &SArt::sMaskMystery, true, false};
const SKind kEvil{"Bubble Evil", CBubble::EVIL, &SArt::sEvil, nullptr, false, false};
const SKind kElectric{"Bubble Electric", CBubble::ELECTRIC, &SArt::sElectric, nullptr, false, false};
const SKind kSpikes{"Bubble Spikes", CBubble::SPIKES, &SArt::sSpikes, nullptr, false, false};

}  // namespace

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

CBubble* MakeBubbleColour(engine::Scene& rScene) { return Build(rScene, kColoured); }
CBubble* MakeBubbleStone(engine::Scene& rScene) { return Build(rScene, kStone); }
CBubble* MakeBubbleGlass(engine::Scene& rScene) { return Build(rScene, kGlass); }
CBubble* MakeBubbleSwap(engine::Scene& rScene) { return Build(rScene, kSwap); }
CBubble* MakeBubbleMystery(engine::Scene& rScene) { return Build(rScene, kMystery); }
CBubble* MakeBubbleEvil(engine::Scene& rScene) { return Build(rScene, kEvil); }
CBubble* MakeBubbleElectric(engine::Scene& rScene) { return Build(rScene, kElectric); }
CBubble* MakeBubbleSpikes(engine::Scene& rScene) { return Build(rScene, kSpikes); }

void MakeBubbleTemplates(CGameManager& rManager, engine::Scene& rScene) {
  engine::Pool& rPool = rScene.GetPool();
  const auto fnMake = [&](CBubble* (*fnRecipe)(engine::Scene&)) {
    return rPool.MakeTemplate<CBubble>(std::function<CBubble*(engine::Scene&)>(fnRecipe));
  };
  rManager.bubbleColour = fnMake(&MakeBubbleColour);
  rManager.bubbleElectric = fnMake(&MakeBubbleElectric);
  rManager.bubbleEvil = fnMake(&MakeBubbleEvil);
  rManager.bubbleGlass = fnMake(&MakeBubbleGlass);
  rManager.bubbleMystery = fnMake(&MakeBubbleMystery);
  rManager.bubbleSpikes = fnMake(&MakeBubbleSpikes);
  rManager.bubbleStone = fnMake(&MakeBubbleStone);
  rManager.bubbleSwap = fnMake(&MakeBubbleSwap);
}

}  // namespace Game
