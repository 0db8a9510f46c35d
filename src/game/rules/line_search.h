// The strong player's search of a whole level on the board alone, a slice at a time: the
// level editor's "Prove" runs a slice per frame (no thread, no fork, no second game), and the
// lab's `prove` runs it whole and then has the real game confirm the line it found.
//
// The budget counts shots simulated, not seconds, so that the same level, seed and budget
// give the same proof on the desktop and in the browser: each flight that finds the cells a
// shot can reach and each candidate tried on a board copy counts one (about 1.7 us each in a
// native release build, so a slice of 2000 takes a few milliseconds).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/rules/play_model.h"
#include "levels/level_file.h"

namespace Game::Rules {

/// What a search found: the best line and what the play model says it reaches.
struct SProof {
  bool bWon = false;
  std::int32_t nShotsUsed = 0;
  std::int32_t nShotsGiven = 0;
  /// The stars the line's star points fill (the gems' catches counted at their average).
  std::int32_t nStars = 0;
  /// Star points the line earns, whatever the level's star total.
  std::int32_t nStarPoints = 0;
  /// A star total the line's star points make fair (0 when the line does not win).
  std::int32_t nSuggestedStars = 0;
  /// Bubbles the line leaves (0 for a win).
  std::int32_t nBubblesLeft = 0;
  std::vector<SShotChoice> rLine;

  /// The line as script lines that `hexpop --script` and the lab replay: wait until ready,
  /// shoot (after a tap on the squirrel for a swap), and so on, then the result dialog.
  std::string Script() const;
  bool operator==(const SProof&) const = default;
};

/// The strong player's search of a level, run in slices.
class CLineSearch {
 public:
  /// Shots a whole search may simulate unless told otherwise (about 20 s native).
  static constexpr std::int64_t kDefaultBudget = 12'000'000;

  /// The level as its file reads, the colour of each layout digit (the section's colour map,
  /// CLevels::SectionColourMap), the run's seed (as `--seed` gives the game) and the
  /// shots the search may simulate. sView: the view the pivot follows (the headless game's by
  /// default; the highest camera target depends on the screen's shape, so a line found for
  /// one view may play otherwise on a screen of another shape once few rows are left).
  CLineSearch(const SLevelFile& sLevel, std::span<const std::int32_t, 9> rColourMap, std::uint64_t nSeed,
              std::int64_t nBudget = kDefaultBudget, const SPlayView& sView = {});
  ~CLineSearch();
  CLineSearch(const CLineSearch&) = delete;
  CLineSearch& operator=(const CLineSearch&) = delete;

  /// Searches on for about nCandidates shots simulated (a slice may run over by one look
  /// further, about 630); true once the search is over.
  bool Step(std::int64_t nCandidates);
  /// How far the search is, 0..1, for a progress bar.
  float Progress() const;
  /// Whether the search is over: its budget is spent or it needs no more.
  bool Done() const;
  /// The best line found so far (an empty line before the first attempt ends).
  const SProof& Result() const;
  /// Shots simulated so far.
  std::int64_t Tried() const;

 private:
  struct SData;
  std::unique_ptr<SData> m_rData;
};

}  // namespace Game::Rules
