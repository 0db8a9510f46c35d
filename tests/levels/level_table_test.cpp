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
#include "levels/level_format.h"
#include "levels/levels.h"

namespace {

using Game::CLevelFormat;
using Game::CLevels;
using TYPE = CLevelFormat::TYPE;

constexpr int ROW_LENGTH = 22;

// Rows, bubbles per type and colours (as colour letters) of every designed level.
struct SProfile {
  int nLevel;
  int nRows;
  int nColoured;
  int nMystery;
  int nStone;
  int nGlass;
  int nSpikes;
  const char* szColours;
};

void PrintTo(const SProfile& s, std::ostream* rOut) {
  *rOut << "level " << s.nLevel << " (" << s.nRows << " rows, colours " << s.szColours << ")";
}

constexpr SProfile PROFILES[] = {
    {1, 10, 56, 0, 0, 0, 0, "RMO"},       {2, 9, 69, 0, 0, 0, 0, "RMO"},        {3, 11, 63, 0, 0, 0, 0, "RMO"},
    {4, 9, 67, 0, 0, 0, 0, "RMO"},        {5, 10, 70, 0, 0, 0, 0, "RMOB"},      {6, 13, 87, 0, 0, 0, 0, "RMOB"},
    {7, 13, 90, 0, 0, 0, 0, "RMOB"},      {8, 9, 76, 0, 0, 0, 0, "RMOB"},       {9, 9, 71, 0, 0, 0, 0, "RMOB"},
    {10, 9, 85, 0, 0, 0, 0, "RMOB"},      {11, 11, 73, 0, 7, 0, 0, "MOBY"},     {12, 11, 67, 0, 11, 0, 0, "MBY"},
    {13, 14, 108, 0, 5, 0, 0, "MOBY"},    {14, 14, 94, 0, 18, 0, 0, "MOBY"},    {15, 17, 119, 0, 12, 0, 0, "MOY"},
    {16, 16, 97, 0, 17, 0, 0, "MOBY"},    {17, 20, 113, 0, 25, 0, 0, "MOBTY"},  {18, 20, 132, 0, 26, 0, 0, "MOBY"},
    {19, 46, 188, 0, 53, 0, 0, "MOBY"},   {20, 55, 449, 0, 19, 0, 0, "MOBY"},   {21, 15, 107, 0, 0, 20, 0, "RMOTG"},
    {22, 15, 94, 0, 0, 22, 0, "RMOTG"},   {23, 15, 102, 0, 0, 20, 0, "RMTG"},   {24, 15, 111, 0, 0, 16, 0, "RMTG"},
    {25, 15, 86, 0, 15, 15, 0, "RMTG"},   {26, 15, 76, 0, 10, 35, 0, "RMTG"},   {27, 15, 96, 0, 12, 20, 0, "RMTG"},
    {28, 15, 92, 0, 14, 20, 0, "RMTG"},   {29, 15, 106, 0, 4, 13, 0, "RMTG"},   {30, 15, 111, 0, 8, 8, 0, "RMTG"},
    {31, 18, 119, 19, 0, 0, 0, "RMO"},    {32, 18, 116, 16, 7, 0, 0, "RMOB"},   {33, 18, 129, 13, 4, 0, 0, "RMOBT"},
    {34, 18, 110, 9, 30, 0, 0, "RMOB"},   {35, 18, 156, 15, 0, 0, 0, "RMOBT"},  {36, 18, 126, 27, 0, 0, 0, "RMOB"},
    {37, 18, 135, 6, 6, 6, 0, "RMOB"},    {38, 30, 149, 11, 40, 52, 0, "RMOB"}, {39, 18, 61, 11, 15, 44, 0, "RMOB"},
    {40, 18, 144, 0, 0, 0, 0, "RMOB"},    {41, 27, 114, 0, 0, 0, 12, "RMOB"},   {42, 21, 105, 16, 5, 27, 20, "RMOB"},
    {43, 20, 100, 8, 9, 14, 6, "RMOBTY"}, {44, 29, 238, 0, 0, 0, 9, "RMOB"},    {45, 61, 481, 0, 0, 0, 29, "RMOB"},
    {46, 21, 121, 8, 13, 17, 8, "RMOB"},  {47, 21, 120, 0, 7, 7, 23, "RMOB"},   {48, 16, 128, 0, 0, 0, 0, "RMOB"},
    {49, 41, 134, 20, 15, 30, 5, "RMOB"}, {50, 20, 100, 8, 9, 14, 6, "RMOBTY"},
};

// Levels 1 and 42 keep the layouts they were first drawn with; every other designed level is
// its own mirror image.
std::vector<SProfile> MirroredProfiles() {
  std::vector<SProfile> rResult;
  for (const SProfile& sProfile : PROFILES) {
    if (sProfile.nLevel != 1 && sProfile.nLevel != 42) rResult.push_back(sProfile);
  }
  return rResult;
}

const std::string& Layout(int nLevel) { return CLevels::LevelData()[static_cast<std::size_t>(nLevel - 1)]; }

using CellMap = std::map<std::pair<int, int>, CLevelFormat::SCell>;  // (row, column) -> cell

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
  for (int n = 0; n < 6; ++n) rResult.push_back({nRow + Y[n], nColumn + (nRow % 2 ? ODD_X[n] : EVEN_X[n])});
  return rResult;
}

