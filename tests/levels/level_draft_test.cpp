// The editor's level: painting with and without the mirror, rows, undo and redo, refusals that
// say why, and a drawn level that reads back through its code.
#include <gtest/gtest.h>

#include <string>

#include "levels/level_code.h"
#include "levels/level_draft.h"

namespace {

using Game::CLevelCode;
using Game::CLevelDraft;
using TYPE = CLevelDraft::TYPE;

TEST(LevelDraft, TheMirrorPaintsTheCellAcrossTheField) {
  // An even row has 11 cells, so the mirror of a column is 10 minus it: 3 gives 7, and 5 is its
  // own mirror. An odd row has 10, so it is 9 minus the column: 4 gives 5.
  const struct {
    int nColumn;
    int nRow;
    int nMirror;
  } rCases[] = {{0, 0, 10}, {3, 0, 7}, {5, 0, 5}, {0, 1, 9}, {4, 1, 5}, {9, 3, 0}};
  for (const auto& s : rCases) {
    SCOPED_TRACE(std::to_string(s.nColumn) + "," + std::to_string(s.nRow));
    // A fresh draft for each case keeps earlier paint from passing for this one's. Four rows are
    // needed to reach row 3.
    CLevelDraft sDraft(4);
    sDraft.SetMirror(true);
    ASSERT_EQ(sDraft.Paint(s.nColumn, s.nRow, TYPE::SWAP, 6), "");
    const CLevelDraft::SCell sSwap{true, TYPE::SWAP, 6};
    EXPECT_EQ(sDraft.At(s.nColumn, s.nRow), sSwap);
    EXPECT_EQ(sDraft.At(s.nMirror, s.nRow), sSwap);
    // Erasing from the mirrored side must clear the cell first painted, so the mirror works in
    // both directions.
    ASSERT_EQ(sDraft.Erase(s.nMirror, s.nRow), "");
    EXPECT_FALSE(sDraft.At(s.nColumn, s.nRow).bFilled);
  }
}

TEST(LevelDraft, RefusalsSayWhyAndChangeNothing) {
  CLevelDraft sDraft(2);
  // The calls run from top to bottom while the table is built, all on the same draft. Removing
  // rows comes last because the first case needs row 1: the first removal leaves one row and the
  // second is refused.
  const struct {
    const char* szName;
    std::string szFault;
    const char* szWhy;
  } rCases[] = {
      {"odd row's last cell", sDraft.Paint(10, 1, TYPE::COLOURED, 1), "outside the field"},
      {"below the rows", sDraft.Paint(0, 2, TYPE::STONE, 0), "row 2 is not in the level"},
      {"colour out of range", sDraft.Paint(0, 0, TYPE::COLOURED, 9), "digit from 0 to 8"},
      {"shooters", sDraft.SetShooters(0), "from 1 to 999"},
      {"stars", sDraft.SetStars(1000001), "from 0 to 1000000"},
      {"last row", (sDraft.RemoveRow(), sDraft.RemoveRow()), "at least one row"},
  };
  for (const auto& s : rCases) {
    SCOPED_TRACE(s.szName);
    EXPECT_NE(s.szFault.find(s.szWhy), std::string::npos) << s.szFault;
  }
  // Nothing coloured yet: the reader's own reason.
  EXPECT_NE(sDraft.Fault().find("no coloured bubble"), std::string::npos) << sDraft.Fault();
  // One coloured bubble in the remaining row is enough to make the level acceptable.
  ASSERT_EQ(sDraft.Paint(0, 0, TYPE::COLOURED, 2), "");
  EXPECT_EQ(sDraft.Fault(), "");
}

TEST(LevelDraft, UndoAndRedoStepOverEachChange) {
  CLevelDraft sDraft(3);
  sDraft.Paint(1, 0, TYPE::COLOURED, 1);
  sDraft.AddRow();
  sDraft.SetShooters(12);
  sDraft.Paint(1, 0, TYPE::COLOURED, 1);  // no change, no step
  // The repeated paint left no step, so this takes back the shooters, from 12 to the 30 a new
  // draft has.
  EXPECT_TRUE(sDraft.Undo());
  EXPECT_EQ(sDraft.Shooters(), 30);
  EXPECT_TRUE(sDraft.Undo());
  EXPECT_EQ(sDraft.Rows(), 3);
  EXPECT_TRUE(sDraft.Redo());
  EXPECT_EQ(sDraft.Rows(), 4);
  // A new change ends the steps to redo.
  sDraft.Erase(1, 0);
  // The step that set 12 shooters was waiting to be redone until the erase dropped it.
  EXPECT_FALSE(sDraft.Redo());
  EXPECT_TRUE(sDraft.Undo());
  EXPECT_TRUE(sDraft.At(1, 0).bFilled);
  // The steps left are the added row and the first paint, taken back newest first.
  EXPECT_TRUE(sDraft.Undo());
  EXPECT_EQ(sDraft.Rows(), 3);
  EXPECT_TRUE(sDraft.Undo());
  EXPECT_FALSE(sDraft.At(1, 0).bFilled);
  EXPECT_FALSE(sDraft.Undo());
}

// A finger drawn across the field is one change to undo, however many cells it paints.
TEST(LevelDraft, AStrokeIsOneStepToUndo) {
  CLevelDraft sDraft(3);
  ASSERT_EQ(sDraft.Paint(0, 0, TYPE::COLOURED, 1), "");
  sDraft.BeginStroke();
  for (int n = 1; n < 5; ++n) ASSERT_EQ(sDraft.Paint(n, 0, TYPE::COLOURED, 2), "");
  // An erase inside the stroke belongs to the same step as the four paints.
  ASSERT_EQ(sDraft.Erase(0, 0), "");
  sDraft.EndStroke();
  ASSERT_EQ(sDraft.Paint(0, 1, TYPE::STONE, 0), "");
  EXPECT_TRUE(sDraft.Undo());
  EXPECT_FALSE(sDraft.At(0, 1).bFilled);
  // One undo brings back the erased cell and clears all four painted ones.
  EXPECT_TRUE(sDraft.Undo());
  EXPECT_TRUE(sDraft.At(0, 0).bFilled);
  for (int n = 1; n < 5; ++n) EXPECT_FALSE(sDraft.At(n, 0).bFilled) << n;
  EXPECT_TRUE(sDraft.Undo());
  EXPECT_FALSE(sDraft.Undo());
  // A stroke with no change leaves no step.
  sDraft.BeginStroke();
  sDraft.EndStroke();
  EXPECT_FALSE(sDraft.Undo());
  // The empty stroke also keeps the steps to redo: the first paint, the whole stroke and the stone
  // come back in three calls.
  EXPECT_TRUE(sDraft.Redo());
  EXPECT_TRUE(sDraft.Redo());
  EXPECT_TRUE(sDraft.Redo());
  EXPECT_TRUE(sDraft.At(0, 1).bFilled);
}

TEST(LevelDraft, ADrawnLevelReadsBackThroughItsCode) {
  CLevelDraft sDraft(3);
  // Kinds change mid-row and at the start of an even row.
  sDraft.Paint(0, 0, TYPE::MYSTERY, 3);
  sDraft.Paint(1, 0, TYPE::COLOURED, 3);
  sDraft.Paint(2, 0, TYPE::GLASS, 0);
  // Column 9 is the last cell of an odd row. The drip run begun here has to end before the swap
  // bubble that opens row 2.
  sDraft.Paint(9, 1, TYPE::DRIP, 8);
  sDraft.Paint(0, 2, TYPE::SWAP, 0);
  sDraft.SetStars(250);
  sDraft.SetGoal(Game::SLevelFile::POP_IN_TIME);
  std::string szError;
  const auto szCode = sDraft.Code(szError);
  ASSERT_TRUE(szCode) << szError;
  const auto sFile = CLevelCode::Decode(*szCode, szError);
  ASSERT_TRUE(sFile) << szError;
  const CLevelDraft sBack(*sFile);
  for (int nRow = 0; nRow < 3; ++nRow) {
    // Column 10 is asked for in row 1 too, though it lies outside the field, and both drafts must
    // answer alike.
    for (int nColumn = 0; nColumn < 11; ++nColumn) EXPECT_EQ(sBack.At(nColumn, nRow), sDraft.At(nColumn, nRow));
  }
  EXPECT_EQ(sBack.Stars(), 250);
  EXPECT_EQ(sBack.Goal(), Game::SLevelFile::POP_IN_TIME);
  EXPECT_EQ(sBack.Rows(), 3);
}

}  // namespace
