/*
 * Turns a level into a short line of text and back. Encode rebuilds the level's text from its
 * cells, has SLevelFile::Parse accept it, then packs header, help key and rows into bits, six to a
 * character, with a version character in front and a checksum behind. Decode checks characters,
 * version, length and checksum in that order before it unpacks the same fields, and ends with the
 * same Parse. Both directions share the tables and bit widths below, so a change to one of these
 * alters what existing codes mean. Cells travel between the two as rows of symbol numbers, which
 * LayoutText writes out as layout characters.
 */
#include "levels/level_code.h"

#include <array>
#include <vector>

#include "levels/bubble_kinds.h"
#include "levels/level_format.h"

namespace Game {

namespace {

// A character's place here is its 6-bit value, so reordering the string would change the meaning
// of existing codes.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// These 37 characters each take 6 bits in a code, which leaves the values 37 to 63 for Decode to
// refuse.
constexpr std::string_view kHelpAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789-";
// Stored as the first character through kAlphabet, so version 1 codes start with "B".
constexpr std::int32_t kVersion = 1;
constexpr std::size_t kChecksumChars = 4;
constexpr std::int32_t kColumns = CLevelFormat::TOTAL_COLUMNS;

// Widths of the header fields in the order they are written. Eight bits hold the row count less
// one (1 to 256 rows), ten hold shooters up to 1023 and twenty hold stars up to 1048575, so the
// limits of 999 and 1000000 fit.
constexpr std::int32_t kRowsBits = 8;
constexpr std::int32_t kShootersBits = 10;
constexpr std::int32_t kStarsBits = 20;
constexpr std::int32_t kHelpLengthBits = 4;
constexpr std::int32_t kHelpCharBits = 6;
constexpr std::int32_t kHeaderBits = kRowsBits + kShootersBits + kStarsBits + 1 + kHelpLengthBits;

// A cell is one of 43 symbols: 0 for none, then a colour digit of each coloured kind, then
// each kind without colour, in the order of the kind table.
struct SSymbols {
  // rType and rDigit are indexed by symbol, rFirst by kind. The table is built at compile time, so
  // running past the 64 entries would stop the build.
  std::array<CBubbleKinds::TYPE, 64> rType{};
  std::array<std::int32_t, 64> rDigit{};
  std::array<std::int32_t, CBubbleKinds::TOTAL> rFirst{};
  std::int32_t nTotal = 1;
};

// Symbols follow the order of the kind table: its first coloured kind takes 1 to 9 for digits 0 to
// 8, the next coloured kind 10 to 18. Reordering the table renumbers them without tripping the
// assertion on the total, and older codes would then read as other cells.
constexpr SSymbols kSymbols = [] {
  SSymbols s;
  for (const CBubbleKinds::SKind& sKind : CBubbleKinds::KINDS) {
    if (!sKind.bColoured) continue;
    s.rFirst[static_cast<std::size_t>(sKind.type)] = s.nTotal;
    for (std::int32_t nDigit = 0; nDigit < CLevelFormat::TOTAL_COLOURS; ++nDigit) {
      s.rType[static_cast<std::size_t>(s.nTotal)] = sKind.type;
      s.rDigit[static_cast<std::size_t>(s.nTotal)] = nDigit;
      ++s.nTotal;
    }
  }
  // Kinds without colour need a second pass, as their single symbols come after the last coloured
  // block. Their digit of -1 marks that there is none.
  for (const CBubbleKinds::SKind& sKind : CBubbleKinds::KINDS) {
    if (sKind.bColoured) continue;
    s.rFirst[static_cast<std::size_t>(sKind.type)] = s.nTotal;
    s.rType[static_cast<std::size_t>(s.nTotal)] = sKind.type;
    s.rDigit[static_cast<std::size_t>(s.nTotal)] = -1;
    ++s.nTotal;
  }
  return s;
}();
constexpr std::uint64_t kBase = static_cast<std::uint64_t>(kSymbols.nTotal);
static_assert(kBase == 43, "a row's bit widths below assume 43 symbols a cell");

// The cells a row holds (an odd row's last lies outside the field) and the bits of its number.
constexpr std::int32_t CellsOf(std::int32_t nRow) { return nRow % 2 == 0 ? kColumns : kColumns - 1; }
constexpr std::int32_t BitsOf(std::int32_t nRow) { return nRow % 2 == 0 ? 60 : 55; }
// Proves that the largest row number fits its bits: 43 to the 10th is about 2.2e16, below 2 to the
// 55th (3.6e16), and 43 to the 11th about 9.3e17, below 2 to the 60th (1.15e18).
static_assert([] {
  std::uint64_t n11 = 1;
  for (int n = 0; n < 11; ++n) n11 *= kBase;
  return n11 / kBase <= (std::uint64_t{1} << 55) && n11 <= (std::uint64_t{1} << 60);
}());

// Gives -1 for a character outside the alphabet, which Decode relies on to refuse it before any
// bits are read.
std::int32_t ValueOf(char ch) {
  const std::size_t n = kAlphabet.find(ch);
  return n == std::string_view::npos ? -1 : static_cast<std::int32_t>(n);
}

// The 32-bit FNV-1a hash, relying on unsigned wrap-around. The cast to unsigned char keeps the
// result the same whether char is signed or not.
std::uint32_t Hash(std::string_view sz) {
  std::uint32_t n = 2166136261u;
  for (char ch : sz) {
    n ^= static_cast<unsigned char>(ch);
    n *= 16777619u;
  }
  return n;
}

// Folds the hash's top 8 bits into its lowest 8 and keeps 24 bits, which give four characters of 6
// bits, highest first.
std::string ChecksumOf(std::string_view szBody) {
  const std::uint32_t nHash = Hash(szBody);
  const std::uint32_t n = (nHash ^ (nHash >> 24)) & 0xFFFFFFu;
  std::string sz;
  for (std::int32_t nShift = 18; nShift >= 0; nShift -= 6) sz += kAlphabet[(n >> nShift) & 63u];
  return sz;
}

// A character quoted for a message, shown as itself only when a terminal can show it.
std::string Shown(char ch) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto c = static_cast<unsigned char>(ch);
  if (c >= 0x21 && c < 0x7f && c != '"' && c != '\\') return std::string("\"") + ch + "\"";
  return std::string("byte \\x") + kHex[c >> 4] + kHex[c & 15];
}

// Collects bits with the highest of each value first, the order CBitReader takes them in. A value
// wider than nBits loses its upper bits silently, so callers must check ranges beforehand.
class CBitWriter {
 public:
  void Put(std::uint64_t nValue, std::int32_t nBits) {
    for (std::int32_t n = nBits - 1; n >= 0; --n) m_rBits.push_back(((nValue >> n) & 1u) != 0);
  }
  std::string Text() const {
    std::string sz;
    for (std::size_t n = 0; n < m_rBits.size(); n += 6) {
      std::uint32_t nValue = 0;
      // Past the last bit zeros fill up the final character; Decode insists on finding them zero.
      for (std::size_t m = 0; m < 6; ++m) nValue = nValue << 1 | (n + m < m_rBits.size() && m_rBits[n + m] ? 1u : 0u);
      sz += kAlphabet[nValue];
    }
    return sz;
  }

