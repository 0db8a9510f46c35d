// The kinds' rule functions, each beside the record that names it for its kind.
#include "game/rules/kind_rules.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

namespace Game::Rules {
namespace {

using K = CBubbleKinds;

constexpr float kElectricStep = 0.075f;
// The swap search gathers rows from the bottom until it holds more than this many cells.
constexpr std::size_t kSwapCandidates = 10;

// Electric: the whole row of the electric bubble goes, swept left and right from it. Any other
// electric bubble in the row is electrified, not swept again, so rows do not chain.
bool ElectricTouched(CLanding& rLanding, SPos sShot, SPos sElectric) {
  (void)sShot;
  rLanding.Leave(sElectric, SAct::POP, 0.0f, 0);
  // The electric bubble's own column still takes its delay on both sweeps.
  float fDelay = kElectricStep;
  for (std::int32_t n = sElectric.nColumn; n >= 0; --n) {
    if (rLanding.board.Occupied({n, sElectric.nRow})) rLanding.Leave({n, sElectric.nRow}, SAct::ELECTRIFY, fDelay, 0);
    fDelay += kElectricStep;
  }
  fDelay = 0.0f;
  for (std::int32_t n = sElectric.nColumn; n < kColumns; ++n) {
    if (rLanding.board.Occupied({n, sElectric.nRow})) rLanding.Leave({n, sElectric.nRow}, SAct::ELECTRIFY, fDelay, 0);
    fDelay += kElectricStep;
  }
  return true;
}

// Mystery: its reveal starts; it keeps its cell and colour, and plays as coloured once the
// reveal is over, from the next landing on.
bool MysteryTouched(CLanding& rLanding, SPos sShot, SPos sMystery) {
  (void)sShot;
  rLanding.board.m_rCells[CBoard::Index(sMystery)].nMarks |= SCell::REVEALING;
  rLanding.Note(SAct::REVEAL, sMystery, sMystery, rLanding.board.At(sMystery).nColour);
  return true;
}

// Spikes: a shot still in its cell (its group did not pop, no row took it) bursts, once. The
// burst shows 10 but is not added to the score, and the chain is left alone.
bool SpikesTouched(CLanding& rLanding, SPos sShot, SPos sSpikes) {
  (void)sSpikes;
  if (rLanding.board.Occupied(sShot)) rLanding.Leave(sShot, SAct::POP, 0.0f, 10);
  return false;
}

// Swap: the mark goes to a coloured bubble drawn from the lowest rows of those that stay
// hanging after this landing, so never to one about to fall. Colours stay where they are.
bool SwapTouched(CLanding& rLanding, SPos sShot, SPos sSwap) {
  (void)sShot;
  CBoard& rBoard = rLanding.board;
  // The swap step moves no bubble, so what hangs now is what the fall of this landing keeps.
  const std::vector<SPos> rTargets = SwapTargets(rBoard);
  // No coloured bubble anywhere: it keeps its mark.
  if (rTargets.empty()) return true;
  const SPos sTarget =
      rTargets[static_cast<std::size_t>(rBoard.m_sRandom.Range(0, static_cast<std::int32_t>(rTargets.size())))];
  rLanding.Note(SAct::SWAP, sSwap, sTarget, rBoard.At(sSwap).nColour);
  rBoard.SetKind(sTarget, K::SWAP);
  rBoard.SetKind(sSwap, K::COLOURED);
  return true;
}

// Drip: once its group has left, it paints its two lower neighbours that carry a colour
// (down-right, then down-left). Painting pops nothing by itself; a drip that falls or is
// electrified paints nothing (a row sweep takes the whole row, so what hangs below falls).
void DripPopped(CLanding& rLanding, SPos sPos, SCell sCell, float fDelay) {
  for (const std::int32_t nDirection : {2, 3}) {
    const SPos sBelow = CBoard::Neighbour(sPos, nDirection);
    const SCell sThere = rLanding.board.At(sBelow);
    if (sThere.Empty() || !K::Of(sThere.Kind()).bColoured || sThere.nColour == sCell.nColour) continue;
    rLanding.board.Paint(sBelow, sCell.nColour);
    rLanding.Note(SAct::PAINT, sBelow, sBelow, sCell.nColour, fDelay);
  }
}

// Poison: after a shot whose group did not pop, one coloured bubble below row 0 that touches
// poison turns into poison: one a shot, so it grows steadily, never doubling at every miss.
// Row 0 keeps its colours, so whatever hangs hangs from a colour the shooter can take; and the
// last bubble with a colour is never taken, or the squirrel would have no colour to load.
void PoisonAfterMiss(CLanding& rLanding) {
  CBoard& rBoard = rLanding.board;
  std::int32_t nColoured = 0;
  for (const std::int32_t n : rBoard.m_nColourCount) nColoured += n;
  if (nColoured <= 1) return;
  // Every such bubble once, with the poison that touches it first in reading order.
  std::vector<std::pair<SPos, SPos>> rSpreads;
  std::vector<bool> rTaken(rBoard.m_rCells.size());
  const std::int32_t nLowest = rBoard.LowestRow();
  for (std::int32_t nRow = 0; nRow <= nLowest; ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < kColumns; ++nColumn) {
      if (rBoard.At({nColumn, nRow}).nKind != K::POISON) continue;
      for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
        const SPos sNext = CBoard::Neighbour({nColumn, nRow}, nDirection);
        if (rBoard.At(sNext).nKind != K::COLOURED || sNext.nRow == 0 || rTaken[CBoard::Index(sNext)]) continue;
        rTaken[CBoard::Index(sNext)] = true;
        rSpreads.push_back({{nColumn, nRow}, sNext});
      }
    }
  }
  if (rSpreads.empty()) return;
  const auto& [sFrom, sTo] =
      rSpreads[static_cast<std::size_t>(rBoard.m_sRandom.Range(0, static_cast<std::int32_t>(rSpreads.size())))];
  rLanding.Note(SAct::POISON, sFrom, sTo, rBoard.At(sTo).nColour);
  rBoard.Take(sTo);
  rBoard.Put(sTo, K::POISON, kNoColour);
}

