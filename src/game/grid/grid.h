// The grid of one level: its storage and geometry, loading, rules and the landing of a shot.
// The class is declared here once; its operations live in grid_*.cpp:
//   grid.cpp          storage, geometry, neighbours, colour counters, shooter counters
//   grid_load.cpp     building a level into the grid
//   grid_land.cpp     the landing of a shot as the scene plays what the rules decide
//   grid_shot.cpp     the cell a landed shot settles into
//   grid_counters.cpp star counters
//   grid_board.cpp    the grid as a board of plain cells
// The level as a whole (scene start, introduction, reload, win and loss) is the play layer's
// CGrid, built on this class (game/play/grid_play.h).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/grid/const.h"
#include "game/pieces/bubble.h"
#include "game/pieces/colour.h"
#include "game/rules/board.h"

namespace engine::physics {
class Collider;
}

namespace Game {

class CShooter;
class CHusk;
class CGridObserver;

/// The 11 x 200 cells of a level and everything that acts on them.
///
/// Geometry: cell (0, 0) is centred at world (-4, 0); columns are 0.8 apart, rows
/// BUBBLE_SPACE apart downwards, and odd rows are shifted right by half a bubble. All of it is
/// computed in 32-bit floats, as the cell boundaries depend on it.
///
/// What the rules show on the play screen (score, gauge, shots left, the camera following the
/// grid) goes through the virtual Show and Scroll calls below, which the play layer's CGrid
/// fills in; alone, the rules show nothing.
class CGridRules : public engine::Component {
 public:
  /// A cell: column 0..10 from the left, row 0..199 from the top.
  struct POS {
    std::int32_t nColumn = 0;
    std::int32_t nRow = 0;
    constexpr bool operator==(const POS&) const = default;
  };

  /// Told what the rules do, for tools and tests (null: nobody listens); never changes them.
  CGridObserver* Observer = nullptr;

  // --- Storage and rule state ------------------------------------------------------------
  /// Column offsets of the six neighbours: entries 0..5 for even rows, 6..11 for odd rows.
  static constexpr std::array<std::int32_t, 12> nOffsetX = {0, 1, 0, -1, -1, -1, 1, 1, 1, 0, -1, 0};
  /// Row offsets of the six neighbours, clockwise from up-right.
  static constexpr std::array<std::int32_t, 6> nOffsetY = {-1, 0, 1, 1, 0, -1};

  /// The cells, indexed [column][row]; null is an empty cell.
  std::array<std::array<CBubble*, CConst::TOTAL_ARENA_ROWS>, CConst::TOTAL_ARENA_COLUMNS> m_rGrid{};
  /// Coloured bubbles (COLOURED, SWAP, MYSTERY) of each colour now in the grid.
  std::array<std::int32_t, CConst::TOTAL_BUBBLE_COLOURS> m_nGridColourCount{};
  /// The y the camera scrolls to: the lowest loaded row, then the lowest attached bubble.
  float m_fLowestBubblePositionInGrid = 0.0f;
  /// What m_fLowestBubblePositionInGrid is reset to before each attachment search.
  float m_fLowestBubblePositionAbsolute = 0.0f;
  /// Number of bubbles in the grid (a count despite its prefix); 0 is an empty grid.
  std::int32_t m_bBubblesInGrid = 0;
  /// Points per bubble of the current pop chain: 0, 10, ..., 100.
  std::int32_t m_nBubblePopScore = 0;
  /// Length of the current pop chain: 0..10.
  std::int32_t m_nBubblePopLevel = 0;
  /// Gems still falling; a level ends only once it is back to 0.
  std::int32_t m_nActiveGemCounter = 0;

