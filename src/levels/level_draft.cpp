/*
 * Holds a level while it is being edited, with undo and redo. An edit first checks its arguments,
 * then whether it would change anything, then calls Remember to save the whole state, and only
 * then alters it. Edits that return a string give an empty one on success and a reason otherwise.
 * File turns the state into an SLevelFile, on which Fault and Code build to tell whether the level
 * can be read and to get its code.
 */
#include "levels/level_draft.h"

#include <algorithm>

#include "levels/level_code.h"

namespace Game {

namespace {
// Undo reaches this many changes back; a level's state is a few kilobytes.
constexpr std::size_t kUndoLimit = 500;
}  // namespace

// Row counts outside the range are clamped, not refused, so there is at least one row.
CLevelDraft::CLevelDraft(std::int32_t nRows) {
  m_sState.rRows.resize(static_cast<std::size_t>(std::clamp(nRows, 1, CLevelFormat::TOTAL_ROWS)));
}

CLevelDraft::CLevelDraft(const SLevelFile& sFile) {
  static constexpr std::array<std::int32_t, CLevelFormat::TOTAL_COLOURS> kDigits{0, 1, 2, 3, 4, 5, 6, 7, 8};
  m_sState.rRows.resize(static_cast<std::size_t>(std::clamp(sFile.nRows, 1, CLevelFormat::TOTAL_ROWS)));
  m_sState.nShooters = sFile.nShooters;
  m_sState.nStars = sFile.nStars;
  m_sState.nGoal = sFile.nGoal;
  m_sState.szHelp = sFile.szHelp;
  for (const CLevelFormat::SCell& s : CLevelFormat::Read(sFile.szLayout, kDigits).rCells) {
    // The row count may have been clamped, so cells below the last kept row are left out.
    if (s.nRow >= Rows()) continue;
    // Uncoloured cells take digit 0, as in Paint, so that equal cells compare equal.
    const std::int32_t nDigit = CLevelFormat::IsColoured(s.type) ? static_cast<std::int32_t>(s.colour) : 0;
    m_sState.rRows[static_cast<std::size_t>(s.nRow)][static_cast<std::size_t>(s.nColumn)] = {true, s.type, nDigit};
  }
}

// A place outside the level gives the same value that Erase writes, so callers need no range
// check.
CLevelDraft::SCell CLevelDraft::At(std::int32_t nColumn, std::int32_t nRow) const {
  if (nRow < 0 || nRow >= Rows() || nColumn < 0 || nColumn >= COLUMNS) return {};
  return m_sState.rRows[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nColumn)];
}

// With 11 columns, column 2 mirrors to 8 on an even row and to 7 on an odd one, and column 5 of an
// even row to itself. The last column of an odd row would give -1, so CellFault must pass first.
std::int32_t CLevelDraft::MirrorColumn(std::int32_t nColumn, std::int32_t nRow) {
  // An odd row is half a cell in and one cell shorter.
  return (nRow % 2 == 0 ? COLUMNS - 1 : COLUMNS - 2) - nColumn;
}

std::string CLevelDraft::CellFault(std::int32_t nColumn, std::int32_t nRow) const {
  if (nRow < 0 || nRow >= Rows()) return "row " + std::to_string(nRow) + " is not in the level";
  if (nColumn < 0 || nColumn >= COLUMNS) return "column " + std::to_string(nColumn) + " is not in the field";
  if (nRow % 2 == 1 && nColumn == COLUMNS - 1) return "the last cell of an odd row lies outside the field";
  return {};
}

std::string CLevelDraft::Paint(std::int32_t nColumn, std::int32_t nRow, TYPE type, std::int32_t nDigit) {
  if (std::string szFault = CellFault(nColumn, nRow); !szFault.empty()) return szFault;
  if (static_cast<std::int32_t>(type) < 0 || static_cast<std::int32_t>(type) >= CBubbleKinds::TOTAL) {
    return "no such kind of bubble";
  }
  const bool bColoured = CLevelFormat::IsColoured(type);
  if (bColoured && (nDigit < 0 || nDigit >= CLevelFormat::TOTAL_COLOURS)) return "a colour is a digit from 0 to 8";
  const SCell sCell{true, type, bColoured ? nDigit : 0};
  const std::int32_t nMirror = MirrorColumn(nColumn, nRow);
  // Painting what is there already must not reach Remember, which would add an empty undo step and
  // drop the redo states. With the mirror on, both cells have to match.
  if (At(nColumn, nRow) == sCell && (!m_bMirror || At(nMirror, nRow) == sCell)) return {};
  Remember();
  m_sState.rRows[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nColumn)] = sCell;
  if (m_bMirror) m_sState.rRows[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nMirror)] = sCell;
  return {};
}

std::string CLevelDraft::Erase(std::int32_t nColumn, std::int32_t nRow) {
  if (std::string szFault = CellFault(nColumn, nRow); !szFault.empty()) return szFault;
  const std::int32_t nMirror = MirrorColumn(nColumn, nRow);
  // With the mirror on, a filled mirror cell alone is enough to go on.
  if (!At(nColumn, nRow).bFilled && (!m_bMirror || !At(nMirror, nRow).bFilled)) return {};
  Remember();
  m_sState.rRows[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nColumn)] = {};
  if (m_bMirror) m_sState.rRows[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nMirror)] = {};
  return {};
}

