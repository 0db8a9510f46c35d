// A level being drawn: cells painted and erased, rows added and removed, a mirror, undo and
// redo, and the level file and code it makes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "levels/level_file.h"
#include "levels/level_format.h"

namespace Game {

/// The editor's level: what it draws, kept as cells so that any change is one step to undo.
/// It refuses what the level reader refuses as it is drawn, saying why.
class CLevelDraft {
 public:
  using TYPE = CLevelFormat::TYPE;
  static constexpr std::int32_t COLUMNS = CLevelFormat::TOTAL_COLUMNS;

  /// One cell: empty, or a kind and (for a coloured kind) a layout digit 0..8.
  struct SCell {
    bool bFilled = false;
    TYPE type = TYPE::COLOURED;
    std::int32_t nDigit = 0;
    bool operator==(const SCell&) const = default;
  };

  /// A new level: nRows empty rows, 30 shooters, a star total of 500, pop the top.
  explicit CLevelDraft(std::int32_t nRows = 10);
  /// The level of sFile, to edit.
  explicit CLevelDraft(const SLevelFile& sFile);

  std::int32_t Rows() const { return static_cast<std::int32_t>(m_sState.rRows.size()); }
  /// The cell at column nColumn of row nRow (empty outside).
  SCell At(std::int32_t nColumn, std::int32_t nRow) const;

  /// Paints a bubble of type (and digit, for a coloured kind) at a cell, and its mirror image
  /// when the mirror is on; an empty string when done, else why not (nothing changes).
  std::string Paint(std::int32_t nColumn, std::int32_t nRow, TYPE type, std::int32_t nDigit);
  /// Empties a cell (and its mirror image); the reason when it cannot.
  std::string Erase(std::int32_t nColumn, std::int32_t nRow);
  /// Adds an empty row at the bottom, or takes the bottom row away; the reason when it cannot.
  std::string AddRow();
  std::string RemoveRow();
  /// Shots, star total and goal, in the ranges of the level files; the reason when refused.
  std::string SetShooters(std::int32_t nShooters);
  std::string SetStars(std::int32_t nStars);
  void SetGoal(std::int32_t nGoal);
  std::int32_t Shooters() const { return m_sState.nShooters; }
  std::int32_t Stars() const { return m_sState.nStars; }
  std::int32_t Goal() const { return m_sState.nGoal; }

  /// Painting and erasing also change the cell mirrored across the middle of the field.
  void SetMirror(bool bMirror) { m_bMirror = bMirror; }
  bool Mirror() const { return m_bMirror; }

  /// Undo steps back over the last change; Redo steps forward again. False when there is none.
  bool Undo();
  bool Redo();
  /// Between these, the changes are one step to undo (a finger drawn across the field).
  void BeginStroke();
  void EndStroke();

  /// The level as the level reader reads it (its layout, shooters, stars, goal).
  SLevelFile File() const;
  /// Why the level could not be played yet (the level reader's reason), empty when it can.
  std::string Fault() const;
  /// The level's code, or nullopt with szError saying why.
  std::optional<std::string> Code(std::string& szError) const;

  /// The cell mirrored across the middle of the field.
  static std::int32_t MirrorColumn(std::int32_t nColumn, std::int32_t nRow);

 private:
  struct SState {
    std::vector<std::array<SCell, COLUMNS>> rRows;
    std::int32_t nShooters = 30;
    std::int32_t nStars = 500;
    std::int32_t nGoal = SLevelFile::POP_THE_TOP;
    std::string szHelp;
    bool operator==(const SState&) const = default;
  };
  // Keeps the state before a change, for Undo; a new change ends the redo steps.
  void Remember();
  std::string CellFault(std::int32_t nColumn, std::int32_t nRow) const;

  SState m_sState;
  std::vector<SState> m_rUndo;
  std::vector<SState> m_rRedo;
  bool m_bMirror = false;
  // In a stroke, and whether its state before has been kept.
  bool m_bInStroke = false;
  bool m_bStrokeKept = false;
};

}  // namespace Game
