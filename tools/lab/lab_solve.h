// The lab's players: play a level of the real game headless and find a winning line of shots.
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

namespace Game {

class CSolver {
 public:
  /// Plays level nLevel (1..100) from its start with nSeed, for at most fSeconds of search, and
  /// returns the report: won, shots used and given, score, stars, seconds, and the line played
  /// as a script for the game. bOrdinary: a casual player's one-shot policy instead of the
  /// search.
  static nlohmann::ordered_json Solve(std::int32_t nLevel, std::uint64_t nSeed, double fSeconds, bool bOrdinary);
};

}  // namespace Game
