#include "levels/level_file.h"

#include <array>
#include <charconv>
#include <vector>

#include "engine/core/read_file.h"
#include "levels/bubble_kinds.h"
#include "levels/level_format.h"

namespace Game {

namespace {

constexpr std::size_t kRowWidth = 22;
// A level file is about a kilobyte; 200 rows with comments fit many times over.
constexpr std::size_t kFileLimit = 64 * 1024;
// Characters of a bad value a message quotes: enough to see it, never a whole stray line.
constexpr std::size_t kQuoteLimit = 24;

// The text quoted for a message: at most kQuoteLimit characters, and every byte a terminal
// could not show (a NUL, a control, a byte of a character it might not have) written as \xNN.
std::string Quoted(std::string_view sz) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string szOut = "\"";
  for (std::size_t n = 0; n < sz.size() && n < kQuoteLimit; ++n) {
    const auto ch = static_cast<unsigned char>(sz[n]);
    if (ch == '\t') {
      szOut += "\\t";
    } else if (ch == '"' || ch == '\\') {
      szOut += '\\';
      szOut += static_cast<char>(ch);
    } else if (ch < 0x20 || ch >= 0x7f) {
      szOut += "\\x";
      szOut += kHex[ch >> 4];
      szOut += kHex[ch & 0xf];
    } else {
      szOut += static_cast<char>(ch);
    }
  }
  szOut += '"';
  if (sz.size() > kQuoteLimit) szOut += " (and " + std::to_string(sz.size() - kQuoteLimit) + " more bytes)";
  return szOut;
}

// from_chars skips no blanks and takes no plus sign, and the end check refuses leftovers: "12"
// passes, "12a" stops at the "a" and fails. A number too large for 64 bits fails through ec.
// nValue is written only on success.
bool ReadNumber(std::string_view szText, std::int32_t nLow, std::int32_t nHigh, std::int32_t& nValue) {
  std::int64_t n = 0;
  const char* szEnd = szText.data() + szText.size();
  const auto sResult = std::from_chars(szText.data(), szEnd, n);
  if (szText.empty() || sResult.ec != std::errc() || sResult.ptr != szEnd || n < nLow || n > nHigh) return false;
  nValue = static_cast<std::int32_t>(n);
  return true;
}

bool IsHelpKey(std::string_view szKey) {
  if (szKey.empty()) return false;
  for (char ch : szKey) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-')) return false;
  }
  return true;
}

// The fault of one layout row, empty when it is sound. A row must fill exactly one grid row,
// or every row after it would slide.
std::string RowFault(std::string_view szRow) {
  if (szRow.size() > kRowWidth) return "is " + std::to_string(szRow.size()) + " characters long, not 22";
  std::size_t nCells = 0;
  for (char ch : szRow) {
    if (ch == ' ') continue;
    if ((ch >= '0' && ch <= '8') || ch == '.') {
      ++nCells;
      continue;
    }
    const CBubbleKinds::SKind* rKind = CBubbleKinds::FromLetter(ch);
    if (rKind == nullptr) return "holds " + Quoted(std::string_view(&ch, 1)) + ", which is no bubble, gap or colour";
    // The letter of a coloured kind only sets the kind for the digits after it, so "c0" is two
    // characters but one cell.
    if (!rKind->bColoured) ++nCells;
  }
  if (nCells != static_cast<std::size_t>(CLevelFormat::TOTAL_COLUMNS)) {
    return "holds " + std::to_string(nCells) + " cells, not 11";
  }
  return {};
}

bool HasColouredBubble(std::string_view szLayout) {
  // Which colour a digit stands for does not matter here, only that it makes a bubble.
  static constexpr std::array<std::int32_t, CLevelFormat::TOTAL_COLOURS> kAnyColours{0, 1, 2, 3, 4, 5, 6, 7, 8};
  return CLevelFormat::HoldsColour(CLevelFormat::Read(szLayout, kAnyColours));
}

}  // namespace