using R = SKindRule;

// Only the kinds that act: the others take the empty record.
constexpr R kActing[] = {
    {.type = K::SWAP, .nPhase = 4, .fnTouched = &SwapTouched},
    {.type = K::MYSTERY, .nPhase = 2, .fnTouched = &MysteryTouched},
    {.type = K::ELECTRIC, .nPhase = 1, .fnTouched = &ElectricTouched},
    {.type = K::SPIKES, .nPhase = 3, .fnTouched = &SpikesTouched},
    {.type = K::POISON, .fnAfterMiss = &PoisonAfterMiss},
    {.type = K::DRIP, .fnPoppedWithGroup = &DripPopped},
};

constexpr std::array<R, K::TOTAL> kRules = [] {
  std::array<R, K::TOTAL> rRules{};
  for (std::size_t n = 0; n < rRules.size(); ++n) rRules[n].type = static_cast<K::TYPE>(n);
  for (const R& s : kActing) rRules[static_cast<std::size_t>(s.type)] = s;
  return rRules;
}();

static_assert(
    [] {
      for (std::size_t n = 0; n < std::size(kActing); ++n) {
        const R& s = kActing[n];
        if ((s.nPhase != 0) != (s.fnTouched != nullptr)) return false;
        for (std::size_t m = 0; m < n; ++m) {
          if (kActing[m].type == s.type) return false;
          // Two kinds acting in one phase would act in an order nobody chose.
          if (s.nPhase != 0 && kActing[m].nPhase == s.nPhase) return false;
        }
      }
      return true;
    }(),
    "every kind needs one record of rules at most, each touch rule in a phase of its own");

}  // namespace

std::vector<SPos> SwapTargets(const CBoard& rBoard) {
  const std::vector<bool> rHanging = HangingCells(rBoard);
  std::vector<SPos> rTargets;
  for (std::int32_t nRow = rBoard.LowestRow(); nRow >= 0; --nRow) {
    for (std::int32_t nColumn = 0; nColumn < kColumns; ++nColumn) {
      const SPos s{nColumn, nRow};
      if (rBoard.At(s).nKind == K::COLOURED && rHanging[CBoard::Index(s)]) rTargets.push_back(s);
    }
    if (rTargets.size() > kSwapCandidates) break;
  }
  return rTargets;
}

const SKindRule& RuleOf(CBubbleKinds::TYPE type) { return kRules[static_cast<std::size_t>(type)]; }

std::int32_t LastPhase() {
  std::int32_t nLast = 0;
  for (const R& s : kRules) nLast = s.nPhase > nLast ? s.nPhase : nLast;
  return nLast;
}

}  // namespace Game::Rules
