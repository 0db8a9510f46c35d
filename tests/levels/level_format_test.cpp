// The layout reader: the character rules, the coloured-type runs and the row bookkeeping.
#include <gtest/gtest.h>

#include <string>

#include "levels/level_format.h"
#include "levels/levels.h"

namespace {

using Game::CLevelFormat;
using Game::CLevels;
using TYPE = CLevelFormat::TYPE;
using COLOUR = CLevelFormat::COLOUR;
using SCell = CLevelFormat::SCell;

CLevelFormat::SLayout ReadInSection(const std::string& szLayout, int nSection) {
  return CLevelFormat::Read(szLayout, CLevels::SectionColourMap(nSection));
}

TEST(LevelFormat, EmptyLayoutHasNoBubbleAndNoRow) {
  const auto sLayout = ReadInSection("", 0);
  EXPECT_TRUE(sLayout.rCells.empty());
  EXPECT_EQ(sLayout.nRows, 0);
  EXPECT_EQ(sLayout.nCompleteRows, 0);
}

TEST(LevelFormat, DigitColourDependsOnTheSection) {
  struct SCase {
    int nSection;
    COLOUR colour;
  };
  for (const SCase& sCase :
       {SCase{0, COLOUR::YELLOW}, SCase{1, COLOUR::RED}, SCase{2, COLOUR::BROWN}, SCase{9, COLOUR::YELLOW}}) {
    const auto sLayout = ReadInSection("5", sCase.nSection);
    ASSERT_EQ(sLayout.rCells.size(), 1u) << "section " << sCase.nSection;
    EXPECT_EQ(sLayout.rCells[0], (SCell{0, 0, TYPE::COLOURED, sCase.colour})) << "section " << sCase.nSection;
  }
}

TEST(LevelFormat, EveryDigitOfSectionZeroIsItsOwnColour) {
  const auto sLayout = ReadInSection("012345678", 0);
  ASSERT_EQ(sLayout.rCells.size(), 9u);
  for (int n = 0; n < 9; ++n) {
    EXPECT_EQ(sLayout.rCells[static_cast<std::size_t>(n)], (SCell{n, 0, TYPE::COLOURED, static_cast<COLOUR>(n)}));
  }
}

TEST(LevelFormat, TypeRunsLastUntilTheNextRunLetter) {
  // "m1 2c3": two mystery bubbles, then an ordinary one; the space takes no cell.
  EXPECT_EQ(ReadInSection("m1 2c3", 0).rCells, (std::vector<SCell>{{0, 0, TYPE::MYSTERY, COLOUR::MAGENTA},
                                                                   {1, 0, TYPE::MYSTERY, COLOUR::ORANGE},
                                                                   {2, 0, TYPE::COLOURED, COLOUR::BROWN}}));
  // A stone inside the run takes a cell and leaves the run going.
  EXPECT_EQ(ReadInSection("m1t2c3", 0).rCells, (std::vector<SCell>{{0, 0, TYPE::MYSTERY, COLOUR::MAGENTA},
                                                                   {1, 0, TYPE::STONE, COLOUR::NO_COLOUR},
                                                                   {2, 0, TYPE::MYSTERY, COLOUR::ORANGE},
                                                                   {3, 0, TYPE::COLOURED, COLOUR::BROWN}}));
  // Swap runs, and a run carried over into the next row.
  EXPECT_EQ(ReadInSection("w0..........0c0", 0).rCells, (std::vector<SCell>{{0, 0, TYPE::SWAP, COLOUR::RED},
                                                                            {0, 1, TYPE::SWAP, COLOUR::RED},
                                                                            {1, 1, TYPE::COLOURED, COLOUR::RED}}));
}

TEST(LevelFormat, LetterCellsHaveTheirTypeAndNoColour) {
  EXPECT_EQ(ReadInSection("tgkev", 0).rCells, (std::vector<SCell>{{0, 0, TYPE::STONE, COLOUR::NO_COLOUR},
                                                                  {1, 0, TYPE::GLASS, COLOUR::NO_COLOUR},
                                                                  {2, 0, TYPE::SPIKES, COLOUR::NO_COLOUR},
                                                                  {3, 0, TYPE::ELECTRIC, COLOUR::NO_COLOUR},
                                                                  {4, 0, TYPE::EVIL, COLOUR::NO_COLOUR}}));
}

TEST(LevelFormat, OtherCharactersAreEmptyCells) {
  // ".", "x", "9", capitals and punctuation each take one cell and make no bubble.
  const auto sLayout = ReadInSection(".x9T#1", 0);
  ASSERT_EQ(sLayout.rCells.size(), 1u);
  EXPECT_EQ(sLayout.rCells[0], (SCell{5, 0, TYPE::COLOURED, COLOUR::MAGENTA}));
}

TEST(LevelFormat, NonAsciiCharactersTakeOneCellPerSixteenBitUnit) {
  // "é" is one 16-bit unit (two UTF-8 bytes), "😀" two units (four bytes).
  EXPECT_EQ(ReadInSection("\xC3\xA9"
                          "1",
                          0)
                .rCells,
            (std::vector<SCell>{{1, 0, TYPE::COLOURED, COLOUR::MAGENTA}}));
  EXPECT_EQ(ReadInSection("\xF0\x9F\x98\x80"
                          "1",
                          0)
                .rCells,
            (std::vector<SCell>{{2, 0, TYPE::COLOURED, COLOUR::MAGENTA}}));
}

TEST(LevelFormat, ElevenCellsMakeARow) {
  const auto sLayout = ReadInSection(
      "00000000000"
      "0",
      0);
  ASSERT_EQ(sLayout.rCells.size(), 12u);
  EXPECT_EQ(sLayout.rCells[10].nColumn, 10);
  EXPECT_EQ(sLayout.rCells[11].nColumn, 0);
  EXPECT_EQ(sLayout.rCells[11].nRow, 1);
  EXPECT_EQ(sLayout.nRows, 2);
  EXPECT_EQ(sLayout.nCompleteRows, 1);

  // Separators and run letters take no cell, so a 22-character row is still one row.
  const auto sRow = ReadInSection(". 0 0 0 . 1m1c1 . . . ", 0);
  EXPECT_EQ(sRow.nRows, 1);
  EXPECT_EQ(sRow.nCompleteRows, 1);
  ASSERT_EQ(sRow.rCells.size(), 6u);
  EXPECT_EQ(sRow.rCells[4], (SCell{6, 0, TYPE::MYSTERY, COLOUR::MAGENTA}));
}

TEST(LevelFormat, RowsPastTheGridAreIgnored) {
  std::string szLayout;
  for (int nRow = 0; nRow < 205; ++nRow) szLayout += (nRow == 199 || nRow == 200) ? "t.........." : "...........";
  const auto sLayout = ReadInSection(szLayout, 0);
  EXPECT_EQ(sLayout.nRows, 200);
  EXPECT_EQ(sLayout.nCompleteRows, 200);
  EXPECT_EQ(sLayout.rCells, (std::vector<SCell>{{0, 199, TYPE::STONE, COLOUR::NO_COLOUR}}));
}

TEST(LevelFormat, ColumnTenOfAnOddRowStaysEmptyButTakesItsCell) {
  // Eleven cells a row, every one a bubble: the odd rows lose their last one.
  const std::string szFull = std::string(11 * 4, '1');
  const auto sLayout = ReadInSection(szFull + "2", 0);
  EXPECT_EQ(sLayout.nRows, 5);
  EXPECT_EQ(sLayout.nCompleteRows, 4);
  EXPECT_EQ(sLayout.rCells.size(), 11u + 10u + 11u + 10u + 1u);
  for (const SCell& sCell : sLayout.rCells) {
    EXPECT_FALSE(sCell.nRow % 2 == 1 && sCell.nColumn == 10) << "row " << sCell.nRow;
  }
  EXPECT_EQ(sLayout.rCells.back(), (SCell{0, 4, TYPE::COLOURED, COLOUR::ORANGE}));
  // Every kind of cell is left out there.
  for (const char* szCell : {"3", "t", "g", "k", "e", "v", "m3", "w3"}) {
    const auto sOdd = ReadInSection(std::string(21, '.') + szCell + "c1", 0);
    ASSERT_EQ(sOdd.rCells.size(), 1u) << szCell;
    EXPECT_EQ(sOdd.rCells[0], (SCell{0, 2, TYPE::COLOURED, COLOUR::MAGENTA})) << szCell;
  }
}

}  // namespace