  // --- Geometry and storage (grid.cpp) ---------------------------------------------------
  /// The world point of a cell's centre.
  static engine::Vec2 GridToArea(POS sPos);
  /// The cell a world point falls in; not limited to the storage (row -1, column 11 ...).
  static POS AreaToGrid(engine::Vec2 sPos);
  /// The cell a world point falls in.
  static POS AreaToGrid(float fX, float fY);
  /// The neighbour of a cell in direction nPos (0 up-right, clockwise to 5 up-left); no
  /// range test.
  static POS GetTouchingBubble(POS sPos, std::int32_t nPos);
  /// The bubble in a cell, or null for an empty cell or one outside the storage.
  CBubble* GetBubbleInGridAtPos(POS sPos) const;
  /// The bubble in a cell, or null for an empty cell or one outside the storage.
  CBubble* GetBubbleInGridAtPos(std::int32_t nColumn, std::int32_t nRow) const;
  /// Stores a bubble in an empty cell and counts it.
  void AddBubbletoGrid(CBubble* rBubble, POS sPos);
  /// Takes the bubble out of a cell and uncounts it; null (and no change) for an empty cell.
  /// What happens to the bubble afterwards is the caller's choice.
  CBubble* RemoveBubbleFromGrid(POS sPos);
  /// Sets every colour counter to 0.
  void ResetBubbleColourCounters();
  /// Whether any coloured bubble of that colour is in the grid.
  bool IsBubbleColourStillInGrid(std::int32_t nColour) const;
  /// A colour drawn with equal chance from those present; NO_COLOUR when none is.
  CColour::COLOUR GetRandomBubbleColourFromBubblesLeftInGrid() const;
  /// The next lower present colour, wrapping from the lowest to the highest; NO_COLOUR
  /// when none is present. A colour that is not present answers the present colour below
  /// it (wrapping) as if it were.
  CColour::COLOUR GetNextBubbleColourFromBubblesLeftInGrid(CColour::COLOUR rColour) const;

  // --- Level loading (grid_load.cpp) -----------------------------------------------------
  /// Builds the current level's layout into the grid row by row; after each complete row
  /// the camera scrolls down to it. Sets both shooter counters.
  engine::Routine CoLoadLevel();
  /// Makes a bubble of that type (and colour, for the coloured kinds) in an empty cell and
  /// adds it to the grid. Null when the registry has no template for the type.
  CBubble* CreateBubbleInGrid(CBubble::TYPE type, CColour::COLOUR colour, POS sPos);

  // --- Landing (grid_land.cpp) -----------------------------------------------------------
  /// A landed shot of that colour becomes a coloured bubble in the empty cell sPos; then the
  /// board's rules decide, all at once, what pops, is swept, revealed, swapped, painted, falls
  /// and is poisoned, and the scene plays it (PlayOutcome), the camera target reset first.
  void LandBubble(POS sPos, CColour::COLOUR colour);
  /// Everything no longer hanging from row 0 falls, pushed away from sVector; the camera
  /// target is lowered to what is left.
  void DoBubbleFall(engine::Vec2 sVector);
  /// Plays what the rules decided: each act starts its bubble's routine (pop, electrify, fall,
  /// reveal, paint, poisoned) with the act's delay, in the order listed, with the chain's label
  /// and star points as its group starts to pop. Falls are pushed away from sFrom. The camera
  /// target (reset first if bResetTarget) comes down to the lowest bubble left once the loose
  /// ones have gone. Decides nothing itself.
  void PlayOutcome(const Rules::SOutcome& sOutcome, engine::Vec2 sFrom, bool bResetTarget);
  /// Lowers m_fLowestBubblePositionInGrid to the lowest bubble in the grid, where it is now.
  void LowerTarget();
  engine::Routine CoBubbleLevel(CBubble* rBubble, float fDelay, std::int32_t nLevel);

