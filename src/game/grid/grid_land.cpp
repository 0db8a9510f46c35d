// The landing of a shot as the scene plays it: the board's rules decide what happens
// (game/rules/board.h); here each act they list starts its bubble's routine, in their order,
// with their delays, and the camera target follows what is left.
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "game/grid/grid.h"
#include "game/grid/grid_observer.h"
#include "game/pieces/bounce_off_walls.h"
#include "game/pieces/bubble_behaviour.h"

namespace Game {
namespace {

constexpr float kPopStep = 0.05f;

CGridRules::POS Pos(Rules::SPos s) { return {s.nColumn, s.nRow}; }

}  // namespace

void CGridRules::LandBubble(POS sPos, CColour::COLOUR colour) {
  const engine::Vec2 sArea = GridToArea(sPos);
  CreateBubbleInGrid(CBubble::COLOURED, colour, sPos);
  Rules::CBoard sBoard = Board();
  // The board's shot is already in its cell: the rules land it where it lies.
  sBoard.Take({sPos.nColumn, sPos.nRow});
  const Rules::SOutcome sOutcome = Rules::Land(sBoard, {sPos.nColumn, sPos.nRow}, colour);
  engine::GetPlayRandom() = sBoard.m_sRandom;
  PlayOutcome(sOutcome, sArea, true);
}

void CGridRules::DoBubbleFall(engine::Vec2 sVector) {
  Rules::CBoard sBoard = Board();
  PlayOutcome(Rules::DropLoose(sBoard), sVector, false);
}

void CGridRules::PlayOutcome(const Rules::SOutcome& sOutcome, engine::Vec2 sFrom, bool bResetTarget) {
  const auto fnLeave = [this](Rules::SPos s, CGridObserver::HOW how, float fDelay, std::int32_t nScore) {
    CBubble* rBubble = RemoveBubbleFromGrid(Pos(s));
    if (rBubble != nullptr && Observer != nullptr) Observer->OnBubbleLeaving(Pos(s), *rBubble, how, fDelay, nScore);
    return rBubble;
  };
  bool bGroupStarted = false;
  bool bTargetSet = false;
  // The camera target is the lowest bubble left hanging once the loose ones have fallen,
  // before the poison takes its bubble.
  const auto fnTarget = [&] {
    if (bTargetSet) return;
    bTargetSet = true;
    if (bResetTarget) m_fLowestBubblePositionInGrid = m_fLowestBubblePositionAbsolute;
    LowerTarget();
  };
  for (const Rules::SAct& sAct : sOutcome.rActs) {
    switch (sAct.what) {
      case Rules::SAct::POP: {
        if (sAct.bGroup && !bGroupStarted) {
          bGroupStarted = true;
          // On the shot bubble itself, so the label is dropped if that bubble is recycled first.
          if (sOutcome.bChainLabel) {
            if (CBubble* rFirst = GetBubbleInGridAtPos(Pos(sAct.sPos))) {
              rFirst->StartRoutine(CoBubbleLevel(rFirst, kPopStep, sOutcome.nChainLevel));
            }
          }
          if (Observer != nullptr) Observer->OnStarPoints(sOutcome.nStarPoints);
          StartRoutine(CoUpdateStarCounter(sOutcome.nStarPoints));
        }
        if (CBubble* rBubble = fnLeave(sAct.sPos, CGridObserver::POP, sAct.fDelay, sAct.nScore)) {
          rBubble->StartPop(sAct.fDelay, sAct.nScore);
        }
        if (sAct.bGroup) AddScore(sAct.nScore);
        break;
      }
      case Rules::SAct::ELECTRIFY:
        if (CBubble* rBubble = fnLeave(sAct.sPos, CGridObserver::ELECTRIFY, sAct.fDelay, 0)) {
          rBubble->StartElectrify(sAct.fDelay, 0);
        }
        break;
      case Rules::SAct::FALL: {
        CBubble* rBubble = RemoveBubbleFromGrid(Pos(sAct.sPos));
        if (rBubble == nullptr) break;
        // A pooled bubble keeps the one it got in an earlier fall; one is enough.
        engine::SceneObject& rObject = rBubble->Object();
        if (rObject.GetComponent<CBounceOffWalls>() == nullptr) rObject.AddComponent<CBounceOffWalls>();
        if (Observer != nullptr) Observer->OnBubbleLeaving(Pos(sAct.sPos), *rBubble, CGridObserver::FALL, 0.0f, 0);
        rBubble->StartFall({sFrom.x, sFrom.y, 0.0f});
        break;
      }
      case Rules::SAct::REVEAL:
        if (CBubble* rBubble = GetBubbleInGridAtPos(Pos(sAct.sPos))) {
          if (Observer != nullptr) Observer->OnMysteryRevealStarted(Pos(sAct.sPos));
          // It stays in its cell with its colour, so the counts do not change.
          rBubble->StartRoutine(rBubble->CoMystery(0.0f));
        }
        break;
      case Rules::SAct::SWAP: {
        CBubble* rSwap = GetBubbleInGridAtPos(Pos(sAct.sPos));
        CBubble* rTarget = GetBubbleInGridAtPos(Pos(sAct.sTo));
        if (rSwap == nullptr || rTarget == nullptr) break;
        // Both types count as coloured, so the counters hold.
        rTarget->SetType(CBubble::SWAP);
        rSwap->SetType(CBubble::COLOURED);
        std::swap(rSwap->mask, rTarget->mask);
        // The mark's picture keeps its place in the scene for now and moves with its new bubble.
        if (rTarget->mask != nullptr) rTarget->mask->GetTransform().SetParent(&rTarget->GetTransform(), true);
        if (Observer != nullptr) Observer->OnSwapPassed(Pos(sAct.sPos), Pos(sAct.sTo));
        break;
      }
      case Rules::SAct::POISON: {
        fnTarget();
        CBubble* rTaken = RemoveBubbleFromGrid(Pos(sAct.sTo));
        if (rTaken == nullptr) break;
        if (Observer != nullptr) Observer->OnPoisonSpread(Pos(sAct.sPos), Pos(sAct.sTo));
        rTaken->StartRoutine(CBubbleBehaviour::CoPoisoned(rTaken));
        CreateBubbleInGrid(CBubble::POISON, CColour::NO_COLOUR, Pos(sAct.sTo));
        break;
      }
      case Rules::SAct::PAINT: {
        CBubble* rBubble = RemoveBubbleFromGrid(Pos(sAct.sPos));
        if (rBubble == nullptr) break;
        // Out and back in, so that the colour counters follow.
        rBubble->SetColour(static_cast<CColour::COLOUR>(sAct.colour));
        AddBubbletoGrid(rBubble, Pos(sAct.sPos));
        if (Observer != nullptr) Observer->OnBubblePainted(Pos(sAct.sPos), static_cast<CColour::COLOUR>(sAct.colour));
        rBubble->StartRoutine(rBubble->CoPainted(sAct.fDelay));
        break;
      }
    }
  }
  fnTarget();
  m_nBubblePopScore = sOutcome.nChainScore;
  m_nBubblePopLevel = sOutcome.nChainLevel;
}

void CGridRules::LowerTarget() {
  // Every bubble left hangs from row 0; each is where it is now (it may sway a little off its
  // cell on its spring).
  for (const auto& rColumn : m_rGrid) {
    for (const CBubble* rBubble : rColumn) {
      if (rBubble == nullptr) continue;
      const float fY = rBubble->GetTransform().Position().y;
      if (fY < m_fLowestBubblePositionInGrid) m_fLowestBubblePositionInGrid = fY;
    }
  }
}

engine::Routine CGridRules::CoBubbleLevel(CBubble* rBubble, float fDelay, std::int32_t nLevel) {
  co_await engine::Seconds(fDelay);
  // The label is placed in the world at the bubble; the parent is not used.
  rBubble->CreateBubbleLevel(nullptr, nLevel);
}

}  // namespace Game