class LevelProfile : public ::testing::TestWithParam<SProfile> {};

TEST_P(LevelProfile, LayoutMatchesItsProfile) {
  const SProfile& sProfile = GetParam();
  const auto sLayout = CLevels::ReadLayout(sProfile.nLevel - 1);
  EXPECT_EQ(sLayout.nRows, sProfile.nRows);
  EXPECT_EQ(sLayout.nCompleteRows, sProfile.nRows);

  std::map<TYPE, int> rCounts;
  std::set<char> rColours;
  for (const auto& sCell : sLayout.rCells) {
    ++rCounts[sCell.type];
    if (CLevelFormat::IsColoured(sCell.type)) rColours.insert("RMOBTYCGP"[static_cast<int>(sCell.colour)]);
    // Row 0 holds nothing that could not be popped off it.
    if (sCell.nRow == 0) {
      EXPECT_TRUE(sCell.type == TYPE::COLOURED || sCell.type == TYPE::MYSTERY) << "column " << sCell.nColumn;
    }
    // Column 10 of an odd row lies outside the field.
    EXPECT_FALSE(sCell.nRow % 2 == 1 && sCell.nColumn == 10) << "row " << sCell.nRow;
  }
  EXPECT_EQ(rCounts[TYPE::COLOURED], sProfile.nColoured);
  EXPECT_EQ(rCounts[TYPE::MYSTERY], sProfile.nMystery);
  EXPECT_EQ(rCounts[TYPE::STONE], sProfile.nStone);
  EXPECT_EQ(rCounts[TYPE::GLASS], sProfile.nGlass);
  EXPECT_EQ(rCounts[TYPE::SPIKES], sProfile.nSpikes);
  EXPECT_EQ(rCounts[TYPE::SWAP] + rCounts[TYPE::EVIL] + rCounts[TYPE::ELECTRIC], 0);
  EXPECT_EQ(rColours, std::set<char>(sProfile.szColours,
                                     sProfile.szColours + std::char_traits<char>::length(sProfile.szColours)));
}

TEST_P(LevelProfile, TextKeepsTheRowConvention) {
  const int nLevel = GetParam().nLevel;
  const std::string& szLayout = Layout(nLevel);
  ASSERT_EQ(szLayout.size() % ROW_LENGTH, 0u);
  for (std::size_t n = 0; n < szLayout.size(); ++n) {
    const std::size_t nRow = n / ROW_LENGTH;
    const std::size_t nOffset = n % ROW_LENGTH;
    const bool bCellSlot = (nOffset % 2) == (nRow % 2);
    const char ch = szLayout[n];
    if (bCellSlot) {
      EXPECT_NE(std::string(".012345tgk").find(ch), std::string::npos) << "row " << nRow << " offset " << nOffset;
    } else {
      EXPECT_NE(std::string(" mc").find(ch), std::string::npos) << "row " << nRow << " offset " << nOffset;
    }
  }
}

TEST_P(LevelProfile, EveryBubbleHangsFromTheTopRow) {
  const CellMap rCells = Cells(GetParam().nLevel);
  std::set<std::pair<int, int>> rSeen;
  std::vector<std::pair<int, int>> rStack;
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
      if (rCells.count(rNext) && rSeen.insert(rNext).second) rStack.push_back(rNext);
    }
  }
  EXPECT_EQ(rSeen.size(), rCells.size()) << "bubbles that would fall at the first shot";
}

class MirroredLevel : public ::testing::TestWithParam<SProfile> {};

TEST_P(MirroredLevel, IsItsOwnMirrorImage) {
  const CellMap rCells = Cells(GetParam().nLevel);
  for (const auto& [rKey, sCell] : rCells) {
    const int nMirror = (rKey.first % 2 == 0 ? 10 : 9) - rKey.second;
    const auto it = rCells.find({rKey.first, nMirror});
    ASSERT_NE(it, rCells.end()) << "row " << rKey.first << " column " << rKey.second;
    EXPECT_EQ(it->second.type, sCell.type) << "row " << rKey.first << " column " << rKey.second;
    EXPECT_EQ(it->second.colour, sCell.colour) << "row " << rKey.first << " column " << rKey.second;
  }
}

