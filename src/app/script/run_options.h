// The game's command-line options: the platform's own ones and those of scripted play.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/backend/options.h"

namespace App {

/// What one run of the game is asked to do.
struct SRunOptions {
  /// Window or headless, screen, settings file, language, art and font, --max-seconds, --screenshot.
  engine::backend::Options engine;
  /// --seed N: replaces the start-up seed of the random source.
  std::optional<std::uint64_t> nSeed;
  /// --scene NAME: the first scene.
  std::string szScene = "GDPR";
  /// Whether --scene was given (a level code otherwise opens in the Game scene).
  bool bSceneGiven = false;
  /// --script FILE: commands to play (empty: the player plays).
  std::string szScript;
  /// --report FILE: where report lines go (empty: standard output).
  std::string szReport;
  /// --level CODE: a level code to play straight away (RunGame reads it).
  std::string szLevelCode;
  /// --import-level FILE: copies a checked level file into the player's levels, then ends.
  std::string szImportLevel;
  /// --export-level NAME: writes that level of the player's to standard output, then ends.
  std::string szExportLevel;
  /// --pictures: the screenshot tool (F12) in every scene.
  bool bPictures = false;

  /// Seconds of play before the run ends: --max-seconds, else 600 headless, else no limit (< 0).
  double MaxSeconds() const;
};

/// The options, or the reason they could not be read (one line).
struct SParsedRunOptions {
  SRunOptions sOptions;
  std::string szError;
  bool Ok() const { return szError.empty(); }
};

/// Seconds a headless run lasts when --max-seconds names no length.
inline constexpr double HEADLESS_MAX_SECONDS = 600.0;

/// Reads argv: the scripted-play options here, every other one through the platform's parser.
SParsedRunOptions ParseRunOptions(int argc, const char* const* argv);
/// The help text of every option.
std::string RunOptionsHelp(const std::string& szProgram);

/// The options of the running game (set once by the program before the first scene loads).
/// The start-up scene reads the seed from here.
const SRunOptions& CurrentRunOptions();
/// Records the options of this run.
void SetCurrentRunOptions(const SRunOptions& sOptions);

}  // namespace App
