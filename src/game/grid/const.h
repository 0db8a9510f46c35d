// Play-field constants shared by the grid, the pieces and the launcher.
#pragma once

#include <cstdint>

namespace Game {

/// Sizes of the play field and of the grid, in world units and cells.
class CConst {
 public:
  static constexpr float SCREEN_SIZEX = 8.0f;
  static constexpr float SCREEN_SIZEY = 12.8f;
  static constexpr float BUBBLE_DIAMETER = 0.8f;
  static constexpr float BUBBLE_RADIUS = 0.4f;
  /// Row pitch: a little less than hexagonal packing, so neighbours overlap slightly.
  static constexpr float BUBBLE_SPACE = 0.6683902f;
  static constexpr std::int32_t TOTAL_ARENA_COLUMNS = 11;
  static constexpr std::int32_t TOTAL_ARENA_ROWS = 200;
  static constexpr std::int32_t TOTAL_BUBBLE_COLOURS = 9;
};

}  // namespace Game
