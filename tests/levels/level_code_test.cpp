// Level codes: every level travels and comes back the same, a 20-row level fits a link, and a
// code that is damaged, cut or made up is refused with one reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/level_code.h"
#include "levels/level_file.h"
#include "levels/level_format.h"
#include "levels/levels.h"

namespace {

using Game::CLevelCode;
using Game::CLevelFormat;
using Game::SLevelFile;

// The cells as the game reads them, digits standing for themselves.
std::vector<CLevelFormat::SCell> Cells(const SLevelFile& sFile) {
  // The identity map leaves out any section's colour swap, so two levels compare equal only when
  // their digits do.
  static constexpr std::array<std::int32_t, CLevelFormat::TOTAL_COLOURS> kDigits{0, 1, 2, 3, 4, 5, 6, 7, 8};
  return CLevelFormat::Read(sFile.szLayout, kDigits).rCells;
}

// Text that does not parse is recorded as a failure with the parser's reason, and the caller goes
// on with a default level instead of an empty optional.
SLevelFile Parsed(const std::string& szText) {
  std::string szError;
  const auto sFile = SLevelFile::Parse(szText, szError);
  EXPECT_TRUE(sFile) << szError;
  return sFile.value_or(SLevelFile{});
}

// Twenty full rows of every kind, with a kind change at the start of an even row.
SLevelFile FullLevel() {
  std::string szText = "shooters 999\nstars 1000000\ngoal pop-in-time\nhelp how-to-play\nlayout\n";
  // Each row is 11 cells in 22 characters. The even rows put the separator first, as in "w8",
  // because a run letter must stand before the first cell it changes.
  const char* rRows[] = {"w8 t g v e k p 0m1c2 3", "d4 5 6 7 8 0 1w2m3c4 5", "m8 7 6 5 4 3 2 1 0 t g",
                         " v e k p 8 8 8 8 8 8 8"};
  for (int n = 0; n < 20; ++n) szText += std::string(rRows[n % 4]) + "\n";
  return Parsed(szText);
}

// Layouts are compared as cells, since "m1m2" and "m1 2" spell the same bubbles. Rows are compared
// as well, because an empty row makes no cell.
void ExpectSame(const SLevelFile& sA, const SLevelFile& sB) {
  EXPECT_EQ(sA.nShooters, sB.nShooters);
  EXPECT_EQ(sA.nStars, sB.nStars);
  EXPECT_EQ(sA.nGoal, sB.nGoal);
  EXPECT_EQ(sA.szHelp, sB.szHelp);
  EXPECT_EQ(sA.nRows, sB.nRows);
  EXPECT_EQ(Cells(sA), Cells(sB));
}

TEST(LevelCode, EveryLevelComesBackAsItWas) {
  for (std::int32_t nLevel = 0; nLevel < 100; ++nLevel) {
    SCOPED_TRACE(nLevel + 1);
    std::string szError;
    const auto sFile = SLevelFile::Load(Game::CLevels::LevelFolder() / SLevelFile::FileName(nLevel), szError);
    ASSERT_TRUE(sFile) << szError;
    const auto szCode = CLevelCode::Encode(*sFile, szError);
    ASSERT_TRUE(szCode) << szError;
    // These 64 characters can stand in a link without escaping.
    EXPECT_EQ(szCode->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    const auto sBack = CLevelCode::Decode(*szCode, szError);
    ASSERT_TRUE(sBack) << szError;
    ExpectSame(*sFile, *sBack);
    // The file written from a code reads as the code.
    ExpectSame(*sBack, Parsed(CLevelCode::FileText(*sBack)));
  }
}

TEST(LevelCode, TwentyFullRowsFitALink) {
  const SLevelFile sFile = FullLevel();
  std::string szError;
  const auto szCode = CLevelCode::Encode(sFile, szError);
  ASSERT_TRUE(szCode) << szError;
  // Ten even rows of 11 and ten odd rows of 10 make 210 cells inside the field, so the limit
  // leaves barely one character a cell, with the numbers, goal and help included.
  EXPECT_LE(szCode->size(), 220u);
  const auto sBack = CLevelCode::Decode(*szCode, szError);
  ASSERT_TRUE(sBack) << szError;
  ExpectSame(sFile, *sBack);
}

TEST(LevelCode, LevelsWithoutACodeSayWhy) {
  SLevelFile sFile = FullLevel();
  // The same level has a code with "how-to-play", so the help word alone causes this refusal.
  sFile.szHelp = "a-very-long-help";
  std::string szError;
  EXPECT_FALSE(CLevelCode::Encode(sFile, szError));
  EXPECT_NE(szError.find("help"), std::string::npos) << szError;

  // Filled in by hand, row count included, because the parser itself refuses a layout with no
  // coloured bubble.
  SLevelFile sStone;
  sStone.nShooters = 5;
  sStone.szLayout = "t . . . . . . . . . . ";
  sStone.nRows = 1;
  EXPECT_FALSE(CLevelCode::Encode(sStone, szError));
  EXPECT_NE(szError.find("no coloured bubble"), std::string::npos) << szError;
}

TEST(LevelCode, BadCodesGiveOneReason) {
  std::string szError;
  const std::string szGood = CLevelCode::Encode(FullLevel(), szError).value_or("");
  ASSERT_FALSE(szGood.empty()) << szError;
  std::string szFlipped = szGood;
  // The new character is always a different one and still in the alphabet, so the character check
  // passes it and the checksum has to catch it.
  szFlipped[40] = szFlipped[40] == 'A' ? 'B' : 'A';
  std::string szOtherVersion = szGood;
  // The first character holds the version: a code starting with "B" is read, one starting with "C"
  // is reported as version 2.
  szOtherVersion[0] = 'C';

  // Positions in a reason count from one: the "%" put at index 9 is named as character 10. A space
  // is shown as its byte, since it would be hard to see in the message.
  const struct {
    const char* szName;
    std::string szCode;
    const char* szReason;
  } rCases[] = {
      {"empty", "", "is empty"},
      {"a stray character", szGood.substr(0, 9) + "%" + szGood.substr(10), "\"%\" at character 10"},
      {"a control byte", std::string("B\x01zz"), "byte \\x01"},
      {"a space", " " + szGood, "byte \\x20"},
      {"another version", szOtherVersion, "version 2"},
      {"cut short", szGood.substr(0, szGood.size() - 7), "cut short"},
      {"only a version", "B", "cut short"},
      {"something added", szGood + "AAA", "3 characters too many"},
      {"a changed character", szFlipped, "does not check out"},
      {"hostile length", std::string(100000, 'B'), "more than any level"},
  };
  for (const auto& sCase : rCases) {
    SCOPED_TRACE(sCase.szName);
    // Without this a reason left by the case before could satisfy the search below.
    szError.clear();
    EXPECT_FALSE(CLevelCode::Decode(sCase.szCode, szError));
    EXPECT_NE(szError.find(sCase.szReason), std::string::npos) << szError;
    EXPECT_EQ(szError.find('\n'), std::string::npos);
    EXPECT_LT(szError.size(), 120u) << szError;
  }
}

TEST(LevelCode, TheChecksumNamesTheLevel) {
  std::string szError;
  SLevelFile sFile = FullLevel();
  const std::string szA = CLevelCode::Encode(sFile, szError).value_or("");
  sFile.nShooters = 998;
  const std::string szB = CLevelCode::Encode(sFile, szError).value_or("");
  EXPECT_EQ(CLevelCode::Checksum(szA).size(), 4u);
  EXPECT_NE(CLevelCode::Checksum(szA), CLevelCode::Checksum(szB));
}

}  // namespace
