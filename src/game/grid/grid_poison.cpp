// The two kinds that make a shot matter beyond its own group: an evil bubble breaks the pop
// chain when it leaves, and poison grows by a bubble after every shot that pops nothing.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "game/grid/grid.h"
#include "game/grid/grid_observer.h"
#include "game/pieces/bubble_behaviour.h"

namespace Game {

void CGridRules::AddPoisonTouchingGroup() {
  // The group's search marked its bubbles with this frame's number; a poison bubble taken
  // here gets the same mark, so two members of the group do not add it twice.
  const std::int32_t nVisited = engine::GetTime().FrameCount();
  const std::size_t nGroup = m_rBubblesList.size();
  for (std::size_t n = 0; n < nGroup; ++n) {
    const POS sAt = m_rBubblesList[n];
    for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
      const POS sNext = GetTouchingBubble(sAt, nDirection);
      CBubble* rBubble = GetBubbleInGridAtPos(sNext);
      if (rBubble == nullptr || rBubble->Type() != CBubble::POISON || rBubble->m_nFrameCount == nVisited) continue;
      rBubble->m_nFrameCount = nVisited;
      m_rBubblesList.push_back(sNext);
    }
  }
}

void CGridRules::BreakChainIfEvil(const CBubble& rBubble) {
  if (rBubble.Type() != CBubble::EVIL) return;
  m_nBubblePopScore = 0;
  m_nBubblePopLevel = 0;
}

void CGridRules::DoBubblePoison() {
  // Every coloured bubble below row 0 that touches poison, once each, with the poison that
  // touches it first in reading order.
  std::vector<std::pair<POS, POS>> sSpreads;
  SCells sTaken;
  for (std::int32_t nRow = 0; nRow < CConst::TOTAL_ARENA_ROWS; ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
      const CBubble* rPoison = m_rGrid[static_cast<std::size_t>(nColumn)][static_cast<std::size_t>(nRow)];
      if (rPoison == nullptr || rPoison->Type() != CBubble::POISON) continue;
      for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
        const POS sNext = GetTouchingBubble({nColumn, nRow}, nDirection);
        const CBubble* rBubble = GetBubbleInGridAtPos(sNext);
        // Row 0 stays coloured, so whatever still hangs hangs from a colour the shooter can take.
        if (rBubble == nullptr || rBubble->Type() != CBubble::COLOURED || sNext.nRow == 0) continue;
        if (sTaken.test(CellIndex(sNext))) continue;
        sTaken.set(CellIndex(sNext));
        sSpreads.push_back({{nColumn, nRow}, sNext});
      }
    }
  }
  if (sSpreads.empty()) return;
  // One bubble a shot: the poison grows steadily, never doubling at every miss.
  const auto& [sFrom, sTo] =
      sSpreads[static_cast<std::size_t>(engine::GetPlayRandom().Range(0, static_cast<std::int32_t>(sSpreads.size())))];
  CBubble* rTaken = RemoveBubbleFromGrid(sTo);
  if (Observer != nullptr) Observer->OnPoisonSpread(sFrom, sTo);
  rTaken->StartRoutine(CBubbleBehaviour::CoPoisoned(rTaken));
  CreateBubbleInGrid(CBubble::POISON, CColour::NO_COLOUR, sTo);
}

}  // namespace Game