std::optional<SLevelFile> SLevelFile::Parse(std::string_view szText, std::string& szError) {
  // Some editors begin a UTF-8 file with a byte order mark; it is no part of the first line.
  if (szText.starts_with("\xEF\xBB\xBF")) szText.remove_prefix(3);
  std::vector<std::string_view> rLines;
  for (std::size_t nStart = 0; nStart < szText.size();) {
    std::size_t nEnd = szText.find('\n', nStart);
    if (nEnd == std::string_view::npos) nEnd = szText.size();
    std::string_view szLine = szText.substr(nStart, nEnd - nStart);
    if (!szLine.empty() && szLine.back() == '\r') szLine.remove_suffix(1);
    rLines.push_back(szLine);
    nStart = nEnd + 1;
  }

  SLevelFile sFile;
  bool bShooters = false;
  bool bStars = false;
  bool bGoal = false;
  bool bHelp = false;
  const auto fnFail = [&](std::size_t nLine, const std::string& szFault) {
    szError = "line " + std::to_string(nLine + 1) + ": " + szFault;
    return std::nullopt;
  };

  std::size_t nLine = 0;
  for (; nLine < rLines.size(); ++nLine) {
    const std::string_view szLine = rLines[nLine];
    if (szLine.find_first_not_of(" \t") == std::string_view::npos || szLine.front() == '#') continue;
    const std::size_t nSpace = szLine.find(' ');
    const std::string_view szKey = szLine.substr(0, nSpace);
    std::string_view szValue = nSpace == std::string_view::npos ? std::string_view{} : szLine.substr(nSpace + 1);
    while (!szValue.empty() && (szValue.back() == ' ' || szValue.back() == '\t')) szValue.remove_suffix(1);
    if (szKey == "layout") {
      if (!szValue.empty())
        return fnFail(nLine, "\"layout\" takes nothing after it; its rows follow on their own lines");
      break;
    }
    bool* rSeen = nullptr;
    if (szKey == "shooters") {
      rSeen = &bShooters;
      if (!ReadNumber(szValue, MIN_SHOOTERS, MAX_SHOOTERS, sFile.nShooters)) {
        return fnFail(nLine, "shooters must be a whole number from 1 to 999, not " + Quoted(szValue));
      }
    } else if (szKey == "stars") {
      rSeen = &bStars;
      if (!ReadNumber(szValue, 0, MAX_STARS, sFile.nStars)) {
        return fnFail(nLine, "stars must be a whole number from 0 to 1000000, not " + Quoted(szValue));
      }
    } else if (szKey == "goal") {
      rSeen = &bGoal;
      if (szValue == "pop-the-top") {
        sFile.nGoal = POP_THE_TOP;
      } else if (szValue == "pop-in-time") {
        sFile.nGoal = POP_IN_TIME;
      } else {
        return fnFail(nLine, "goal must be \"pop-the-top\" or \"pop-in-time\", not " + Quoted(szValue));
      }
    } else if (szKey == "help") {
      rSeen = &bHelp;
      if (!IsHelpKey(szValue)) {
        return fnFail(nLine, "help must be a key of small letters, digits and \"-\", not " + Quoted(szValue));
      }
      sFile.szHelp = std::string(szValue);
    } else {
      return fnFail(nLine, "unknown key " + Quoted(szKey));
    }
    if (*rSeen) return fnFail(nLine, Quoted(szKey) + " is given twice");
    *rSeen = true;
  }

  const std::size_t nLayoutLine = nLine;
  if (nLayoutLine >= rLines.size()) return fnFail(rLines.empty() ? 0 : rLines.size() - 1, "no \"layout\" line");
  const std::pair<bool, const char*> rRequired[] = {{bShooters, "shooters"}, {bStars, "stars"}, {bGoal, "goal"}};
  for (const auto& [bSeen, szName] : rRequired) {
    if (!bSeen) return fnFail(nLayoutLine, "no " + Quoted(szName) + " before the layout");
  }

  // Empty lines at the end are the file's end, not rows.
  std::size_t nEnd = rLines.size();
  while (nEnd > nLayoutLine + 1 && rLines[nEnd - 1].empty()) --nEnd;
  if (nEnd == nLayoutLine + 1) return fnFail(nLayoutLine, "the layout has no rows");
  if (nEnd - nLayoutLine - 1 > static_cast<std::size_t>(CLevelFormat::TOTAL_ROWS)) {
    return fnFail(nLayoutLine, "the layout has more than " + std::to_string(CLevelFormat::TOTAL_ROWS) + " rows");
  }
  for (nLine = nLayoutLine + 1; nLine < nEnd; ++nLine) {
    const std::string_view szRow = rLines[nLine];
    if (const std::string szFault = RowFault(szRow); !szFault.empty()) {
      return fnFail(nLine, "row " + std::to_string(sFile.nRows) + " " + szFault);
    }
    sFile.szLayout += szRow;
    sFile.szLayout.append(kRowWidth - szRow.size(), ' ');
    ++sFile.nRows;
  }
  // Stone, glass and the like alone give the crossbow no colour to shoot: such a level could
  // never be played, like one of gaps only.
  if (!HasColouredBubble(sFile.szLayout)) {
    return fnFail(nLayoutLine, "the layout holds no coloured bubble, so there would be nothing to shoot");
  }
  return sFile;
}

std::optional<SLevelFile> SLevelFile::Load(const std::filesystem::path& sFile, std::string& szError) {
  std::string szText;
  std::string szFault;
  if (!engine::ReadWholeFile(sFile, kFileLimit, szText, szFault)) {
    szError = sFile.string() + ": cannot be read: " + szFault;
    return std::nullopt;
  }
  std::optional<SLevelFile> sLevel = Parse(szText, szFault);
  if (!sLevel) szError = sFile.string() + ": " + szFault;
  return sLevel;
}

std::string SLevelFile::FileName(std::int32_t nLevel) {
  std::string szNumber = std::to_string(nLevel + 1);
  // Index 0 gives "001.level" and index 99 gives "100.level".
  if (szNumber.size() < 3) szNumber.insert(0, 3 - szNumber.size(), '0');
  return szNumber + ".level";
}

}  // namespace Game
