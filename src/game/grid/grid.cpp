// Storage, geometry, neighbours and counters of the grid.
#include "game/grid/grid.h"

#include <climits>
#include <cmath>

#include "engine/engine.h"

namespace Game {
namespace {

constexpr float kHalfSpace = CConst::BUBBLE_SPACE / 2.0f;  // bit for bit half of the pitch

// Truncation towards zero of a value that may lie outside the int range (a point far
// off the field); such values answer INT_MIN as the hardware conversion does, instead of
// being undefined.
std::int32_t Truncate(double d) {
  if (!(d > static_cast<double>(INT_MIN) - 1.0 && d < static_cast<double>(INT_MAX) + 1.0)) return INT_MIN;
  return static_cast<std::int32_t>(d);
}

// A shot loaded while no colour was left carries none: it is stored, but counts for no colour.
bool IsColour(CColour::COLOUR colour) { return colour >= 0 && colour < CConst::TOTAL_BUBBLE_COLOURS; }

bool InStorage(std::int32_t nColumn, std::int32_t nRow) {
  return static_cast<std::uint32_t>(nColumn) <= 10u && static_cast<std::uint32_t>(nRow) <= 199u;
}

}  // namespace

engine::Vec2 CGridRules::GridToArea(POS sPos) {
  // The order of the float operations is part of the result (see the cell boundaries).
  const float fX = static_cast<float>(10 - sPos.nRow % 2) * -CConst::BUBBLE_RADIUS +
                   static_cast<float>(sPos.nColumn) * CConst::BUBBLE_DIAMETER;
  const float fY = static_cast<float>(-sPos.nRow) * CConst::BUBBLE_SPACE;
  return {fX, fY};
}

CGridRules::POS CGridRules::AreaToGrid(engine::Vec2 sPos) { return AreaToGrid(sPos.x, sPos.y); }

CGridRules::POS CGridRules::AreaToGrid(float fX, float fY) {
  const float fT = (fY - kHalfSpace) / -CConst::BUBBLE_SPACE;
  POS sCell;
  // Truncation towards zero: row 0 also takes positions up to 1.5 pitches above the top.
  sCell.nRow = Truncate(static_cast<double>(fT));
  const float fShifted = fX - CConst::BUBBLE_RADIUS * static_cast<float>(sCell.nRow & 1);
  const float fU = fShifted >= 0.0f ? (fShifted + CConst::BUBBLE_RADIUS) / CConst::BUBBLE_DIAMETER
                                    : (fShifted - CConst::BUBBLE_RADIUS) / CConst::BUBBLE_DIAMETER;
  const std::int32_t nColumn = Truncate(static_cast<double>(fU));
  sCell.nColumn = nColumn == INT_MIN ? INT_MIN : nColumn + 5;
  return sCell;
}

CGridRules::POS CGridRules::GetTouchingBubble(POS sPos, std::int32_t nPos) {
  const bool bOdd = (sPos.nRow & 1) != 0;
  const std::int32_t nColumnOffset = nOffsetX[static_cast<std::size_t>(bOdd ? nPos + 6 : nPos)];
  return {sPos.nColumn + nColumnOffset, sPos.nRow + nOffsetY[static_cast<std::size_t>(nPos)]};
}

CBubble* CGridRules::GetBubbleInGridAtPos(POS sPos) const { return GetBubbleInGridAtPos(sPos.nColumn, sPos.nRow); }

CBubble* CGridRules::GetBubbleInGridAtPos(std::int32_t nColumn, std::int32_t nRow) const {
  if (!InStorage(nColumn, nRow)) return nullptr;
  return m_rGrid[static_cast<std::size_t>(nColumn)][static_cast<std::size_t>(nRow)];
}

void CGridRules::AddBubbletoGrid(CBubble* rBubble, POS sPos) {
  // Callers only add into cells of the storage; a cell outside would not be reachable.
  if (rBubble == nullptr || !InStorage(sPos.nColumn, sPos.nRow)) return;
  m_rGrid[static_cast<std::size_t>(sPos.nColumn)][static_cast<std::size_t>(sPos.nRow)] = rBubble;
  m_bBubblesInGrid += 1;
  if (rBubble->IsBubbleColoured() && IsColour(rBubble->Colour())) {
    m_nGridColourCount[static_cast<std::size_t>(rBubble->Colour())] += 1;
  }
}

CBubble* CGridRules::RemoveBubbleFromGrid(POS sPos) {
  if (!InStorage(sPos.nColumn, sPos.nRow)) return nullptr;
  CBubble*& rCell = m_rGrid[static_cast<std::size_t>(sPos.nColumn)][static_cast<std::size_t>(sPos.nRow)];
  CBubble* rBubble = rCell;
  if (rBubble == nullptr) return nullptr;
  rCell = nullptr;
  m_bBubblesInGrid -= 1;
  // Types only change between coloured kinds while in the grid, so this matches the add.
  if (rBubble->IsBubbleColoured() && IsColour(rBubble->Colour())) {
    m_nGridColourCount[static_cast<std::size_t>(rBubble->Colour())] -= 1;
  }
  return rBubble;
}

void CGridRules::ResetBubbleColourCounters() { m_nGridColourCount.fill(0); }

bool CGridRules::IsBubbleColourStillInGrid(std::int32_t nColour) const {
  if (nColour < 0 || nColour >= CConst::TOTAL_BUBBLE_COLOURS) return false;
  return m_nGridColourCount[static_cast<std::size_t>(nColour)] != 0;
}

CColour::COLOUR CGridRules::GetRandomBubbleColourFromBubblesLeftInGrid() const {
  std::array<CColour::COLOUR, CConst::TOTAL_BUBBLE_COLOURS> sPresent{};
  std::int32_t nPresent = 0;
  for (std::int32_t n = 0; n < CConst::TOTAL_BUBBLE_COLOURS; ++n) {
    if (IsBubbleColourStillInGrid(n)) sPresent[static_cast<std::size_t>(nPresent++)] = static_cast<CColour::COLOUR>(n);
  }
  if (nPresent == 0) return CColour::NO_COLOUR;
  return sPresent[static_cast<std::size_t>(engine::GetPlayRandom().Range(0, nPresent))];
}

CColour::COLOUR CGridRules::GetNextBubbleColourFromBubblesLeftInGrid(CColour::COLOUR rColour) const {
  std::array<CColour::COLOUR, CConst::TOTAL_BUBBLE_COLOURS> sPresent{};
  std::int32_t nPresent = 0;
  for (std::int32_t n = 0; n < CConst::TOTAL_BUBBLE_COLOURS; ++n) {
    if (IsBubbleColourStillInGrid(n)) sPresent[static_cast<std::size_t>(nPresent++)] = static_cast<CColour::COLOUR>(n);
  }
  if (nPresent == 0) return CColour::NO_COLOUR;
  const auto fnAt = [&](std::int32_t j) { return sPresent[static_cast<std::size_t>(j)]; };
  for (std::int32_t j = nPresent - 1; j >= 0; --j) {
    if (fnAt(j) == rColour) return j > 0 ? fnAt(j - 1) : fnAt(nPresent - 1);
  }
  // A colour that is not present (it has just left the grid, say) answers the next lower
  // present colour, wrapping to the highest, instead of indexing outside the list.
  for (std::int32_t j = nPresent - 1; j >= 0; --j) {
    if (fnAt(j) < rColour) return fnAt(j);
  }
  return fnAt(nPresent - 1);
}

void CGridRules::SetShooterCounter(std::int32_t n) { m_nShooterCounter = n; }

void CGridRules::SetShooterTotal(std::int32_t n) {
  m_nShooterTotal = n;
  ShowShooterTotal(n);
}

}  // namespace Game
