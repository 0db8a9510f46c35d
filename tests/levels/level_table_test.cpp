// The level table: every designed layout against its profile, the shape rules every
// layout keeps, and the current-level properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "level_profile.h"
#include "levels/bubble_kinds.h"
#include "levels/level_format.h"
#include "levels/levels.h"

namespace {

using Game::CLevelFormat;
using Game::CLevels;
using TYPE = CLevelFormat::TYPE;

// One row of layout text is eleven two-character columns, and rows follow each other with no line
// break. Level 1, with ten rows, is therefore a string of 220 characters.
constexpr int ROW_LENGTH = 22;

using level_profile::SProfile;

}  // namespace
namespace level_profile {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of SProfile. The unnamed namespace is closed and reopened round it for that reason.
void PrintTo(const SProfile& s, std::ostream* rOut) { *rOut << "level " << s.nLevel << " (" << s.nRows << " rows)"; }
}  // namespace level_profile
namespace {

// The levels that hold bubbles, as the profile table of docs/levels.md lists them.
std::vector<SProfile> DesignedProfiles() {
  std::vector<SProfile> rResult;
  for (const SProfile& sProfile : level_profile::Read()) {
    // Levels without bubbles stay out of the parameterised suites below;
    // ProfileTableListsEveryLevel still checks their row and bubble counts.
    if (sProfile.Bubbles() > 0) rResult.push_back(sProfile);
  }
  return rResult;
}

// Of the first fifty, levels 1 and 42 keep the layouts they were first drawn with and every
// other one is its own mirror image. The later pictures (fish, bolts, a leaning top) face one
// way, so they are free of the rule.
std::vector<SProfile> MirroredProfiles() {
  std::vector<SProfile> rResult;
  for (const SProfile& sProfile : DesignedProfiles()) {
    if (sProfile.nLevel <= 50 && sProfile.nLevel != 1 && sProfile.nLevel != 42) rResult.push_back(sProfile);
  }
  return rResult;
}

// Indexed by the numeric value of a cell's colour, so the order must follow the COLOUR enum. The
// spelling must match the profiles, because LayoutMatchesItsProfile compares the names as text.
constexpr const char* COLOUR_NAMES[] = {"RED",    "MAGENTA", "ORANGE", "BROWN", "TURQUOISE",
                                        "YELLOW", "CYAN",    "GREEN",  "PINK"};

// Takes the one-based level number: Layout(42) reads entry 41. Level 0 would become a huge
// unsigned index, so callers must start at 1.
const std::string& Layout(int nLevel) { return CLevels::LevelData()[static_cast<std::size_t>(nLevel - 1)]; }

using CellMap = std::map<std::pair<int, int>, CLevelFormat::SCell>;  // (row, column) -> cell

// Takes the one-based number as well, while ReadLayout wants the index. If two cells shared a
// position, the later one would replace the earlier.
CellMap Cells(int nLevel) {
  CellMap rCells;
  for (const auto& sCell : CLevels::ReadLayout(nLevel - 1).rCells) rCells[{sCell.nRow, sCell.nColumn}] = sCell;
  return rCells;
}

// The six neighbours of a cell; odd rows sit half a cell to the right.
std::vector<std::pair<int, int>> Neighbours(int nRow, int nColumn) {
  static constexpr int EVEN_X[6] = {0, 1, 0, -1, -1, -1};
  static constexpr int ODD_X[6] = {1, 1, 1, 0, -1, 0};
  static constexpr int Y[6] = {-1, 0, 1, 1, 0, -1};
  std::vector<std::pair<int, int>> rResult;
  // Cell (2, 3) touches columns 2 and 3 of rows 1 and 3; cell (1, 3), in an odd row, touches
  // columns 3 and 4 of rows 0 and 2. Positions outside the field are returned too, so the caller
  // has to look each one up.
  for (int n = 0; n < 6; ++n) rResult.push_back({nRow + Y[n], nColumn + (nRow % 2 ? ODD_X[n] : EVEN_X[n])});
  return rResult;
}

class LevelProfile : public ::testing::TestWithParam<SProfile> {};

TEST_P(LevelProfile, LayoutMatchesItsProfile) {
  const SProfile& sProfile = GetParam();
  const auto sLayout = CLevels::ReadLayout(sProfile.nLevel - 1);
  EXPECT_EQ(sLayout.nRows, sProfile.nRows);
  EXPECT_EQ(sLayout.nCompleteRows, sProfile.nRows);

  std::map<std::string, int> rCounts;
  // Maps compare equal only if their keys match too. Without these zeros, a kind the profile lists
  // with a count of 0 would be missing here and fail the comparison; a kind the profile lacks is
  // added by the loop and fails it as well.
  for (const auto& [szKind, nCount] : sProfile.rCounts) rCounts[szKind] = 0;
  std::set<std::string> rColours;
  for (const auto& sCell : sLayout.rCells) {
    ++rCounts[Game::CBubbleKinds::Of(sCell.type).szName];
    // Only coloured cells count towards the colours, and only for them is the colour used as an
    // index into the names.
    if (CLevelFormat::IsColoured(sCell.type)) rColours.insert(COLOUR_NAMES[static_cast<int>(sCell.colour)]);
    // Row 0 holds nothing that could not be popped off it.
    if (sCell.nRow == 0) {
      EXPECT_TRUE(sCell.type == TYPE::COLOURED || sCell.type == TYPE::MYSTERY) << "column " << sCell.nColumn;
    }
    // Column 10 of an odd row lies outside the field.
    EXPECT_FALSE(sCell.nRow % 2 == 1 && sCell.nColumn == 10) << "row " << sCell.nRow;
  }
  EXPECT_EQ(rCounts, sProfile.rCounts);
  // Compared as sets, so neither the order of the profile's colours nor how often each occurs
  // matters.
  EXPECT_EQ(rColours, std::set<std::string>(sProfile.rColours.begin(), sProfile.rColours.end()));
}

// The table lists every level, in order, and says what the lab's stats say of each kind.
TEST(LevelTable, ProfileTableListsEveryLevel) {
  const std::vector<SProfile> rProfiles = level_profile::Read();
  // Stops the test on a mismatch, since the loop below uses each profile's position as an index
  // into the level table.
  ASSERT_EQ(rProfiles.size(), CLevels::LevelData().size());
  for (std::size_t n = 0; n < rProfiles.size(); ++n) {
    EXPECT_EQ(rProfiles[n].nLevel, static_cast<int>(n) + 1);
    for (const auto& sKind : Game::CBubbleKinds::KINDS) EXPECT_EQ(rProfiles[n].rCounts.count(sKind.szName), 1u);
    const auto sLayout = CLevels::ReadLayout(static_cast<std::int32_t>(n));
    EXPECT_EQ(sLayout.nRows, rProfiles[n].nRows) << "level " << n + 1;
    EXPECT_EQ(static_cast<int>(sLayout.rCells.size()), rProfiles[n].Bubbles()) << "level " << n + 1;
  }
}

TEST_P(LevelProfile, TextKeepsTheRowConvention) {
  const int nLevel = GetParam().nLevel;
  const std::string& szLayout = Layout(nLevel);
  // The row and offset arithmetic below holds only for whole rows, so a ragged layout ends the
  // test here.
  ASSERT_EQ(szLayout.size() % ROW_LENGTH, 0u);
  for (std::size_t n = 0; n < szLayout.size(); ++n) {
    const std::size_t nRow = n / ROW_LENGTH;
    const std::size_t nOffset = n % ROW_LENGTH;
    // Even rows keep their cells at even offsets, odd rows at odd ones. Character 25 is row 1,
    // offset 3: a cell slot, column 1. Offset 3 of row 0 lies between two cells.
    const bool bCellSlot = (nOffset % 2) == (nRow % 2);
    const char ch = szLayout[n];
    const Game::CBubbleKinds::SKind* rKind = Game::CBubbleKinds::FromLetter(ch);
    if (bCellSlot) {
      // A cell slot holds an empty mark, a colour digit or the letter of a kind without colour.
      // The null test comes first because a digit or a dot need not name a kind.
      EXPECT_TRUE(ch == '.' || (ch >= '0' && ch <= '8') || (rKind != nullptr && !rKind->bColoured))
          << "row " << nRow << " offset " << nOffset;
    } else {
      // Letters of coloured kinds stand between the slots, beside the digit that gives the colour,
      // as in "3m1".
      EXPECT_TRUE(ch == ' ' || (rKind != nullptr && rKind->bColoured)) << "row " << nRow << " offset " << nOffset;
    }
  }
}

TEST_P(LevelProfile, EveryBubbleHangsFromTheTopRow) {
  const CellMap rCells = Cells(GetParam().nLevel);
  std::set<std::pair<int, int>> rSeen;
  std::vector<std::pair<int, int>> rStack;
  // A flood fill: every bubble of row 0 is a starting point, and the loop below spreads from those
  // to whatever touches them.
  for (const auto& [rKey, sCell] : rCells) {
    if (rKey.first == 0) {
      rSeen.insert(rKey);
      rStack.push_back(rKey);
    }
  }
  while (!rStack.empty()) {
    const auto [nRow, nColumn] = rStack.back();
    rStack.pop_back();
    for (const auto& rNext : Neighbours(nRow, nColumn)) {
      // The lookup drops neighbours that are empty or outside the field. The insert succeeds once
      // per cell, so no cell is stacked twice and the loop ends.
      if (rCells.count(rNext) && rSeen.insert(rNext).second) rStack.push_back(rNext);
    }
  }
  // Only positions found in rCells enter rSeen, so equal sizes mean that every bubble was reached.
  EXPECT_EQ(rSeen.size(), rCells.size()) << "bubbles that would fall at the first shot";
}

class MirroredLevel : public ::testing::TestWithParam<SProfile> {};

TEST_P(MirroredLevel, IsItsOwnMirrorImage) {
  const CellMap rCells = Cells(GetParam().nLevel);
  for (const auto& [rKey, sCell] : rCells) {
    // Even rows have columns 0 to 10 and odd rows 0 to 9. Column 2 mirrors to 8 in row 0 but to 7
    // in row 1; column 5 of an even row is its own mirror.
    const int nMirror = (rKey.first % 2 == 0 ? 10 : 9) - rKey.second;
    const auto it = rCells.find({rKey.first, nMirror});
    // Has to be an ASSERT, because the next lines dereference the iterator.
    ASSERT_NE(it, rCells.end()) << "row " << rKey.first << " column " << rKey.second;
    EXPECT_EQ(it->second.type, sCell.type) << "row " << rKey.first << " column " << rKey.second;
    EXPECT_EQ(it->second.colour, sCell.colour) << "row " << rKey.first << " column " << rKey.second;
  }
}

// GoogleTest wants unique suffixes of letters, digits and underscores. The level number gives one,
// so a failing case can be picked out by a filter such as "*Level7".
std::string LevelName(const ::testing::TestParamInfo<SProfile>& rInfo) {
  return "Level" + std::to_string(rInfo.param.nLevel);
}
INSTANTIATE_TEST_SUITE_P(Designed, LevelProfile, ::testing::ValuesIn(DesignedProfiles()), LevelName);
INSTANTIATE_TEST_SUITE_P(Designed, MirroredLevel, ::testing::ValuesIn(MirroredProfiles()), LevelName);

TEST(LevelTable, FirstAndFortySecondLevelsAreTheirDrawnLayouts) {
  // The adjacent literals join into one string, so the trailing space of an even row is part of
  // the layout and each literal must stay 22 characters long.
  EXPECT_EQ(Layout(1),
            ". . 0 0 . . 1 1 . . . "
            " . 0 0 0 . 1 1 1 . . ."
            ". . 0 0 2 2 1 1 . . . "
            " . . . 2 2 2 . . . . ."
            ". . 1 1 2 2 0 0 . . . "
            " . 1 1 1 . 0 0 0 . . ."
            ". . 1 1 2 2 0 0 . . . "
            " . 0 0 2 2 2 . 1 1 . ."
            ". 0 0 0 2 2 . 1 1 1 . "
            " . 0 0 . . . . 1 1 . .");
  EXPECT_EQ(Layout(42),
            ". 1 1 1 1 3 0 0 0 0 . "
            " . 0 0 0 2 2 3 3 3 . ."
            ". . k k g g g k k . . "
            " . 2 2 2 g g 1 1 1 . ."
            ". 3 3m1m1ctm0m0c2 2 . "
            " . 2 2 2 3 3 1 1 1 . ."
            ". . k k g g g k k . . "
            " . 1 1 1 g g 2 2 2 . ."
            ".m3m3m3c3 t 0m0m0m0c. "
            " . 1 1 2 2 3 3 0 0 . ."
            ". . k k g g g k k . . "
            " . 2 2 2 g g 1 1 1 . ."
            ". 0m0m1m1ct 2m2m3m3c. "
            " . 3 3 3 1 1 2 2 2 . ."
            ". 0 k k g g g k k 0 . "
            " . 1 1 1 g g 2 2 2 . ."
            ". 2 2 0 0 t 3 3 1 1 . "
            " . 3 3 3 2 2 0 0 0 . ."
            ". g k k g g g k k g . "
            " . 1 1 2 g g 3 0 0 . ."
            ". 1 1 2 2 t 0 0 3 3 . ");
}

TEST(LevelTable, FirstLevelHoldsTwentyOneRedTwentyOneMagentaFourteenOrange) {
  std::map<CLevelFormat::COLOUR, int> rCounts;
  for (const auto& sCell : CLevels::ReadLayout(0).rCells) ++rCounts[sCell.colour];
  EXPECT_EQ(rCounts, (std::map<CLevelFormat::COLOUR, int>{{CLevelFormat::COLOUR::RED, 21},
                                                          {CLevelFormat::COLOUR::MAGENTA, 21},
                                                          {CLevelFormat::COLOUR::ORANGE, 14}}));
}

TEST(LevelTable, LevelFiftyIsLevelFortyThreeAgain) { EXPECT_EQ(Layout(50), Layout(43)); }

TEST(LevelTable, NoDesignedShapeRepeatsAnother) {
  // Rows as shapes: "o" for a coloured cell, the letter of a special one, "." for an empty one.
  auto Rows = [](int nLevel) {
    std::vector<std::string> rRows;
    const std::string& szLayout = Layout(nLevel);
    for (std::size_t n = 0; n < szLayout.size(); n += ROW_LENGTH) {
      std::string szCells;
      for (std::size_t k = n; k < n + ROW_LENGTH; ++k) {
        const char ch = szLayout[k];
        // Drops spaces and the letters m and c, so layouts that differ only in those or in their
        // colours look alike. ". 3 3m1m1ctm0m0c2 2 . " becomes ".ooootoooo.".
        if (ch != ' ' && ch != 'm' && ch != 'c') szCells += (ch >= '0' && ch <= '8') ? 'o' : ch;
      }
      rRows.push_back(szCells);
    }
    return rRows;
  };
  // A full even row has no other character, so the search returns npos; a full odd row stops at
  // column 10, outside the field. Both are at least 10.
  auto IsFull = [](const std::string& szRow) { return szRow.find_first_not_of('o') >= 10; };
  // A layout copied with a row moved, or slid up or down, would match another in most of its
  // rows at some offset. Full rows are common to many shapes and are not counted.
  for (int nA = 1; nA <= 50; ++nA) {
    for (int nB = nA + 1; nB <= 50; ++nB) {
      if (nA == 43 && nB == 50) continue;
      const auto rA = Rows(nA);
      const auto rB = Rows(nB);
      int nBest = 0;
      // Slides one layout past the other through every offset with at least one row in common: for
      // ten rows against twelve, from -11 to 9. The casts keep the arithmetic signed.
      for (int nShift = -static_cast<int>(rB.size()) + 1; nShift < static_cast<int>(rA.size()); ++nShift) {
        int nSame = 0;
        for (int n = 0; n < static_cast<int>(rB.size()); ++n) {
          const int nRowA = n + nShift;
          if (nRowA < 0 || nRowA >= static_cast<int>(rA.size())) continue;
          const std::string& szRow = rB[static_cast<std::size_t>(n)];
          // The two rows are equal when it matters, so testing one for fullness is enough. A
          // wholly empty row does count as a match.
          nSame += szRow == rA[static_cast<std::size_t>(nRowA)] && !IsFull(szRow);
        }
        nBest = std::max(nBest, nSame);
      }
      // Fewer than three quarters of the shorter layout's rows may match. With ten rows, 7 passes
      // (28 < 30) and 8 fails (32). An empty layout fails too, as 0 is not below 0.
      EXPECT_LT(nBest * 4, 3 * static_cast<int>(std::min(rA.size(), rB.size()))) << "levels " << nA << " and " << nB;
    }
  }
}

// Each of the last five sections is built round its kind: every level of it holds some. (The
// shape rules above hold for them as for the first fifty.)
TEST(LevelTable, EachLaterSectionBringsItsKindToEveryLevel) {
  const std::pair<int, TYPE> rSections[] = {
      {51, TYPE::ELECTRIC}, {61, TYPE::EVIL}, {71, TYPE::SWAP}, {81, TYPE::POISON}, {91, TYPE::DRIP}};
  for (const auto& [nFirst, kind] : rSections) {
    for (int nLevel = nFirst; nLevel < nFirst + 10; ++nLevel) {
      int nKind = 0;
      for (const auto& [rKey, sCell] : Cells(nLevel)) nKind += sCell.type == kind;
      EXPECT_GT(nKind, 0) << "level " << nLevel;
    }
  }
}

// The share of two outlines that is the same: the cells both occupy over the cells of the
// larger one, whatever the bubbles in them.
double SharedOutline(const CellMap& rA, const CellMap& rB) {
  int nShared = 0;
  for (const auto& [rKey, sCell] : rA) nShared += rB.count(rKey) != 0;
  return static_cast<double>(nShared) / static_cast<double>(std::max(rA.size(), rB.size()));
}

// Each later level draws a picture of its own: none is another one's outline with a few cells
// changed, and only a few come close to one. (The first fifty keep the shapes they were drawn
// with, 50 being 43 again.)
TEST(LevelTable, LaterOutlinesAreTheirOwn) {
  std::vector<CellMap> rCells(101);
  for (int n = 1; n <= 100; ++n) rCells[static_cast<std::size_t>(n)] = Cells(n);
  int nClose = 0;
  for (int nB = 51; nB <= 100; ++nB) {
    for (int nA = 1; nA < nB; ++nA) {
      const double fShared = SharedOutline(rCells[static_cast<std::size_t>(nA)], rCells[static_cast<std::size_t>(nB)]);
      EXPECT_LT(fShared, 0.95) << "levels " << nA << " and " << nB;
      nClose += fShared >= 0.9;
    }
  }
  EXPECT_LE(nClose, 6) << "pairs of outlines that share nine tenths of their cells";
}

TEST(LevelTable, SharedOutlineCountsTheCellsOfTheLargerOne) {
  const auto fnRow = [](std::initializer_list<int> rColumns) {
    CellMap rMap;
    for (int nColumn : rColumns) rMap[{0, nColumn}] = CLevelFormat::SCell{nColumn, 0};
    return rMap;
  };
  struct SCase {
    CellMap rA;
    CellMap rB;
    double fShared;
  };
  const SCase rCases[] = {{fnRow({0, 1, 2, 3}), fnRow({0, 1, 2, 3}), 1.0},
                          {fnRow({0, 1, 2, 3}), fnRow({0, 1}), 0.5},
                          {fnRow({0, 1}), fnRow({0, 1, 2, 3}), 0.5},
                          {fnRow({0, 1}), fnRow({5, 6}), 0.0}};
  for (const SCase& sCase : rCases) EXPECT_DOUBLE_EQ(SharedOutline(sCase.rA, sCase.rB), sCase.fShared);
}

int Holding(int nLevel, TYPE kind) {
  int nKind = 0;
  for (const auto& [rKey, sCell] : Cells(nLevel)) nKind += sCell.type == kind;
  return nKind;
}

// A section's first level shows its kind with nothing else beside the coloured bubbles, so the
// hint that opens it is about all there is to learn there.
TEST(LevelTable, EachLaterSectionOpensWithItsKindAlone) {
  const std::pair<int, TYPE> rSections[] = {
      {51, TYPE::ELECTRIC}, {61, TYPE::EVIL}, {71, TYPE::SWAP}, {81, TYPE::POISON}, {91, TYPE::DRIP}};
  for (const auto& [nLevel, kind] : rSections) {
    for (const auto& [rKey, sCell] : Cells(nLevel)) {
      EXPECT_TRUE(sCell.type == kind || sCell.type == TYPE::COLOURED)
          << "level " << nLevel << " row " << rKey.first << " column " << rKey.second;
    }
  }
}

// The later kinds meet in several levels each, poison beyond its own section, and the last
// level holds every kind.
TEST(LevelTable, LaterKindsMeetInSeveralLevels) {
  struct SMeeting {
    TYPE a;
    TYPE b;
  };
  const SMeeting rMeetings[] = {
      {TYPE::POISON, TYPE::DRIP}, {TYPE::POISON, TYPE::SWAP}, {TYPE::EVIL, TYPE::DRIP}, {TYPE::EVIL, TYPE::POISON}};
  for (const SMeeting& sMeeting : rMeetings) {
    int nLevels = 0;
    for (int nLevel = 51; nLevel <= 100; ++nLevel) {
      nLevels += Holding(nLevel, sMeeting.a) > 0 && Holding(nLevel, sMeeting.b) > 0;
    }
    EXPECT_GE(nLevels, 3) << Game::CBubbleKinds::Of(sMeeting.a).szName << " with "
                          << Game::CBubbleKinds::Of(sMeeting.b).szName;
  }
  std::set<int> rPoisonSections;
  for (int nLevel = 51; nLevel <= 100; ++nLevel) {
    if (Holding(nLevel, TYPE::POISON) > 0) rPoisonSections.insert((nLevel - 1) / 10);
  }
  EXPECT_GE(rPoisonSections.size(), 2u);
  for (const auto& sKind : Game::CBubbleKinds::KINDS) EXPECT_GT(Holding(100, sKind.type), 0) << sKind.szName;
}

// Together the later levels show all nine colours, some of them five or more at once.
TEST(LevelTable, LaterLevelsShowEveryColour) {
  std::set<int> rColours;
  int nMostInOne = 0;
  for (int nLevel = 51; nLevel <= 100; ++nLevel) {
    std::set<int> rInLevel;
    for (const auto& [rKey, sCell] : Cells(nLevel)) {
      if (CLevelFormat::IsColoured(sCell.type)) rInLevel.insert(static_cast<int>(sCell.colour));
    }
    rColours.insert(rInLevel.begin(), rInLevel.end());
    nMostInOne = std::max(nMostInOne, static_cast<int>(rInLevel.size()));
  }
  EXPECT_EQ(rColours.size(), 9u);
  EXPECT_GE(nMostInOne, 5);
}

TEST(LevelTable, ColourMapSwapsDigitsOnlyInSectionsOneAndTwo) {
  const std::array<int, 9> IDENTITY{0, 1, 2, 3, 4, 5, 6, 7, 8};
  // Copies the nine entries into an array, so that EXPECT_EQ compares values and prints them on
  // failure.
  auto Section = [](int nSection) {
    const auto rMap = CLevels::SectionColourMap(nSection);
    return std::array<int, 9>{rMap[0], rMap[1], rMap[2], rMap[3], rMap[4], rMap[5], rMap[6], rMap[7], rMap[8]};
  };
  EXPECT_EQ(Section(0), IDENTITY);
  EXPECT_EQ(Section(1), (std::array<int, 9>{5, 1, 2, 3, 4, 0, 6, 7, 8}));
  // Still a permutation, but not only of pairs: 0 and 1 trade places, as do 2 and 4, while 3, 7
  // and 5 form a cycle of three.
  EXPECT_EQ(Section(2), (std::array<int, 9>{1, 0, 4, 7, 2, 3, 6, 5, 8}));
  for (int nSection = 3; nSection < 10; ++nSection) EXPECT_EQ(Section(nSection), IDENTITY) << nSection;
}

TEST(LevelTable, PropertiesFollowTheCurrentLevel) {
  engine::Engine rEngine;
  struct SCase {
    int nIndex;
    int nShooters;
  };
  for (const SCase& sCase : {SCase{0, 25}, SCase{19, 80}, SCase{47, 90}, SCase{99, 23}}) {
    CLevels::SetCurrentLevel(sCase.nIndex);
    EXPECT_EQ(&CLevels::Data(), &CLevels::LevelData()[static_cast<std::size_t>(sCase.nIndex)]);
    EXPECT_EQ(CLevels::Shooters(), sCase.nShooters) << sCase.nIndex;
    EXPECT_EQ(CLevels::Message(), CLevels::PopTheTop) << sCase.nIndex;
  }
}

}  // namespace
