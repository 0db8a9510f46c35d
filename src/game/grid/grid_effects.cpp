// The special bubbles next to a new bubble: electric rows, mystery reveals, spikes and
// swap marks, each looking at the six neighbours in direction order 0 to 5; and the paint of
// a drip bubble that pops with its group.
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "game/grid/grid.h"
#include "game/grid/grid_observer.h"

namespace Game {
namespace {

constexpr float kElectricStep = 0.075f;
// The swap search gathers rows from the bottom until it holds more than this many cells.
constexpr std::size_t kSwapCandidates = 10;

}  // namespace

void CGridRules::DoBubbleElectric(POS sPos) {
  for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
    const POS sNext = GetTouchingBubble(sPos, nDirection);
    // One whose row an earlier neighbour cleared is gone by now.
    const CBubble* rBubble = GetBubbleInGridAtPos(sNext);
    if (rBubble != nullptr && rBubble->Type() == CBubble::ELECTRIC) AddRowToBubblesList(sNext);
  }
}

void CGridRules::AddRowToBubblesList(POS sPos) {
  const std::int32_t nRow = sPos.nRow;
  const std::int32_t nColumn = sPos.nColumn;
  if (CBubble* rElectric = RemoveBubbleFromGrid(sPos)) {
    if (Observer != nullptr) Observer->OnBubbleLeaving(sPos, *rElectric, CGridObserver::POP, 0.0f, 0);
    rElectric->StartPop(0.0f, 0);
  }
  // The electric bubble's own column still takes its delay on both sweeps; any other electric
  // bubble in the row is electrified, not swept again, so rows do not chain.
  float fDelay = kElectricStep;
  for (std::int32_t n = nColumn; n >= 0; --n) {
    if (CBubble* rBubble = RemoveBubbleFromGrid({n, nRow})) {
      if (Observer != nullptr) Observer->OnBubbleLeaving({n, nRow}, *rBubble, CGridObserver::ELECTRIFY, fDelay, 0);
      BreakChainIfEvil(*rBubble);
      rBubble->StartElectrify(fDelay, 0);
    }
    fDelay += kElectricStep;
  }
  fDelay = 0.0f;
  for (std::int32_t n = nColumn; n < CConst::TOTAL_ARENA_COLUMNS; ++n) {
    if (CBubble* rBubble = RemoveBubbleFromGrid({n, nRow})) {
      if (Observer != nullptr) Observer->OnBubbleLeaving({n, nRow}, *rBubble, CGridObserver::ELECTRIFY, fDelay, 0);
      BreakChainIfEvil(*rBubble);
      rBubble->StartElectrify(fDelay, 0);
    }
    fDelay += kElectricStep;
  }
}

void CGridRules::DoBubbleMystery(POS sPos) {
  for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
    const POS sNext = GetTouchingBubble(sPos, nDirection);
    CBubble* rBubble = GetBubbleInGridAtPos(sNext);
    if (rBubble == nullptr || rBubble->Type() != CBubble::MYSTERY) continue;
    if (Observer != nullptr) Observer->OnMysteryRevealStarted(sNext);
    // It stays in its cell with its colour, so the counts do not change.
    rBubble->StartRoutine(rBubble->CoMystery(0.0f));
  }
}

void CGridRules::DoBubbleSpiked(POS sPos) {
  // Gone already: it popped with its group or an electric row took it.
  if (GetBubbleInGridAtPos(sPos) == nullptr) return;
  for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
    const CBubble* rNeighbour = GetBubbleInGridAtPos(GetTouchingBubble(sPos, nDirection));
    if (rNeighbour == nullptr || rNeighbour->Type() != CBubble::SPIKES) continue;
    // The burst shows 10 but is not added to the score, and the chain is left alone.
    CBubble* rBubble = RemoveBubbleFromGrid(sPos);
    if (Observer != nullptr) Observer->OnBubbleLeaving(sPos, *rBubble, CGridObserver::POP, 0.0f, 10);
    rBubble->StartPop(0.0f, 10);
    return;
  }
}

