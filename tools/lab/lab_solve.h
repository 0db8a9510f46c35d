// The lab's players: play a level of the real game headless and find a winning line of shots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/rules/play_model.h"

namespace Game {

class CGrid;

/// The strong player's view of one state of a game: the candidate shots it would try, each
/// tried on a copy of the board (its flight, its landing, the value of the state it leaves).
class CSearchState {
 public:
  explicit CSearchState(const CGrid& rGrid);
  ~CSearchState();
  /// How many candidates the state offers.
  std::size_t Candidates() const;
  /// Tries candidate n (0 .. Candidates() - 1) and returns its value.
  float Try(std::size_t n) const;

 private:
  struct SData;
  std::unique_ptr<SData> m_rData;
};

class CSolver {
 public:
  /// Plays level nLevel (1..100) from its start with nSeed, for at most fSeconds of search, and
  /// returns the report: won, shots used and given, score, stars, seconds, and the line played
  /// as a script for the game. bOrdinary: a casual player's one-shot policy instead of the
  /// search.
  static nlohmann::ordered_json Solve(std::int32_t nLevel, std::uint64_t nSeed, double fSeconds, bool bOrdinary);
  /// Plays rLine on level nLevel (1..100) from its start with nSeed in the real game, to the
  /// result dialog when it decides the level, and reports the game's figures: won, shots used,
  /// score, stars, star points, bubbles left, and the line's script.
  static nlohmann::ordered_json Confirm(std::int32_t nLevel, std::uint64_t nSeed,
                                        const std::vector<Rules::SShotChoice>& rLine);
};

}  // namespace Game
