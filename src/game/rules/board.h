// The rules of a landing as plain values: a board of cells and counters, and one call that
// lands a shot on it and says what happened. Nothing here knows a scene, a routine or a
// picture, so a board copies in a few microseconds: the solver tries its candidates on copies,
// and the scene plays what an outcome lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/grid/const.h"
#include "levels/bubble_kinds.h"

namespace Game::Rules {

/// A colour as the grid numbers them (CColour::COLOUR): 0..8, or kNoColour.
using Colour = std::int32_t;
constexpr Colour kNoColour = -1;
/// The colour of the gem the kinds without a colour drop.
constexpr Colour kRed = 0;

constexpr std::int32_t kColumns = CConst::TOTAL_ARENA_COLUMNS;
constexpr std::int32_t kRows = CConst::TOTAL_ARENA_ROWS;

/// A cell: column 0..10 from the left, row 0..199 from the top.
struct SPos {
  std::int32_t nColumn = 0;
  std::int32_t nRow = 0;
  constexpr bool operator==(const SPos&) const = default;
};

/// One cell of the board.
struct SCell {
  /// Marks a cell can carry between landings.
  enum MARK : std::uint8_t {
    /// A mystery bubble whose reveal has started: it plays as coloured from the next landing on.
    REVEALING = 1,
  };
  /// The kind, or -1 for an empty cell.
  std::int8_t nKind = -1;
  /// The colour, kNoColour for the kinds without one.
  std::int8_t nColour = static_cast<std::int8_t>(kNoColour);
  std::uint8_t nMarks = 0;

  bool Empty() const { return nKind < 0; }
  CBubbleKinds::TYPE Kind() const { return static_cast<CBubbleKinds::TYPE>(nKind); }
};

/// What a landing did, one act at a time, in the order the rules act.
struct SAct {
  enum WHAT : std::int32_t {
    POP = 0,        // taken out, bursts after fDelay with nScore shown
    ELECTRIFY = 1,  // taken out by an electric row, bursts after fDelay
    FALL = 2,       // taken out, falls; drops a gem unless gem is kNoGem
    REVEAL = 3,     // the mystery bubble in sPos starts its reveal
    SWAP = 4,       // the swap bubble in sPos passed its mark to sTo
    POISON = 5,     // the poison in sPos turned the coloured bubble in sTo into poison
    PAINT = 6,      // a drip that burst after fDelay painted sPos in colour
  };
  WHAT what = POP;
  SPos sPos;
  SPos sTo;
  /// The kind in sPos when it acted (before a swap or a poisoning).
  CBubbleKinds::TYPE kind = CBubbleKinds::COLOURED;
  /// The bubble's colour; for PAINT the new colour.
  Colour colour = kNoColour;
  float fDelay = 0.0f;
  std::int32_t nScore = 0;
  /// FALL: the colour of the gem it drops (red for the kinds without colour), or kNoGem.
  Colour gem = kNoColour;
  /// POP: it popped with the shot's group, and its nScore is added to the score.
  bool bGroup = false;

  static constexpr Colour kNoGem = -2;
};

/// Everything one landing did.
struct SOutcome {
  std::vector<SAct> rActs;
  /// The same-colour group popped (three or more).
  bool bPopped = false;
  /// The chain after this landing: points per bubble (0..100) and length (0..10).
  std::int32_t nChainScore = 0;
  std::int32_t nChainLevel = 0;
  /// The chain's level label shows over the shot (a chain of two or more).
  bool bChainLabel = false;
  /// Points added to the score: the group's pops only.
  std::int32_t nScore = 0;
  /// Star points the group earned (group size times the chain level).
  std::int32_t nStarPoints = 0;
  /// The colours of the gems the falling bubbles drop, in the order they fall; what each is
  /// worth is the husk's that catches it.
  std::vector<Colour> rGems;
  /// No bubble is left: the level is won once its gems are caught.
  bool bCleared = false;
};

/// The board of one level: cells, counters and the play random stream the rules draw from.
class CBoard {
 public:
  std::array<SCell, static_cast<std::size_t>(kColumns) * kRows> m_rCells{};
  /// Coloured bubbles (the kinds with a colour) of each colour on the board.
  std::array<std::int32_t, CConst::TOTAL_BUBBLE_COLOURS> m_nColourCount{};
  /// Bubbles on the board.
  std::int32_t m_nBubbles = 0;
  /// The pop chain: points per bubble and length.
  std::int32_t m_nChainScore = 0;
  std::int32_t m_nChainLevel = 0;
  /// Shooters still to fire, and the star points gathered of the level's total.
  std::int32_t m_nShootersLeft = 0;
  std::int32_t m_nStars = 0;
  std::int32_t m_nStarsTotal = 0;
  /// The stream the swap and the poison draw from; the game hands the board its own.
  engine::Random m_sRandom;

  static constexpr std::size_t Index(SPos s) {
    return static_cast<std::size_t>(s.nRow) * kColumns + static_cast<std::size_t>(s.nColumn);
  }
  static constexpr bool InStorage(SPos s) {
    return s.nColumn >= 0 && s.nColumn < kColumns && s.nRow >= 0 && s.nRow < kRows;
  }
  /// The neighbour in direction n (0 up-right, clockwise to 5 up-left); no range test.
  static SPos Neighbour(SPos s, std::int32_t n);

  /// The cell; an empty one outside the storage.
  SCell At(SPos s) const { return InStorage(s) ? m_rCells[Index(s)] : SCell{}; }
  bool Occupied(SPos s) const { return !At(s).Empty(); }

  /// Puts a bubble in an empty cell and counts it.
  void Put(SPos s, CBubbleKinds::TYPE kind, Colour colour);
  /// Takes the bubble out of a cell and uncounts it; the cell as it was.
  SCell Take(SPos s);
  /// Gives the bubble in s another colour, keeping the counters true.
  void Paint(SPos s, Colour colour);
  /// Gives the bubble in s another kind of the same colour, keeping the counters true.
  void SetKind(SPos s, CBubbleKinds::TYPE kind);
  /// The lowest row holding a bubble, -1 for an empty board.
  std::int32_t LowestRow() const;
};

/// Lands a shot of that colour in the empty cell sPos and runs every rule the landing sets
/// off; the board is left as the next shot finds it.
SOutcome Land(CBoard& rBoard, SPos sPos, Colour colour);

/// The cells whose bubbles are linked to row 0, one flag per CBoard::Index.
std::vector<bool> HangingCells(const CBoard& rBoard);

/// Everything no longer linked to row 0 falls, as at the end of a landing.
SOutcome DropLoose(CBoard& rBoard);

/// A board from rows of tokens ("c0 .. t- m3", as the grid's text writes them).
/// Returns false and leaves the rest for a token naming no kind.
bool PutRows(CBoard& rBoard, const std::vector<std::string>& rRows);
/// Rows 0 to the lowest occupied one, in the grid text's tokens.
std::vector<std::string> RowTexts(const CBoard& rBoard);
/// An act as the lab writes it: "pop 2,0 0.050 10", "fall 0,2", "swap 2,0>5,3", "paint 4,2 1".
std::string ActText(const SAct& sAct);

}  // namespace Game::Rules
