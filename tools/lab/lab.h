// The level lab: loads levels into a headless play grid and reports on them, one JSON
// object per command.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/routine.h"

namespace engine::backend {
class Platform;
}

namespace Game {

class CGrid;
class CLabScene;

/// The command layer of hexpop-lab. Each command line is looked up in a table by its first
/// word; a handler gets the rest of the line and returns its report (or throws CLab::Error,
/// which becomes an error report). A new command is one entry in Commands().
class CLab {
 public:
  /// A bad command line: the message goes into the error report.
  struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  /// A handler: the lab and the text after the command word (not trimmed).
  using Handler = std::function<nlohmann::ordered_json(CLab&, const std::string& szArgs)>;

  /// Runs on a headless platform (its engine must keep its settings in memory).
  explicit CLab(engine::backend::Platform& rPlatform);

  /// Runs one command line (line number nLine, from 1) and returns its report; a failed
  /// line returns {"error": ..., "line": nLine}. Blank lines and lines starting with "#"
  /// return null (no report).
  nlohmann::ordered_json RunLine(const std::string& szLine, std::int32_t nLine);
  /// Whether any line so far failed.
  bool AnyFailed() const { return m_bAnyFailed; }

  /// The command table, by command word.
  static std::map<std::string, Handler>& Commands();

  // --- What handlers use ------------------------------------------------------------------
  /// A fresh play scene: empty grid, score and pop chain at 0. Returns its lab object.
  CLabScene& FreshScene();
  /// The lab object of the loaded scene; throws when nothing was loaded yet.
  CLabScene& Loaded();
  /// Loads level nLevel of the table (the current level becomes nLevel) into a fresh grid
  /// and runs the loader to its end on the simulated clock.
  void LoadLevel(std::int32_t nLevel);
  /// Loads szLayout with the colours (and shooters) of section nSection's first level.
  void LoadLayout(std::int32_t nSection, const std::string& szLayout);
  /// Runs simulated frames for fSeconds (unscaled: a time scale of 0 still ends it).
  void Wait(float fSeconds);
  /// The layout string last loaded.
  const std::string& LayoutText() const { return m_szLayout; }
  /// The colour section the last layout was read with.
  std::int32_t LayoutSection() const { return m_nSection; }
  engine::backend::Platform& GetPlatform() { return m_rPlatform; }

  /// The grid's rows 0 to the lowest row holding a bubble, 11 tokens each: ".." empty,
  /// c/w/m + colour for the coloured kinds, t- g- v- e- k- for the others.
  static nlohmann::ordered_json GridRows(const CGrid& rGrid);
  /// A float as the shortest decimal that reads back as the same float (-0 as 0).
  static nlohmann::ordered_json Number(float f);
  /// Reads an integer argument; throws Error naming szWhat when it is not one.
  static std::int32_t ParseInt(const std::string& szText, const char* szWhat);
  /// Splits off the first space-separated word of szText; szRest gets what follows the one
  /// space after it (spaces kept).
  static std::string SplitWord(const std::string& szText, std::string& szRest);
  /// Processor seconds of this process: the searches' own time, so that a budget buys the
  /// same search on a busy machine as on an idle one.
  static double ProcessorSeconds();

 private:
  /// A fresh scene with its grid's loader started (its first step has run).
  engine::RoutineHandle StartLoader();
  /// Runs the loader to its end, then lets the spin-in finish.
  void FinishLoader(const engine::RoutineHandle& hLoad);

  engine::backend::Platform& m_rPlatform;
  std::string m_szLayout;
  std::int32_t m_nSection = 0;
  bool m_bLoaded = false;
  bool m_bAnyFailed = false;
};

}  // namespace Game