 private:
  std::vector<bool> m_rBits;
};

// Reads bits from a view, so the text must outlive the reader. Get checks neither the end of the
// text nor the characters: the caller must have done both, and may ask for at most 64 bits at a
// time.
class CBitReader {
 public:
  explicit CBitReader(std::string_view szText) : m_szText(szText) {}
  std::size_t BitsLeft() const { return m_szText.size() * 6 - m_nBit; }
  std::uint64_t Get(std::int32_t nBits) {
    std::uint64_t nValue = 0;
    for (std::int32_t n = 0; n < nBits; ++n, ++m_nBit) {
      const auto nChar = static_cast<std::uint32_t>(ValueOf(m_szText[m_nBit / 6]));
      nValue = nValue << 1 | ((nChar >> (5 - m_nBit % 6)) & 1u);
    }
    return nValue;
  }

 private:
  std::string_view m_szText;
  std::size_t m_nBit = 0;
};

// The symbols of every cell, row by row.
std::vector<std::array<std::int32_t, kColumns>> SymbolsOf(const std::vector<CLevelFormat::SCell>& rCells,
                                                          std::int32_t nRows) {
  std::vector<std::array<std::int32_t, kColumns>> rRows(static_cast<std::size_t>(std::max(nRows, 0)));
  for (const CLevelFormat::SCell& sCell : rCells) {
    // Cells outside the level, and the last place of an odd row, are dropped without an error.
    if (sCell.nRow < 0 || sCell.nRow >= nRows || sCell.nColumn < 0 || sCell.nColumn >= CellsOf(sCell.nRow)) continue;
    // A colour beyond 8 would run into the next kind's symbols: colour 9 on a kind that starts at
    // 1 would give 10.
    if (CLevelFormat::IsColoured(sCell.type) &&
        (static_cast<std::int32_t>(sCell.colour) < 0 || static_cast<std::int32_t>(sCell.colour) > 8)) {
      continue;
    }
    std::int32_t nSymbol = kSymbols.rFirst[static_cast<std::size_t>(sCell.type)];
    if (CLevelFormat::IsColoured(sCell.type)) nSymbol += static_cast<std::int32_t>(sCell.colour);
    rRows[static_cast<std::size_t>(sCell.nRow)][static_cast<std::size_t>(sCell.nColumn)] = nSymbol;
  }
  return rRows;
}

// The digits map to themselves, so a cell's colour is its layout digit and not a section's colour.
std::vector<std::array<std::int32_t, kColumns>> CellsOf(const SLevelFile& sFile) {
  static constexpr std::array<std::int32_t, CLevelFormat::TOTAL_COLOURS> kDigits{0, 1, 2, 3, 4, 5, 6, 7, 8};
  return SymbolsOf(CLevelFormat::Read(sFile.szLayout, kDigits).rCells, sFile.nRows);
}

// A coloured cell is written as a digit, and its kind is carried by the separator before it. The
// letter appears only where the kind changes and holds for later digits, across row ends too, so
// rows cannot be written independently of each other.
std::string LayoutText(const std::vector<std::array<std::int32_t, kColumns>>& rRows) {
  std::string szText;
  CBubbleKinds::TYPE kind = CBubbleKinds::COLOURED;
  for (std::size_t nRow = 0; nRow < rRows.size(); ++nRow) {
    std::string szRow;
    for (std::size_t nColumn = 0; nColumn < static_cast<std::size_t>(kColumns); ++nColumn) {
      const std::int32_t nSymbol = rRows[nRow][nColumn];
      const CBubbleKinds::TYPE type = kSymbols.rType[static_cast<std::size_t>(nSymbol)];
      char chSeparator = ' ';
      char chCell = '.';
      // Symbol 0 must be tested first, as its rType entry is just the default value and means no
      // kind.
      if (nSymbol != 0 && CLevelFormat::IsColoured(type)) {
        if (type != kind) chSeparator = CBubbleKinds::Of(type).chLetter;
        kind = type;
        chCell = static_cast<char>('0' + kSymbols.rDigit[static_cast<std::size_t>(nSymbol)]);
      } else if (nSymbol != 0) {
        chCell = CBubbleKinds::Of(type).chLetter;
      }
      // An even row's first cell has no separator before it: a kind letter there goes first
      // and the row's last space is left out.
      if (nRow % 2 == 1 || nColumn > 0 || chSeparator != ' ') szRow += chSeparator;
      szRow += chCell;
    }
    // An even row without a leading letter has 1 + 10 * 2 = 21 characters and gets a space to
    // reach 22. With a leading letter it has 22 already, as has an odd row.
    if (szRow.size() < 22) szRow += ' ';
    szText += szRow;
    szText += '\n';
  }
  return szText;
}

// Builds the text from rRows and not from sFile.szLayout, so Decode can call it before any layout
// text exists.
std::string Text(const SLevelFile& sFile, const std::vector<std::array<std::int32_t, kColumns>>& rRows) {
  std::string szText = "shooters " + std::to_string(sFile.nShooters) + "\nstars " + std::to_string(sFile.nStars) +
                       "\ngoal " + (sFile.nGoal == SLevelFile::POP_IN_TIME ? "pop-in-time" : "pop-the-top") + "\n";
  if (!sFile.szHelp.empty()) szText += "help " + sFile.szHelp + "\n";
  return szText + "layout\n" + LayoutText(rRows);
}

// The level reader's fault without its line number, which names a line of no file.
std::string Fault(const std::string& szError) {
  const std::size_t n = szError.find(": ");
  return szError.starts_with("line ") && n != std::string::npos ? szError.substr(n + 2) : szError;
}

}  // namespace

