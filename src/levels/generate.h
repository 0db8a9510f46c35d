// The level generator: random symmetric layouts for trying out new levels.
#pragma once

#include <cstdint>
#include <vector>

namespace Game {

/// Makes a random layout (59 rows, left-right symmetric, coloured bubbles in the layout digits
/// 0..2 with random gaps) and writes it over a level's entry of CLevels::LevelData, in memory
/// only. A development tool: nothing calls it during play.
class CGenerate {
 public:
  /// One cell of the working grid: its code (0 empty, else the kind's generator code in the
  /// kind table: 1 coloured, 2 stone, 4 glass, 5 evil, 6 spikes, 7 electric) and, for a
  /// coloured cell, its layout digit.
  struct SBubble {
    std::int32_t nType = 0;
    std::int32_t nColour = 0;
  };

  /// Builds a random layout and writes it into CLevels::LevelData()[nLevel] (nLevel 0..99).
  static void GenerateLevel(std::int32_t nLevel);

  /// The layout character of one cell; "." for a code or colour the format cannot show this way.
  static char CellCharacter(const SBubble& sBubble);

  CGenerate() = delete;

 private:
  static void CreateGrid(std::int32_t nTotalColumns, std::int32_t nTotalRows, std::int32_t nBubble);
  static void RemoveRandomBubbles(std::int32_t nTotalColumns, std::int32_t nTotalRows);
  static void ColourBubbles(std::int32_t nTotalColumns, std::int32_t nTotalRows, std::int32_t nBubble,
                            std::int32_t nTotalBubbles);
  static void CreateText(std::int32_t nLevel, std::int32_t nTotalColumns, std::int32_t nTotalRows,
                         std::int32_t nBubble);

  // Indexed [column][row].
  static inline std::vector<std::vector<SBubble>> m_rGrid;
};

}  // namespace Game
