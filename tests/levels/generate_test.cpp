// The level generator over many seeds: size, alphabet, symmetry, fill and colours.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/engine.h"
#include "levels/generate.h"
#include "levels/level_format.h"
#include "levels/levels.h"

namespace {

using Game::CGenerate;
using Game::CLevelFormat;
using Game::CLevels;

constexpr int ROWS = 59;
constexpr int ROW_LENGTH = 22;

// Generates into a level and puts its layout back afterwards.
class Generator : public ::testing::Test {
 protected:
  void SetUp() override { m_szSaved = CLevels::LevelData()[m_nLevel]; }
  void TearDown() override { CLevels::LevelData()[m_nLevel] = m_szSaved; }

  const std::string& Generate(std::uint64_t nSeed) {
    engine::GetPlayRandom().Seed(nSeed);
    CGenerate::GenerateLevel(static_cast<std::int32_t>(m_nLevel));
    return CLevels::LevelData()[m_nLevel];
  }
  // Cell character of (column, row) in generated text: separator first, then the cell.
  static char CellAt(const std::string& szText, int nColumn, int nRow) {
    return szText[static_cast<std::size_t>(nRow * ROW_LENGTH + nColumn * 2 + 1)];
  }

  engine::Engine m_rEngine;
  std::size_t m_nLevel = 23;  // section 2, where digits 0, 1, 2 are magenta, red, turquoise
  std::string m_szSaved;
};

TEST_F(Generator, TextIsFiftyNineRowsOfSpacedCells) {
  for (std::uint64_t nSeed = 1; nSeed <= 200; ++nSeed) {
    const std::string& szText = Generate(nSeed);
    ASSERT_EQ(szText.size(), static_cast<std::size_t>(ROWS * ROW_LENGTH)) << "seed " << nSeed;
    for (std::size_t n = 0; n < szText.size(); ++n) {
      if (n % 2 == 0) {
        ASSERT_EQ(szText[n], ' ') << "seed " << nSeed << " at " << n;
      } else {
        ASSERT_NE(std::string(".012").find(szText[n]), std::string::npos) << "seed " << nSeed << " at " << n;
      }
    }
  }
}

TEST_F(Generator, MirroredCellsMatchAndTheBlockKeepsItsOutline) {
  for (std::uint64_t nSeed = 1; nSeed <= 200; ++nSeed) {
    const std::string& szText = Generate(nSeed);
    for (int nRow = 0; nRow < ROWS; ++nRow) {
      const bool bEven = nRow % 2 == 0;
      for (int nColumn = 0; nColumn < 11; ++nColumn) {
        const char ch = CellAt(szText, nColumn, nRow);
        const int nMirror = (bEven ? 10 : 9) - nColumn;
        if (nMirror >= 0) {
          EXPECT_EQ(ch, CellAt(szText, nMirror, nRow)) << "seed " << nSeed << " row " << nRow;
        }
        // Only columns 2..8 of even rows and 1..8 of odd rows are ever filled.
        const bool bInBlock = nColumn >= (bEven ? 2 : 1) && nColumn <= 8;
        if (!bInBlock) {
          EXPECT_EQ(ch, '.') << "seed " << nSeed << " row " << nRow << " column " << nColumn;
        }
      }
    }
  }
}

TEST_F(Generator, RowsLoseAtMostTheirRemovalsAndTheFirstRowsStartFull) {
  std::set<int> rFullRowsSeen;
  for (std::uint64_t nSeed = 1; nSeed <= 300; ++nSeed) {
    const std::string& szText = Generate(nSeed);
    int nLeadingFull = 0;
    bool bStillFull = true;
    for (int nRow = 0; nRow < ROWS; ++nRow) {
      int nCells = 0;
      for (int nColumn = 0; nColumn < 11; ++nColumn) nCells += CellAt(szText, nColumn, nRow) != '.';
      const int nFull = nRow % 2 == 0 ? 7 : 8;
      // Two removals of up to two cells in an even row, one in an odd row.
      EXPECT_GE(nCells, nRow % 2 == 0 ? nFull - 4 : nFull - 2) << "seed " << nSeed << " row " << nRow;
      bStillFull = bStillFull && nCells == nFull;
      if (bStillFull) ++nLeadingFull;
    }
    rFullRowsSeen.insert(std::min(nLeadingFull, 3));
  }
  // The untouched top rows number 0, 1 or 2 (and, rarely, more when early draws remove nothing).
  EXPECT_TRUE(rFullRowsSeen.count(0) && rFullRowsSeen.count(1) && rFullRowsSeen.count(2));
}

TEST_F(Generator, LoadsAsColouredBubblesInTheSectionsFirstThreeColours) {
  std::set<CLevelFormat::COLOUR> rColours;
  for (std::uint64_t nSeed = 1; nSeed <= 50; ++nSeed) {
    Generate(nSeed);
    const auto sLayout = CLevels::ReadLayout(static_cast<std::int32_t>(m_nLevel));
    EXPECT_EQ(sLayout.nRows, ROWS);
    EXPECT_EQ(sLayout.nCompleteRows, ROWS);
    for (const auto& sCell : sLayout.rCells) {
      EXPECT_EQ(sCell.type, CLevelFormat::TYPE::COLOURED);
      rColours.insert(sCell.colour);
    }
  }
  EXPECT_EQ(rColours, (std::set<CLevelFormat::COLOUR>{CLevelFormat::COLOUR::MAGENTA, CLevelFormat::COLOUR::RED,
                                                      CLevelFormat::COLOUR::TURQUOISE}));
}

TEST_F(Generator, SameSeedSameLayoutAndOtherLevelsUntouched) {
  const std::string szFirst = Generate(77);
  const std::string szLevelOne = CLevels::LevelData()[0];
  EXPECT_EQ(Generate(77), szFirst);
  EXPECT_NE(Generate(78), szFirst);
  EXPECT_EQ(CLevels::LevelData()[0], szLevelOne);
}

TEST(GeneratorCells, EachCodeWritesItsCharacter) {
  struct SCase {
    CGenerate::SBubble sBubble;
    char ch;
  };
  for (const SCase& sCase :
       {SCase{{0, 0}, '.'}, SCase{{0, 5}, '.'}, SCase{{1, 0}, '0'}, SCase{{1, 8}, '8'}, SCase{{2, 0}, 't'},
        SCase{{4, 0}, 'g'}, SCase{{5, 0}, 'v'}, SCase{{6, 0}, 'k'}, SCase{{7, 0}, 'e'},
        // Kinds and colours the text cannot name still take their cell.
        SCase{{1, 9}, '.'}, SCase{{1, -1}, '.'}, SCase{{3, 0}, '.'}, SCase{{8, 2}, '.'}}) {
    EXPECT_EQ(CGenerate::CellCharacter(sCase.sBubble), sCase.ch)
        << "code " << sCase.sBubble.nType << " colour " << sCase.sBubble.nColour;
  }
}

}  // namespace
