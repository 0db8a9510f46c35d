// The landing of a shot: what the grid does, all at once, when a shot settles into a cell.
#include "game/grid/grid.h"

namespace Game {

void CGridRules::LandBubble(POS sPos, CColour::COLOUR colour) {
  const engine::Vec2 sArea = GridToArea(sPos);
  CreateBubbleInGrid(CBubble::COLOURED, colour, sPos);
  DoBubblePop(sPos);
  // A group that popped raised the chain; one that did not broke it.
  const bool bPopped = m_nBubblePopLevel != 0;
  // The neighbours act whether or not the group popped; spikes only on a shot still there.
  DoBubbleElectric(sPos);
  DoBubbleMystery(sPos);
  DoBubbleSpiked(sPos);
  DoBubbleSwap(sPos);
  // The fall comes last, so whatever the pop, a row sweep or a spike burst cut loose falls
  // together; its attachment search lowers the camera target from its reset value.
  m_fLowestBubblePositionInGrid = m_fLowestBubblePositionAbsolute;
  DoBubbleFall(sArea);
  // The poison spreads among what is left hanging, so a bubble that just fell is never taken.
  if (!bPopped) DoBubblePoison();
}

}  // namespace Game
