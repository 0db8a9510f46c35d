// The template registry of the play scene.
#pragma once

#include <array>
#include <cstddef>

#include "base/lazy_singleton.h"
#include "levels/bubble_kinds.h"

namespace Game {

class CBubble;
class CFxPlasma;
class CFxPop;
class CFxSmokePuffs;
class CFxMiscHitA;
class CFxSparks;
class CFxFlash;
class CFxFairyDust;
class CFxHitFlower;
class CFxFirework;
class CFxBubbleScore;
class CFxBubbleLevel;
class CShooter;
class CGem;
class CKnot;

/// Holds every template object of the play scene; spawning code reaches them through the
/// static properties, which read the one active registry (null when there is none).
/// Templates are pooled by their scene (engine::Pool): the fields point at each template's
/// main component.
class CGameManager : public CLazySingleton<CGameManager> {
 public:
  /// The bubble templates, one per kind, indexed by CBubble::TYPE.
  std::array<CBubble*, CBubbleKinds::TOTAL> bubbles{};
  CFxPlasma* fxPlasma = nullptr;
  CFxPop* fxPop = nullptr;
  CFxSmokePuffs* fxSmokePuffs = nullptr;
  CFxMiscHitA* fxMiscHitA = nullptr;
  CFxSparks* fxSparks = nullptr;
  CFxFlash* fxFlash = nullptr;
  CFxFairyDust* fxFairyDust = nullptr;
  CFxHitFlower* fxHitFlower = nullptr;
  CFxFirework* fxFirework = nullptr;
  CFxBubbleScore* fxBubbleScore = nullptr;
  CFxBubbleLevel* fxBubbleLevel = nullptr;
  CShooter* shooterColour = nullptr;
  CGem* gem = nullptr;
  CKnot* knot = nullptr;

  /// Template of a kind of bubble.
  static CBubble* Bubble(CBubbleKinds::TYPE type) {
    CGameManager* rManager = Instance();
    return rManager != nullptr ? rManager->bubbles[static_cast<std::size_t>(type)] : nullptr;
  }
  /// Effect templates, one per kind of particle or label effect.
  static CFxPlasma* FxPlasma() { return Get(&CGameManager::fxPlasma); }
  static CFxPop* FxPop() { return Get(&CGameManager::fxPop); }
  static CFxSmokePuffs* FxSmokePuffs() { return Get(&CGameManager::fxSmokePuffs); }
  static CFxMiscHitA* FxMiscHitA() { return Get(&CGameManager::fxMiscHitA); }
  static CFxSparks* FxSparks() { return Get(&CGameManager::fxSparks); }
  static CFxFlash* FxFlash() { return Get(&CGameManager::fxFlash); }
  static CFxFairyDust* FxFairyDust() { return Get(&CGameManager::fxFairyDust); }
  static CFxHitFlower* FxHitFlower() { return Get(&CGameManager::fxHitFlower); }
  static CFxFirework* FxFirework() { return Get(&CGameManager::fxFirework); }
  static CFxBubbleScore* FxBubbleScore() { return Get(&CGameManager::fxBubbleScore); }
  static CFxBubbleLevel* FxBubbleLevel() { return Get(&CGameManager::fxBubbleLevel); }
  /// Template of the shooter.
  static CShooter* ShooterColour() { return Get(&CGameManager::shooterColour); }
  /// Template of the gem.
  static CGem* Gem() { return Get(&CGameManager::gem); }
  /// Template of the rope knot.
  static CKnot* Knot() { return Get(&CGameManager::knot); }

 private:
  // A missing registry answers none, and the caller skips its step.
  template <class T>
  static T* Get(T* CGameManager::*field) {
    CGameManager* rManager = Instance();
    return rManager != nullptr ? rManager->*field : nullptr;
  }
};

}  // namespace Game
