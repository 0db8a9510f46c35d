// The text format of a level layout and its reader, shared by level loading and the level tools.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "levels/bubble_kinds.h"

namespace Game {

/// Bubble kinds and colours a layout names, and the reader that turns a layout into cells.
///
/// A layout is read character by character from column 0 of row 0; every row holds 11 cells:
///   " "            nothing
///   "c" "w" "m" "d"   the letter of a coloured kind (COLOURED, SWAP, MYSTERY, DRIP): later digits make
///                  bubbles of that kind (until the next such letter)
///   "0" to "8"     a bubble of the current kind in the colour the colour map gives that digit
///   "t" "g" "k" "e" "v" "p"   the letter of a kind without colour (STONE, GLASS, SPIKES,
///                  ELECTRIC, EVIL, POISON): one bubble of it
///   anything else  an empty cell ("." in the level files; "9" is empty too, which they refuse)
/// The letters are those of the kind table (levels/bubble_kinds.h).
/// Rows past the grid's 200 are ignored. Column 10 of an odd row is counted but always empty:
/// it lies outside the field.
class CLevelFormat {
 public:
  /// Bubble kinds: the one numbering of the kind table.
  using TYPE = CBubbleKinds::TYPE;

  /// Bubble colours, with the values of the colour model; NO_COLOUR for the kinds without one.
  enum class COLOUR : std::int32_t {
    NO_COLOUR = -1,
    RED = 0,
    MAGENTA = 1,
    ORANGE = 2,
    BROWN = 3,
    TURQUOISE = 4,
    YELLOW = 5,
    CYAN = 6,
    GREEN = 7,
    PINK = 8,
  };

  static constexpr std::int32_t TOTAL_COLUMNS = 11;
  static constexpr std::int32_t TOTAL_ROWS = 200;
  static constexpr std::int32_t TOTAL_COLOURS = 9;

  /// One bubble of a layout.
  struct SCell {
    std::int32_t nColumn = 0;
    std::int32_t nRow = 0;
    TYPE type = TYPE::COLOURED;
    COLOUR colour = COLOUR::NO_COLOUR;

    bool operator==(const SCell&) const = default;
  };

  /// A whole layout: its bubbles in reading order and its rows.
  struct SLayout {
    std::vector<SCell> rCells;
    /// Rows the layout reaches, the last one possibly incomplete.
    std::int32_t nRows = 0;
    /// Rows whose 11 cells were all read (loading scrolls the camera after each of them).
    std::int32_t nCompleteRows = 0;
  };

  /// Reads szLayout; rColourMap gives the colour of each digit 0..8 (a section's colour map).
  static SLayout Read(std::string_view szLayout, std::span<const std::int32_t, TOTAL_COLOURS> rColourMap);

  /// True for the kinds that carry a colour (COLOURED, SWAP, MYSTERY).
  static constexpr bool IsColoured(TYPE type) { return CBubbleKinds::Of(type).bColoured; }
  /// Whether sLayout holds a bubble of a coloured kind: the crossbow is loaded only with the
  /// colours in the grid, so a layout without one can never be played.
  static bool HoldsColour(const SLayout& sLayout);

  CLevelFormat() = delete;
};

}  // namespace Game