std::string CLevelCode::FileText(const SLevelFile& sFile) { return Text(sFile, CellsOf(sFile)); }

std::string CLevelCode::LayoutText(const std::vector<CLevelFormat::SCell>& rCells, std::int32_t nRows) {
  // The qualifier is needed: inside this method the plain name finds the member and not the
  // function above.
  std::string szText = Game::LayoutText(SymbolsOf(rCells, nRows));
  std::string szLayout;
  // The file's rows joined, each padded to its 22 characters, as the level reader keeps them.
  for (std::size_t nStart = 0; nStart < szText.size();) {
    const std::size_t nEnd = szText.find('\n', nStart);
    const std::string_view szRow = std::string_view(szText).substr(nStart, nEnd - nStart);
    szLayout += szRow;
    szLayout.append(22 - szRow.size(), ' ');
    nStart = nEnd + 1;
  }
  return szLayout;
}

std::optional<std::string> CLevelCode::Encode(const SLevelFile& sFile, std::string& szError) {
  if (sFile.szHelp.size() > HELP_LIMIT) {
    szError = "a help key of more than " + std::to_string(HELP_LIMIT) + " characters has no code";
    return std::nullopt;
  }
  const auto rRows = CellsOf(sFile);
  std::string szFault;
  // Decode runs the same Parse on the same kind of text, so a level refused there gets no code
  // here. The check must come before the casts and bit writes below, which test nothing
  // themselves.
  if (!SLevelFile::Parse(Text(sFile, rRows), szFault)) {
    szError = Fault(szFault);
    return std::nullopt;
  }
  CBitWriter sBits;
  sBits.Put(static_cast<std::uint64_t>(sFile.nRows - 1), kRowsBits);
  sBits.Put(static_cast<std::uint64_t>(sFile.nShooters), kShootersBits);
  sBits.Put(static_cast<std::uint64_t>(sFile.nStars), kStarsBits);
  sBits.Put(sFile.nGoal == SLevelFile::POP_IN_TIME ? 1u : 0u, 1);
  sBits.Put(sFile.szHelp.size(), kHelpLengthBits);
  for (char ch : sFile.szHelp) sBits.Put(kHelpAlphabet.find(ch), kHelpCharBits);
  for (std::size_t nRow = 0; nRow < rRows.size(); ++nRow) {
    const auto nRowIndex = static_cast<std::int32_t>(nRow);
    std::uint64_t nValue = 0;
    // Runs from the last column back, so column 0 ends up as the lowest base-43 digit. Cells 5, 2
    // and then empty ones give 2 * 43 + 5 = 91.
    for (std::int32_t nColumn = CellsOf(nRowIndex) - 1; nColumn >= 0; --nColumn) {
      nValue = nValue * kBase + static_cast<std::uint64_t>(rRows[nRow][static_cast<std::size_t>(nColumn)]);
    }
    sBits.Put(nValue, BitsOf(nRowIndex));
  }
  std::string szCode = std::string(1, kAlphabet[kVersion]) + sBits.Text();
  // The checksum covers the version character as well as the bits.
  return szCode + ChecksumOf(szCode);
}

