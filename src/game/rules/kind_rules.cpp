// The kinds' records and the rules they carry, each rule beside its kind's record.
#include "game/rules/kind_rules.h"

#include <array>
#include <cstddef>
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

// A swap or evil bubble leaves like the kind it resembles (coloured, stone). The kinds without
// colour drop a red gem; an electric bubble none.
constexpr std::array<R, K::TOTAL> kRules = {{
    {.type = K::COLOURED, .bJoinsGroup = true},
    {.type = K::STONE, .gem = R::RED},
    {.type = K::GLASS, .gem = R::RED},
    {.type = K::SWAP, .nPhase = 4, .fnTouched = &SwapTouched},
    {.type = K::MYSTERY, .bJoinsGroup = true, .nPhase = 2, .fnTouched = &MysteryTouched},
    {.type = K::EVIL, .bBreaksChain = true, .gem = R::RED},
    {.type = K::ELECTRIC, .gem = R::NO_GEM, .nPhase = 1, .fnTouched = &ElectricTouched},
    {.type = K::SPIKES, .gem = R::RED, .nPhase = 3, .fnTouched = &SpikesTouched},
    {.type = K::POISON, .bPopsBesideGroup = true, .gem = R::RED, .fnAfterMiss = &PoisonAfterMiss},
    {.type = K::DRIP, .bJoinsGroup = true, .fnPoppedWithGroup = &DripPopped},
}};

static_assert(
    [] {
      for (std::size_t n = 0; n < kRules.size(); ++n) {
        const R& s = kRules[n];
        if (static_cast<std::size_t>(s.type) != n) return false;
        // A same-colour group is made of coloured bubbles.
        if (s.bJoinsGroup && !K::KINDS[n].bColoured) return false;
        if ((s.nPhase != 0) != (s.fnTouched != nullptr)) return false;
        // Two kinds acting in one phase would act in an order nobody chose.
        for (std::size_t m = 0; m < n; ++m) {
          if (s.nPhase != 0 && kRules[m].nPhase == s.nPhase) return false;
        }
      }
      return true;
    }(),
    "every kind needs its rules, in the order of its number, each touch rule in a phase of its own");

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
