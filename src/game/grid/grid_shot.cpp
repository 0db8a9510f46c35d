// The landing of a shot: the cell it settles into, and the shot becoming a grid bubble there.
// The reload and the decision of the level that follow are the play loop's (grid_play.cpp).
#include "engine/core/scene_object.h"
#include "game/grid/grid.h"
#include "game/grid/grid_observer.h"
#include "game/pieces/shooter.h"

namespace Game {
namespace {

constexpr float kRecycleDelay = 1.0f;

// Two cells this much nearer or farther count as equally near.
constexpr float kTie = 1e-4f;

// The nearest of the cells offered, sLastVacant winning a tie (the cell under a shot that
// comes straight up between two bubbles lies exactly between them).
class CNearest {
 public:
  CNearest(engine::Vec2 sCentre, CGridRules::POS sLastVacant) : m_sCentre(sCentre), m_sLastVacant(sLastVacant) {}

  void Offer(CGridRules::POS sPos) {
    const engine::Vec2 sOffset = CGridRules::GridToArea(sPos) - m_sCentre;
    const float fDistance = sOffset.x * sOffset.x + sOffset.y * sOffset.y;
    const bool bNearer = fDistance < m_fBest - kTie;
    const bool bTie = !bNearer && fDistance <= m_fBest + kTie;
    if (m_bFound && !bNearer && !(bTie && sPos == m_sLastVacant)) return;
    m_bFound = true;
    m_sBest = sPos;
    m_fBest = fDistance;
  }
  bool Found() const { return m_bFound; }
  CGridRules::POS Best() const { return m_sBest; }

 private:
  engine::Vec2 m_sCentre;
  CGridRules::POS m_sLastVacant;
  CGridRules::POS m_sBest{};
  float m_fBest = 0.0f;
  bool m_bFound = false;
};

}  // namespace

bool CGridRules::IsCellOnField(POS sPos) {
  if (sPos.nRow < 0 || sPos.nRow >= CConst::TOTAL_ARENA_ROWS || sPos.nColumn < 0) return false;
  return sPos.nColumn < CConst::TOTAL_ARENA_COLUMNS - (sPos.nRow & 1);
}

CGridRules::POS CGridRules::SettleCell(engine::Vec2 sCentre, bool bPassedTop, const CBubble* rTouched,
                                       POS sLastVacant) const {
  const auto fnFree = [this](POS sPos) { return IsCellOnField(sPos) && GetBubbleInGridAtPos(sPos) == nullptr; };

  // The touched bubble's cell, if it is still in the grid.
  bool bInGrid = false;
  POS sTouched{};
  if (!bPassedTop && rTouched != nullptr) {
    const POS sNear = AreaToGrid(rTouched->GetTransform().Position().XY());
    for (std::int32_t nRow = sNear.nRow - 1; nRow <= sNear.nRow + 1 && !bInGrid; ++nRow) {
      for (std::int32_t nColumn = sNear.nColumn - 1; nColumn <= sNear.nColumn + 1 && !bInGrid; ++nColumn) {
        if (GetBubbleInGridAtPos(nColumn, nRow) == rTouched) {
          sTouched = {nColumn, nRow};
          bInGrid = true;
        }
      }
    }
  }

  CNearest sNearest(sCentre, sLastVacant);
  if (bInGrid) {
    for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
      const POS sNext = GetTouchingBubble(sTouched, nDirection);
      if (fnFree(sNext)) sNearest.Offer(sNext);
    }
  } else if (bPassedTop) {
    for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
      if (fnFree({nColumn, 0})) sNearest.Offer({nColumn, 0});
    }
  }
  if (sNearest.Found()) return sNearest.Best();

  // Anywhere the new bubble would hang on: row 0, or next to a bubble of the grid.
  for (std::int32_t nRow = 0; nRow < CConst::TOTAL_ARENA_ROWS; ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
      const POS sPos{nColumn, nRow};
      if (!fnFree(sPos)) continue;
      bool bHangs = nRow == 0;
      for (std::int32_t nDirection = 0; nDirection < 6 && !bHangs; ++nDirection) {
        bHangs = GetBubbleInGridAtPos(GetTouchingBubble(sPos, nDirection)) != nullptr;
      }
      if (bHangs) sNearest.Offer(sPos);
    }
  }
  return sNearest.Found() ? sNearest.Best() : sLastVacant;
}

void CGridRules::LandShooter(CShooter* rShooter, const engine::Collision* coll) {
  if (rShooter == nullptr) return;

  // Landing: all of it within the physics step of the hit, so that the pop, the effects and
  // the fall of one shot see the same frame. The contact is read here, before any wait.
  const CBubble* rTouched = coll != nullptr && coll->other != nullptr ? coll->other->GetComponent<CBubble>() : nullptr;
  const POS sPos = SettleCell(rShooter->GetTransform().Position().XY(), coll == nullptr, rTouched,
                              rShooter->m_rLastVacantGridPosition);
  if (Observer != nullptr) Observer->OnShotSettled(sPos);
  const engine::Vec2 sArea = GridToArea(sPos);
  rShooter->GetTransform().SetPosition({sArea.x, sArea.y, 0.0f});
  const CColour::COLOUR colour = rShooter->Colour();
  rShooter->StartRoutine(rShooter->CoRecycle(kRecycleDelay));
  // The new bubble, its pop, the special neighbours, the camera target and the fall.
  LandBubble(sPos, colour);
}

engine::Routine CGridRules::CoShooterHitBubble(CShooter* rShooter, const engine::Collision* coll) {
  LandShooter(rShooter, coll);
  co_return;
}

}  // namespace Game