std::optional<SLevelFile> CLevelCode::Decode(std::string_view szCode, std::string& szError) {
  const auto fnFail = [&](std::string szWhy) {
    szError = std::move(szWhy);
    return std::nullopt;
  };
  if (szCode.empty()) return fnFail("the level code is empty");
  if (szCode.size() > CODE_LIMIT) {
    return fnFail("the level code is " + std::to_string(szCode.size()) + " characters long, more than any level");
  }
  // Must precede any use of CBitReader, which would turn the -1 of an unknown character into set
  // bits.
  for (std::size_t n = 0; n < szCode.size(); ++n) {
    if (ValueOf(szCode[n]) < 0) {
      return fnFail("the level code holds " + Shown(szCode[n]) + " at character " + std::to_string(n + 1) +
                    ", which no level code has");
    }
  }
  if (const std::int32_t nVersion = ValueOf(szCode[0]); nVersion != kVersion) {
    return fnFail("the level code is of version " + std::to_string(nVersion) + ", which this game cannot read");
  }
  // 1 + 8 + 4 = 13 characters, the least that lets the 43 header bits be read.
  const std::size_t nMinimum = 1 + (kHeaderBits + 5) / 6 + kChecksumChars;
  if (szCode.size() < nMinimum) return fnFail("the level code is cut short");

  // The header says how long the code must be, so a cut or a stray addition is told as such.
  CBitReader sHeader(szCode.substr(1, szCode.size() - 1 - kChecksumChars));
  SLevelFile sFile;
  sFile.nRows = static_cast<std::int32_t>(sHeader.Get(kRowsBits)) + 1;
  sFile.nShooters = static_cast<std::int32_t>(sHeader.Get(kShootersBits));
  sFile.nStars = static_cast<std::int32_t>(sHeader.Get(kStarsBits));
  sFile.nGoal = sHeader.Get(1) != 0 ? SLevelFile::POP_IN_TIME : SLevelFile::POP_THE_TOP;
  const auto nHelp = static_cast<std::int32_t>(sHeader.Get(kHelpLengthBits));
  std::size_t nBits = kHeaderBits + static_cast<std::size_t>(nHelp) * kHelpCharBits;
  for (std::int32_t nRow = 0; nRow < sFile.nRows; ++nRow) nBits += static_cast<std::size_t>(BitsOf(nRow));
  // One row without help has 43 + 60 = 103 bits, so 18 characters, and 23 with version and
  // checksum.
  const std::size_t nLength = 1 + (nBits + 5) / 6 + kChecksumChars;
  if (szCode.size() < nLength) return fnFail("the level code is cut short");
  if (szCode.size() > nLength) {
    return fnFail("the level code has " + std::to_string(szCode.size() - nLength) + " characters too many");
  }
  const std::string_view szBody = szCode.substr(0, szCode.size() - kChecksumChars);
  if (ChecksumOf(szBody) != szCode.substr(szBody.size())) {
    return fnFail("the level code does not check out: a character is wrong or missing");
  }

  // A matching checksum does not prove the values valid, and the fields are wider than their
  // ranges: shooters can read as 0 or 1023, a help length as 15.
  if (sFile.nShooters < SLevelFile::MIN_SHOOTERS || sFile.nShooters > SLevelFile::MAX_SHOOTERS)
    return fnFail("the level code gives no shooters from 1 to 999");
  if (sFile.nStars > SLevelFile::MAX_STARS) return fnFail("the level code gives more than 1000000 stars");
  if (static_cast<std::size_t>(nHelp) > HELP_LIMIT) return fnFail("the level code gives a help key too long");
  CBitReader sBits(szBody.substr(1));
  sBits.Get(kHeaderBits);
  for (std::int32_t n = 0; n < nHelp; ++n) {
    const std::uint64_t nChar = sBits.Get(kHelpCharBits);
    if (nChar >= kHelpAlphabet.size()) return fnFail("the level code gives a help key no level has");
    sFile.szHelp += kHelpAlphabet[nChar];
  }
  std::vector<std::array<std::int32_t, kColumns>> rRows(static_cast<std::size_t>(sFile.nRows));
  for (std::int32_t nRow = 0; nRow < sFile.nRows; ++nRow) {
    std::uint64_t nValue = sBits.Get(BitsOf(nRow));
    for (std::int32_t nColumn = 0; nColumn < CellsOf(nRow); ++nColumn) {
      // Undoes Encode's packing from column 0 up: 91 % 43 = 5, then 91 / 43 = 2. What remains
      // after the last cell means the number was too large for the row.
      rRows[static_cast<std::size_t>(nRow)][static_cast<std::size_t>(nColumn)] =
          static_cast<std::int32_t>(nValue % kBase);
      nValue /= kBase;
    }
    if (nValue != 0) return fnFail("the level code gives row " + std::to_string(nRow) + " cells no bubble has");
  }
  // At most five padding bits are left here. Requiring zeros keeps codes that differ only in
  // padding from standing for the same level.
  if (sBits.Get(static_cast<std::int32_t>(sBits.BitsLeft())) != 0) return fnFail("the level code ends in stray bits");

  std::string szFault;
  // sFile never gets a layout text of its own, so the level returned is the one Parse makes.
  std::optional<SLevelFile> sLevel = SLevelFile::Parse(Text(sFile, rRows), szFault);
  if (!sLevel) return fnFail("the level in the code cannot be played: " + Fault(szFault));
  return sLevel;
}

// Only cuts off the end and verifies nothing. A text shorter than four characters comes back
// whole, which avoids a wrapped subtraction.
std::string CLevelCode::Checksum(std::string_view szCode) {
  return std::string(szCode.substr(szCode.size() < kChecksumChars ? 0 : szCode.size() - kChecksumChars));
}

}  // namespace Game
