// Report lines of scripted runs: one JSON object a line, the same for the same seed and script.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace Game {
class CGrid;
}

namespace App {

/// The one-line JSON text of a report. Text that is not UTF-8 (a file name, a script word)
/// never stops a run: each bad byte is written as U+FFFD.
std::string ReportText(const nlohmann::ordered_json& sLine);

/// What a field of a report line is read from.
struct SReportContext {
  engine::Engine& rEngine;
  /// The play scene's grid, or null outside the play scene (the play fields are left out then).
  Game::CGrid* rGrid = nullptr;
};

/// Writes report lines. A line is built from the field table (Fields()): each field either
/// writes its value or is left out.
class CReport {
 public:
  /// One field: its name and how to read it; nullopt leaves it out of the line.
  struct SField {
    const char* szName;
    std::function<std::optional<nlohmann::ordered_json>(const SReportContext&)> fnValue;
  };

  /// Writes to standard output.
  CReport();
  /// Writes to szFile (created or truncated); IsOpen() is false when it cannot be opened, and
  /// OpenError() says why.
  explicit CReport(const std::string& szFile);
  ~CReport();
  CReport(const CReport&) = delete;
  CReport& operator=(const CReport&) = delete;

  /// Whether lines can be written.
  bool IsOpen() const { return m_rFile != nullptr; }
  /// Why the file could not be opened ("it is a pipe that nobody reads", say).
  const std::string& OpenError() const { return m_szFailure; }

  /// The current line of the running engine.
  static nlohmann::ordered_json Snapshot(engine::Engine& rEngine);
  /// Writes the current line.
  void Write(engine::Engine& rEngine);
  /// Writes the last line of a run: the current line with "end": true and the reason.
  void WriteEnd(engine::Engine& rEngine, const std::string& szReason);
  /// Lines written so far.
  std::size_t Lines() const { return m_nLines; }
  /// Ends the report: everything written reaches its file, and a file of its own is closed
  /// (later lines are dropped). False with one line ("cannot write report FILE: reason") when
  /// any line was lost, to a full disk say: a report cut short must not pass for a whole one;
  /// no line is written after the first that failed.
  bool Finish(std::string& szError);

  /// Every field of a line in the order written. A new field is one entry here.
  static const std::vector<SField>& Fields();
  /// The play scene's grid, or null when the play scene is not the active one.
  static Game::CGrid* PlayGrid(engine::Engine& rEngine);
  /// The phase of the level: "loading", "intro", "aiming", "flying", "resolving", "won",
  /// "lost" or "result". Won counts from the moment the shot's resolution found the level won
  /// (an empty grid alone is not a win), lost from the landing of the last shot with bubbles left.
  static std::string PlayState(const Game::CGrid& rGrid);
  /// The grid's rows 0 to the lowest row holding a bubble, 11 cells each, as the level lab
  /// writes them: ".." empty, c/w/m + colour for the coloured kinds, t- g- v- e- k- for the others.
  static nlohmann::ordered_json GridRows(const Game::CGrid& rGrid);

 private:
  void WriteLine(const nlohmann::ordered_json& sLine);

  // Records the first write that failed.
  void Failed(int nCode);

  std::FILE* m_rFile = nullptr;
  bool m_bOwnsFile = false;
  std::string m_szName;
  /// Why a write failed; empty while every line went out.
  std::string m_szFailure;
  std::size_t m_nLines = 0;
};

}  // namespace App
