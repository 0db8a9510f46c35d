// Building a level into the grid, row by row, while the camera follows.
#include "game/grid/grid.h"

#include <cstddef>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/anim/ju_alpha.h"
#include "game/anim/ju_rotate.h"
#include "game/anim/ju_scale.h"
#include "levels/level_format.h"
#include "levels/levels.h"

namespace Game {

// The layout reader lives below the game and names colours by its own enum; the loader
// converts them by value, so the two must keep the same numbers. Kinds share one enum.
static_assert(static_cast<int>(CLevelFormat::COLOUR::NO_COLOUR) == CColour::NO_COLOUR &&
              static_cast<int>(CLevelFormat::COLOUR::RED) == CColour::RED &&
              static_cast<int>(CLevelFormat::COLOUR::PINK) == CColour::PINK);

engine::Routine CGridRules::CoLoadLevel() {
  ResetBubbleColourCounters();
  SetShooterCounter(CLevels::Shooters());
  SetShooterTotal(CLevels::Shooters());

  // A copy: the generator may rewrite the table while the rows are still coming in.
  const std::string sGrid = CLevels::Data();
  const std::int32_t nSection = CLevels::CurrentLevel() / 10;
  // The shared reader applies the format's rules: run letters, 11 cells a row (a partial
  // last row allowed), "9" and unknown characters as empty cells, nothing past row 199.
  const CLevelFormat::SLayout sLayout = CLevelFormat::Read(sGrid, CLevels::SectionColourMap(nSection));

  std::size_t nCell = 0;
  for (std::int32_t nRow = 0; nRow < sLayout.nRows; ++nRow) {
    // All bubbles of a row appear in the same frame; the only waits are the scrolls.
    for (; nCell < sLayout.rCells.size() && sLayout.rCells[nCell].nRow == nRow; ++nCell) {
      const CLevelFormat::SCell& sCell = sLayout.rCells[nCell];
      CBubble* rBubble =
          CreateBubbleInGrid(sCell.type, static_cast<CColour::COLOUR>(sCell.colour), {sCell.nColumn, sCell.nRow});
      if (rBubble == nullptr) continue;
      // Spin in: grow from a tenth with a bounce, turn twice around and fade in.
      engine::SceneObject* rObject = &rBubble->Object();
      CJuScale::CreateComponent(rObject, 0.0f, 0.25f, 0.1f, 1.0f, engine::Ease::OutBounce);
      CJuRotate::CreateComponent(rObject, 0.0f, 0.25f, 0.0f, 720.0f);
      CJuAlpha::CreateComponent(rObject, 0.0f, 0.25f, 0.0f, 1.0f);
    }
    if (nRow >= sLayout.nCompleteRows) break;  // a partial last row: no scroll after it
    m_fLowestBubblePositionInGrid = static_cast<float>(-nRow) * CConst::BUBBLE_SPACE;
    // A scene without a play camera (a benchmark, say) skips the scroll.
    co_await ScrollToBottomBubble(m_fLowestBubblePositionInGrid);
  }
  co_return;
}

CBubble* CGridRules::CreateBubbleInGrid(CBubble::TYPE type, CColour::COLOUR colour, POS sPos) {
  const engine::Vec2 sArea = GridToArea(sPos);
  const engine::Vec3 sPosition(sArea.x, sArea.y, 0.0f);
  // Bubbles sit at the top of the scene: area positions are world positions.
  CBubble* rBubble = CBubble::SpawnBubble(type, nullptr, sPosition, colour);
  if (rBubble == nullptr) return nullptr;
  // A pooled instance keeps what play gave it: a coloured bubble that left the grid carrying
  // a swap mark would come back as a swap bubble, mark and all.
  rBubble->SetType(type);
  if (type == CBubble::COLOURED && rBubble->mask != nullptr) {
    rBubble->mask->SetActive(false);
    rBubble->mask = nullptr;
  }
  rBubble->Grid = this;
  AddBubbletoGrid(rBubble, sPos);
  return rBubble;
}

}  // namespace Game
