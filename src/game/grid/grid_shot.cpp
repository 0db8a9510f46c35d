// The landing of a shot: the cell it settles into, and the shot becoming a grid bubble there.
// The reload and the decision of the level that follow are the play loop's (grid_play.cpp).
#include "engine/core/scene_object.h"
#include "game/grid/grid.h"
#include "game/grid/grid_observer.h"
#include "game/pieces/shooter.h"
#include "game/rules/shot_path.h"

namespace Game {
namespace {

constexpr float kRecycleDelay = 1.0f;

}  // namespace

bool CGridRules::IsCellOnField(POS sPos) { return Rules::OnField({sPos.nColumn, sPos.nRow}); }

CGridRules::POS CGridRules::SettleCell(engine::Vec2 sCentre, bool bPassedTop, const CBubble* rTouched,
                                       POS sLastVacant) const {
  // The touched bubble's cell, if it is still in the grid.
  std::optional<Rules::SPos> sTouched;
  if (!bPassedTop && rTouched != nullptr) {
    const POS sNear = AreaToGrid(rTouched->GetTransform().Position().XY());
    for (std::int32_t nRow = sNear.nRow - 1; nRow <= sNear.nRow + 1 && !sTouched; ++nRow) {
      for (std::int32_t nColumn = sNear.nColumn - 1; nColumn <= sNear.nColumn + 1 && !sTouched; ++nColumn) {
        if (GetBubbleInGridAtPos(nColumn, nRow) == rTouched) sTouched = Rules::SPos{nColumn, nRow};
      }
    }
  }
  const Rules::SPos sCell =
      Rules::SettleCell(Board(), {sCentre.x, sCentre.y}, sTouched, bPassedTop, {sLastVacant.nColumn, sLastVacant.nRow});
  return {sCell.nColumn, sCell.nRow};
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
