// Resolution of a landed shot: the shot becomes a grid bubble, the rules run, the launcher
// reloads, and the level goes on, is won or is lost. The only place where a level ends.
#include "engine/core/scene_object.h"
#include "game/grid/grid.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/game_camera.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/shooter.h"
#include "game/play/hud.h"
#include "game/play/messages.h"
#include "levels/levels.h"

namespace Game {
namespace {

constexpr float kSettleTime = 0.25f;
constexpr float kWonPause = 1.0f;
constexpr float kBannerTime = 2.0f;
constexpr float kRecycleDelay = 1.0f;

// Two cells this much nearer or farther count as equally near.
constexpr float kTie = 1e-4f;

// The nearest of the cells offered, sLastVacant winning a tie (the cell under a shot that
// comes straight up between two bubbles lies exactly between them).
class CNearest {
 public:
  CNearest(engine::Vec2 sCentre, CGrid::POS sLastVacant) : m_sCentre(sCentre), m_sLastVacant(sLastVacant) {}

  void Offer(CGrid::POS sPos) {
    const engine::Vec2 sOffset = CGrid::GridToArea(sPos) - m_sCentre;
    const float fDistance = sOffset.x * sOffset.x + sOffset.y * sOffset.y;
    const bool bNearer = fDistance < m_fBest - kTie;
    const bool bTie = !bNearer && fDistance <= m_fBest + kTie;
    if (m_bFound && !bNearer && !(bTie && sPos == m_sLastVacant)) return;
    m_bFound = true;
    m_sBest = sPos;
    m_fBest = fDistance;
  }
  bool Found() const { return m_bFound; }
  CGrid::POS Best() const { return m_sBest; }

 private:
  engine::Vec2 m_sCentre;
  CGrid::POS m_sLastVacant;
  CGrid::POS m_sBest{};
  float m_fBest = 0.0f;
  bool m_bFound = false;
};

}  // namespace

bool CGrid::IsCellOnField(POS sPos) {
  if (sPos.nRow < 0 || sPos.nRow >= CConst::TOTAL_ARENA_ROWS || sPos.nColumn < 0) return false;
  return sPos.nColumn < CConst::TOTAL_ARENA_COLUMNS - (sPos.nRow & 1);
}

CGrid::POS CGrid::SettleCell(engine::Vec2 sCentre, bool bPassedTop, const CBubble* rTouched, POS sLastVacant) const {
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

engine::Routine CGrid::CoShooterHitBubble(CShooter* rShooter, const engine::Collision* coll) {
  if (rShooter == nullptr) co_return;

  // Landing: all of it within the physics step of the hit, so that the pop, the effects and
  // the fall of one shot see the same frame. The contact is read here, before any wait.
  const CBubble* rTouched = coll != nullptr && coll->other != nullptr ? coll->other->GetComponent<CBubble>() : nullptr;
  const POS sPos = SettleCell(rShooter->GetTransform().Position().XY(), coll == nullptr, rTouched,
                              rShooter->m_rLastVacantGridPosition);
  const engine::Vec2 sArea = GridToArea(sPos);
  rShooter->GetTransform().SetPosition({sArea.x, sArea.y, 0.0f});
  const CColour::COLOUR colour = rShooter->Colour();
  rShooter->StartRoutine(rShooter->CoRecycle(kRecycleDelay));
  // The new bubble, its pop, the special neighbours, the camera target and the fall.
  LandBubble(sPos, colour);
  if (Squirrel != nullptr) {
    Squirrel->CheckShooterColour();
    Squirrel->SetShooterFairydustOff();
  }
  co_await engine::Seconds(kSettleTime);

  // Reloading.
  if (GameCamera != nullptr) {
    co_await GameCamera->StartRoutine(GameCamera->CoScrollToBottomBubble(m_fLowestBubblePositionInGrid));
  }
  if (Squirrel != nullptr) Squirrel->SetShooterFairydustOn();
  if (Crossbow != nullptr) Crossbow->Reset();
  if (Squirrel != nullptr) {
    co_await Squirrel->StartRoutine(Squirrel->CoLoadCrossbow());
    Squirrel->GetShooter();
  }
  if (Message123 != nullptr && ShooterTotal() >= 1 && ShooterTotal() <= 3) Message123->Show(ShooterTotal());

  // Decision.
  if (m_bBubblesInGrid != 0 && ShooterTotal() != 0) co_return;

  if (m_bBubblesInGrid != 0) {
    // Lost: the last gems land first, then the squirrel is sad.
    while (m_nActiveGemCounter != 0) co_await engine::NextFrame();
    if (Squirrel != nullptr) Squirrel->Play(CSquirrel::STATE_SAD);
    if (MessageWinLost != nullptr) MessageWinLost->Show(false);
    co_await engine::Seconds(kBannerTime);
    if (MessageLost != nullptr) MessageLost->Show(CLevels::CurrentLevel());
    co_return;
  }

  // Won: the bonus shots and the happy squirrel come before the wait for the gems.
  m_bLevelWon = true;
  co_await engine::Seconds(kWonPause);
  if (Squirrel != nullptr) {
    co_await Squirrel->StartRoutine(Squirrel->CoShootRemainingShooters());
    Squirrel->Play(CSquirrel::STATE_HAPPY);
  }
  while (m_nActiveGemCounter != 0) co_await engine::NextFrame();
  if (MessageWinLost != nullptr) MessageWinLost->Show(true);
  co_await engine::Seconds(kBannerTime);
  // The gauge finishes filling first: the stars shown and stored are those of every point.
  while (StarPointsPending() != 0) co_await engine::NextFrame();
  if (MessageWon != nullptr) {
    const std::int32_t nScore = Score != nullptr ? Score->GetNumber() : 0;
    const std::int32_t nStars = EarnedStars();
    MessageWon->Show(CLevels::CurrentLevel(), nScore, nStars);
  }
}

}  // namespace Game