  // --- Shot landing (grid_shot.cpp) ------------------------------------------------------
  /// Whether a cell lies on the play field: inside the storage, and not the column 10 of an
  /// odd row, which would stick out past the right wall.
  static bool IsCellOnField(POS sPos);
  /// The empty cell a shot settles into, its centre at sCentre when it was handed over.
  /// A shot that passed the top edge takes the nearest empty cell of row 0; one that touched
  /// rTouched, a bubble of the grid, the empty cell next to it whose centre is nearest
  /// sCentre. Either way it never settles where it would hang from nothing: failing those
  /// (a bubble that had already left the grid), the nearest empty cell of row 0 or next to a
  /// grid bubble. sLastVacant, the last empty cell the centre crossed, wins a tie, and is the
  /// answer only when no cell qualifies at all.
  POS SettleCell(engine::Vec2 sCentre, bool bPassedTop, const CBubble* rTouched, POS sLastVacant) const;
  /// Turns a landed shooter into a grid bubble in its SettleCell and runs the rules: the
  /// first step of CoShooterHitBubble. coll is the contact that stopped the shot (its other
  /// object the bubble touched), or null for a shot that passed the top edge.
  void LandShooter(CShooter* rShooter, const engine::Collision* coll);
  /// The resolution of a landed shot, started by the shot itself. Here only LandShooter; the
  /// play layer's CGrid goes on to reload and to decide the level. coll is read at once.
  virtual engine::Routine CoShooterHitBubble(CShooter* rShooter, const engine::Collision* coll);

  // --- The grid as a board (grid_board.cpp) ----------------------------------------------
  /// The cells, the chain and the level's counters as a plain board, with the play random
  /// stream as it stands: what the solver copies and what the landing rules act on.
  Rules::CBoard Board() const;

  // --- Gems and star points (grid_counters.cpp) ------------------------------------------
  /// Scores a gem caught by a husk; rHusk is not used.
  engine::Routine CoGemHitHusk(CHusk* rHusk, engine::physics::Collider* coll, std::int32_t nValue);

  /// Adds nCount star points one at a time, 0.1 seconds apart.
  engine::Routine CoUpdateStarCounter(std::int32_t nCount);
  /// Star points earned but still on their way to the gauge.
  std::int32_t StarPointsPending() const { return m_nStarsPending; }
  /// The gauge's fill for n star points of this level: their share of StarsTotal, 0..1. A
  /// level without a total (past the designed ones) is filled by any star point.
  float StarRatio(std::int32_t n) const;

  // --- Level counters --------------------------------------------------------------------
  /// Shooters not yet handed to the squirrel.
  std::int32_t ShooterCounter() const { return m_nShooterCounter; }
  /// Stores the count of shooters still to hand out.
  void SetShooterCounter(std::int32_t n);
  /// Shooters not yet fired, including the loaded and the held one.
  std::int32_t ShooterTotal() const { return m_nShooterTotal; }
  /// Stores the count of shooters still to fire and shows it on the shots-left display.
  void SetShooterTotal(std::int32_t n);
  /// Star points gathered in this level.
  std::int32_t StarsCounter() const { return m_nStarsCounter; }
  /// Stores the star points and sets the gauge to their share of StarsTotal.
  void SetStarsCounter(std::int32_t n);
  /// Star points that fill the gauge.
  std::int32_t StarsTotal() const { return m_nStarsTotal; }
  /// Stores the star total (the gauge is not redrawn).
  void SetStarsTotal(std::int32_t n);

 protected:
  // --- What the play screen shows of the rules (nothing here) ----------------------------
  /// The shots-left display shows n.
  virtual void ShowShooterTotal(std::int32_t n) { (void)n; }
  /// The star gauge shows a fill of fRatio, 0..1.
  virtual void ShowStarRatio(float fRatio) { (void)fRatio; }
  /// The score grows by nPoints.
  virtual void AddScore(std::int32_t nPoints) { (void)nPoints; }
  /// Starts the camera's scroll down to the lowest bubble at world y fY; an empty handle when
  /// nothing scrolls.
  virtual engine::RoutineHandle ScrollToBottomBubble(float fY) {
    (void)fY;
    return {};
  }

  std::int32_t m_nStarsCounter = 0;
  std::int32_t m_nStarsTotal = 0;

 private:
  std::int32_t m_nShooterCounter = 0;
  std::int32_t m_nShooterTotal = 0;
  // Points of the running CoUpdateStarCounter routines not yet added.
  std::int32_t m_nStarsPending = 0;
};

}  // namespace Game
