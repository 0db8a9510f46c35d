// The star counters of a level and the scoring of caught gems.
#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "game/grid/grid.h"
#include "game/pieces/colour.h"
#include "game/pieces/effects.h"

namespace Game {

float CGridRules::StarRatio(std::int32_t n) const {
  if (m_nStarsTotal != 0) return std::clamp(static_cast<float>(n) / static_cast<float>(m_nStarsTotal), 0.0f, 1.0f);
  return n > 0 ? 1.0f : 0.0f;
}

void CGridRules::SetStarsCounter(std::int32_t n) {
  m_nStarsCounter = n;
  ShowStarRatio(StarRatio(n));
}

void CGridRules::SetStarsTotal(std::int32_t n) { m_nStarsTotal = n; }

engine::Routine CGridRules::CoUpdateStarCounter(std::int32_t nCount) {
  // Several of these run at once, one per pop; their points interleave. The points still to
  // come are counted, so that the end of the level can wait for them.
  if (nCount > 0) m_nStarsPending += nCount;
  while (nCount > 0) {
    nCount -= 1;
    m_nStarsPending -= 1;
    SetStarsCounter(StarsCounter() + 1);
    co_await engine::Seconds(0.1f);
  }
}

engine::Routine CGridRules::CoGemHitHusk(CHusk* rHusk, engine::physics::Collider* coll, std::int32_t nValue) {
  (void)rHusk;
  if (coll == nullptr) co_return;
  engine::SceneObject& rGem = coll->Object();
  const CGemColour* rColour = rGem.GetComponent<CGemColour>();
  const CColour::COLOUR colour = rColour != nullptr ? rColour->Colour() : CColour::RED;
  engine::GetTweens().Cancel(rGem);
  rGem.GetScene().GetPool().Recycle(rGem);
  m_nActiveGemCounter -= 1;

  // The return keeps the gem's world position.
  const engine::Vec3 sGem = rGem.GetTransform().Position();
  const engine::Vec3 sAt(sGem.x, sGem.y + 0.4f, 0.0f);
  // The pop score at the moment of the catch.
  const std::int32_t nScore = m_nBubblePopScore * nValue;
  CFxBubbleScore::Create(nullptr, sAt, nScore);
  CFxFirework::Create(nullptr, sAt, CColour::GetColourRGBA(colour));
  CFxHitFlower::Create(nullptr, sAt);
  AddScore(nScore);
  co_await engine::Seconds(0.25f);
}

}  // namespace Game