std::string LevelName(const ::testing::TestParamInfo<SProfile>& rInfo) {
  return "Level" + std::to_string(rInfo.param.nLevel);
}
INSTANTIATE_TEST_SUITE_P(Designed, LevelProfile, ::testing::ValuesIn(PROFILES), LevelName);
INSTANTIATE_TEST_SUITE_P(Designed, MirroredLevel, ::testing::ValuesIn(MirroredProfiles()), LevelName);

TEST(LevelTable, FirstAndFortySecondLevelsAreTheirDrawnLayouts) {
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
        if (ch != ' ' && ch != 'm' && ch != 'c') szCells += (ch >= '0' && ch <= '8') ? 'o' : ch;
      }
      rRows.push_back(szCells);
    }
    return rRows;
  };
  auto IsFull = [](const std::string& szRow) { return szRow.find_first_not_of('o') >= 10; };
  // A layout copied with a row moved, or slid up or down, would match another in most of its
  // rows at some offset. Full rows are common to many shapes and are not counted.
  for (int nA = 1; nA <= 50; ++nA) {
    for (int nB = nA + 1; nB <= 50; ++nB) {
      if (nA == 43 && nB == 50) continue;
      const auto rA = Rows(nA);
      const auto rB = Rows(nB);
      int nBest = 0;
      for (int nShift = -static_cast<int>(rB.size()) + 1; nShift < static_cast<int>(rA.size()); ++nShift) {
        int nSame = 0;
        for (int n = 0; n < static_cast<int>(rB.size()); ++n) {
          const int nRowA = n + nShift;
          if (nRowA < 0 || nRowA >= static_cast<int>(rA.size())) continue;
          const std::string& szRow = rB[static_cast<std::size_t>(n)];
          nSame += szRow == rA[static_cast<std::size_t>(nRowA)] && !IsFull(szRow);
        }
        nBest = std::max(nBest, nSame);
      }
      EXPECT_LT(nBest * 4, 3 * static_cast<int>(std::min(rA.size(), rB.size()))) << "levels " << nA << " and " << nB;
    }
  }
}

TEST(LevelTable, UndesignedLevelsAreEmptyBlocksOfRisingHeight) {
  for (int nLevel = 51; nLevel <= 100; ++nLevel) {
    const int nRows = 24 + 3 * ((nLevel - 51) / 10);
    const auto sLayout = CLevels::ReadLayout(nLevel - 1);
    EXPECT_TRUE(sLayout.rCells.empty()) << "level " << nLevel;
    EXPECT_EQ(sLayout.nCompleteRows, nRows) << "level " << nLevel;
    EXPECT_EQ(Layout(nLevel).size(), static_cast<std::size_t>(nRows * ROW_LENGTH)) << "level " << nLevel;
    EXPECT_EQ(CLevels::LevelShooters(nLevel - 1), 30);
    EXPECT_EQ(CLevels::LevelStarDifficulty(nLevel - 1), 0);
  }
}

TEST(LevelTable, ColourMapSwapsDigitsOnlyInSectionsOneAndTwo) {
  const std::array<int, 9> IDENTITY{0, 1, 2, 3, 4, 5, 6, 7, 8};
  auto Section = [](int nSection) {
    const auto rMap = CLevels::SectionColourMap(nSection);
    return std::array<int, 9>{rMap[0], rMap[1], rMap[2], rMap[3], rMap[4], rMap[5], rMap[6], rMap[7], rMap[8]};
  };
  EXPECT_EQ(Section(0), IDENTITY);
  EXPECT_EQ(Section(1), (std::array<int, 9>{5, 1, 2, 3, 4, 0, 6, 7, 8}));
  EXPECT_EQ(Section(2), (std::array<int, 9>{1, 0, 4, 7, 2, 3, 6, 5, 8}));
  for (int nSection = 3; nSection < 10; ++nSection) EXPECT_EQ(Section(nSection), IDENTITY) << nSection;
}

TEST(LevelTable, PropertiesFollowTheCurrentLevel) {
  engine::Engine rEngine;
  struct SCase {
    int nIndex;
    int nShooters;
  };
  for (const SCase& sCase : {SCase{0, 25}, SCase{19, 80}, SCase{47, 90}, SCase{99, 30}}) {
    CLevels::SetCurrentLevel(sCase.nIndex);
    EXPECT_EQ(&CLevels::Data(), &CLevels::LevelData()[static_cast<std::size_t>(sCase.nIndex)]);
    EXPECT_EQ(CLevels::Shooters(), sCase.nShooters) << sCase.nIndex;
    EXPECT_EQ(CLevels::Message(), CLevels::PopTheTop) << sCase.nIndex;
  }
}

}  // namespace