std::string CLevelDraft::AddRow() {
  if (Rows() >= CLevelFormat::TOTAL_ROWS) {
    return "a level has at most " + std::to_string(CLevelFormat::TOTAL_ROWS) + " rows";
  }
  Remember();
  m_sState.rRows.emplace_back();
  return {};
}

// Drops the last row together with its cells; Undo brings them back.
std::string CLevelDraft::RemoveRow() {
  if (Rows() <= 1) return "a level has at least one row";
  Remember();
  m_sState.rRows.pop_back();
  return {};
}

std::string CLevelDraft::SetShooters(std::int32_t nShooters) {
  if (nShooters < SLevelFile::MIN_SHOOTERS || nShooters > SLevelFile::MAX_SHOOTERS)
    return "shooters must be from 1 to 999";
  if (nShooters != m_sState.nShooters) {
    Remember();
    m_sState.nShooters = nShooters;
  }
  return {};
}

std::string CLevelDraft::SetStars(std::int32_t nStars) {
  if (nStars < 0 || nStars > SLevelFile::MAX_STARS) return "stars must be from 0 to 1000000";
  if (nStars != m_sState.nStars) {
    Remember();
    m_sState.nStars = nStars;
  }
  return {};
}

void CLevelDraft::SetGoal(std::int32_t nGoal) {
  // Any value other than POP_IN_TIME counts as POP_THE_TOP.
  const std::int32_t nNew = nGoal == SLevelFile::POP_IN_TIME ? SLevelFile::POP_IN_TIME : SLevelFile::POP_THE_TOP;
  if (nNew == m_sState.nGoal) return;
  Remember();
  m_sState.nGoal = nNew;
}

// Groups the changes up to EndStroke into one undo step: five cells painted in a stroke are undone
// together.
void CLevelDraft::BeginStroke() {
  m_bInStroke = true;
  m_bStrokeKept = false;
}

void CLevelDraft::EndStroke() { m_bInStroke = false; }

// Must run before the change, since it copies the state as it stands.
void CLevelDraft::Remember() {
  // A stroke keeps only the state before its first change.
  if (m_bInStroke && m_bStrokeKept) return;
  // Set only inside a stroke, so separate edits each get a step of their own.
  m_bStrokeKept = m_bInStroke;
  m_rUndo.push_back(m_sState);
  // The 501st state pushes out the oldest.
  if (m_rUndo.size() > kUndoLimit) m_rUndo.erase(m_rUndo.begin());
  // The redo states followed from the state now being changed, so they no longer apply.
  m_rRedo.clear();
}

bool CLevelDraft::Undo() {
  // Ends the stroke, or a further change in it would be made without saving the state restored
  // here.
  m_bInStroke = false;
  if (m_rUndo.empty()) return false;
  m_rRedo.push_back(std::move(m_sState));
  m_sState = std::move(m_rUndo.back());
  m_rUndo.pop_back();
  return true;
}

bool CLevelDraft::Redo() {
  m_bInStroke = false;
  if (m_rRedo.empty()) return false;
  // Needs no limit check: Undo and Redo just move states between the two lists, so their sum stays
  // within the limit that Remember keeps.
  m_rUndo.push_back(std::move(m_sState));
  m_sState = std::move(m_rRedo.back());
  m_rRedo.pop_back();
  return true;
}

SLevelFile CLevelDraft::File() const {
  std::vector<CLevelFormat::SCell> rCells;
  for (std::int32_t nRow = 0; nRow < Rows(); ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < COLUMNS; ++nColumn) {
      const SCell s = At(nColumn, nRow);
      if (!s.bFilled) continue;
      rCells.push_back({nColumn, nRow, s.type,
                        CLevelFormat::IsColoured(s.type) ? static_cast<CLevelFormat::COLOUR>(s.nDigit)
                                                         : CLevelFormat::COLOUR::NO_COLOUR});
    }
  }
  SLevelFile sFile;
  sFile.nShooters = m_sState.nShooters;
  sFile.nStars = m_sState.nStars;
  sFile.nGoal = m_sState.nGoal;
  sFile.szHelp = m_sState.szHelp;
  sFile.nRows = Rows();
  sFile.szLayout = CLevelCode::LayoutText(rCells, Rows());
  return sFile;
}

// Writes the level out as file text and has the level reader judge it; empty means it was
// accepted. The part up to the first ": " is cut, as a line number would refer to text the user
// never sees.
std::string CLevelDraft::Fault() const {
  std::string szError;
  if (SLevelFile::Parse(CLevelCode::FileText(File()), szError)) return {};
  const std::size_t n = szError.find(": ");
  return n == std::string::npos ? szError : szError.substr(n + 2);
}

// Encode also limits the length of the help key, so an empty Fault alone does not promise a code.
std::optional<std::string> CLevelDraft::Code(std::string& szError) const { return CLevelCode::Encode(File(), szError); }

}  // namespace Game