void CGridRules::DoBubbleSwap(POS sPos) {
  for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
    const POS sNext = GetTouchingBubble(sPos, nDirection);
    CBubble* rSwap = GetBubbleInGridAtPos(sNext);
    if (rSwap == nullptr || rSwap->Type() != CBubble::SWAP) continue;
    const std::int32_t nIndex = SwapBubble(sPos);
    // No coloured bubble anywhere: it keeps its mark.
    if (nIndex == -1) continue;
    const POS sTarget = m_rBubblesList[static_cast<std::size_t>(nIndex)];
    CBubble* rTarget = GetBubbleInGridAtPos(sTarget);
    // Colours stay where they are; both types count as coloured, so the counters hold.
    rTarget->SetType(CBubble::SWAP);
    rSwap->SetType(CBubble::COLOURED);
    std::swap(rSwap->mask, rTarget->mask);
    // The mark's picture keeps its place in the scene for now and moves with its new bubble.
    if (rTarget->mask != nullptr) rTarget->mask->GetTransform().SetParent(&rTarget->GetTransform(), true);
    if (Observer != nullptr) Observer->OnSwapPassed(sNext, sTarget);
  }
}

void CGridRules::CDrips::Note(POS sPos, const CBubble& rBubble, float fDelay) {
  if (rBubble.Type() == CBubble::DRIP) m_rDrips.push_back({sPos, rBubble.Colour(), fDelay});
}

void CGridRules::CDrips::Paint(CGridRules& rGrid) const {
  for (const SDrip& sDrip : m_rDrips) rGrid.DoBubbleDrip(sDrip.sPos, sDrip.colour, sDrip.fDelay);
}

void CGridRules::DoBubbleDrip(POS sPos, CColour::COLOUR colour, float fDelay) {
  // Down-right, then down-left: the two bubbles the paint runs onto.
  for (const std::int32_t nDirection : {2, 3}) {
    const POS sBelow = GetTouchingBubble(sPos, nDirection);
    CBubble* rBubble = GetBubbleInGridAtPos(sBelow);
    if (rBubble == nullptr || !rBubble->IsBubbleColoured() || rBubble->Colour() == colour) continue;
    // Out and back in, so that the colour counters follow.
    RemoveBubbleFromGrid(sBelow);
    rBubble->SetColour(colour);
    AddBubbletoGrid(rBubble, sBelow);
    if (Observer != nullptr) Observer->OnBubblePainted(sBelow, colour);
    rBubble->StartRoutine(rBubble->CoPainted(fDelay));
  }
}

std::int32_t CGridRules::SwapBubble(POS sPos) {
  (void)sPos;
  m_rBubblesList.clear();
  // The swap step moves no bubble, so what hangs now is what the fall of this landing keeps:
  // a mark never goes to a bubble that is about to fall.
  const SCells sHanging = HangingCells();
  // The lowest rows that hold such bubbles, taken whole, until more than ten are found.
  for (std::int32_t nRow = CConst::TOTAL_ARENA_ROWS - 1; nRow >= 0; --nRow) {
    SwapBubbleAddRowToList(nRow, sHanging);
    if (m_rBubblesList.size() > kSwapCandidates) break;
  }
  if (m_rBubblesList.empty()) return -1;
  return engine::GetPlayRandom().Range(0, static_cast<std::int32_t>(m_rBubblesList.size()));
}

void CGridRules::SwapBubbleAddRowToList(std::int32_t nRow, const SCells& sHanging) {
  for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
    const CBubble* rBubble = GetBubbleInGridAtPos(nColumn, nRow);
    if (rBubble != nullptr && rBubble->Type() == CBubble::COLOURED && sHanging.test(CellIndex({nColumn, nRow}))) {
      m_rBubblesList.push_back({nColumn, nRow});
    }
  }
}

}  // namespace Game
