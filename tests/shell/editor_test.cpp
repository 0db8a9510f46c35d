// The level editor: drawing by pointer and keys, the mirror, rows, undo and redo, the reason a
// level cannot be played yet, playing it and coming back, proving it, sharing and pasting codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/editor_scene.h"
#include "app/script/script.h"
#include "base/texts.h"
#include "engine/render/ui.h"
#include "engine/services/device.h"
#include "levels/level_code.h"
#include "levels/levels.h"
#include "levels/my_levels.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using Game::CBubbleKinds;
using Game::CLevelDraft;

class EditorTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    App::CEditorScene::ResetSession();
  }
  void TearDown() override {
    ShellTest::TearDown();
    App::CEditorScene::ResetSession();
  }
  CRun& Open(const std::string& szLanguage = "en") {
    CRun& rRun = Start(szLanguage, "Editor");
    rRun.Frames(2);
    return rRun;
  }
  App::CEditor& Editor() { return *Run().Scenes().FindFirstActive<App::CEditor>(); }
  const CLevelDraft& Draft() { return App::CEditorScene::Session().sDraft; }
  CLevelDraft::SCell At(int nColumn, int nRow) { return Draft().At(nColumn, nRow); }
  static CLevelDraft::SCell Bubble(CBubbleKinds::TYPE type, int nDigit = 0) {
    return {true, type, Game::CLevelFormat::IsColoured(type) ? nDigit : 0};
  }
  void Key(engine::Key key) {
    Run().Input().ScriptKeyTap(key);
    Run().Frames(1);
  }
  void CtrlKey(engine::Key key) {
    Run().Input().ScriptKeyDown(engine::Key::Ctrl);
    Run().Input().ScriptKeyTap(key);
    Run().Input().ScriptKeyUp(engine::Key::Ctrl);
    Run().Frames(1);
  }
  // A press at one cell, drags over the others, and the release, through the real pointer path.
  void Stroke(const std::vector<std::pair<int, int>>& rCells) {
    engine::Input& rInput = Run().Input();
    for (std::size_t n = 0; n < rCells.size(); ++n) {
      const engine::Vec2 sAt = Editor().CellCentre(rCells[n].first, rCells[n].second);
      if (n == 0) {
        rInput.ScriptPressWorld(sAt);
      } else {
        rInput.ScriptDragWorld(sAt);
      }
      Run().Frames(1);
    }
    rInput.ScriptReleaseWorld(Editor().CellCentre(rCells.back().first, rCells.back().second));
    Run().Frames(1);
  }
  std::string Note() { return Editor().NoteText(); }
};

TEST_F(EditorTest, APointerPaintsTheBubbleInHandAndTheEraserEmpties) {
  Open();
  ASSERT_EQ(Draft().Rows(), App::SEditorSession::NEW_ROWS);
  ASSERT_TRUE(Run().Tap("Colour 4"));
  Stroke({{2, 1}});
  EXPECT_EQ(At(2, 1), Bubble(CBubbleKinds::COLOURED, 4));
  // A drag paints every cell it crosses, each once.
  ASSERT_TRUE(Run().Tap("Kind " + std::to_string(CBubbleKinds::STONE)));
  Stroke({{3, 3}, {4, 3}, {4, 3}, {5, 3}});
  for (int n : {3, 4, 5}) EXPECT_EQ(At(n, 3), Bubble(CBubbleKinds::STONE)) << n;
  ASSERT_TRUE(Run().Tap("Kind " + std::to_string(App::SEditorSession::ERASER)));
  Stroke({{4, 3}, {2, 1}});
  EXPECT_FALSE(At(4, 3).bFilled);
  EXPECT_FALSE(At(2, 1).bFilled);
  EXPECT_TRUE(At(3, 3).bFilled);
  // Each stroke is one step to undo.
  ASSERT_TRUE(Run().Tap("Undo"));
  EXPECT_TRUE(At(4, 3).bFilled);
  EXPECT_TRUE(At(2, 1).bFilled);
  ASSERT_TRUE(Run().Tap("Undo"));
  for (int n : {3, 4, 5}) EXPECT_FALSE(At(n, 3).bFilled) << n;
  ASSERT_TRUE(Run().Tap("Redo"));
  ASSERT_TRUE(Run().Tap("Redo"));
  // A press on the bars paints nothing under them.
  const std::string szBefore = Game::CLevelCode::FileText(Draft().File());
  ASSERT_TRUE(Run().Tap("TopBar"));
  ASSERT_TRUE(Run().Tap("BottomBar"));
  EXPECT_EQ(Game::CLevelCode::FileText(Draft().File()), szBefore);
}

TEST_F(EditorTest, TheKeysMoveTheCursorPaintEraseAndPick) {
  Open();
  const App::SEditorSession& rSession = App::CEditorScene::Session();
  const int nColumn = rSession.nColumn;
  struct SStep {
    engine::Key key;
    int nColumn;  // where the cursor is after it, from where it began
    int nRow;
  };
  for (const SStep& s : {SStep{engine::Key::Right, 1, 0}, SStep{engine::Key::Down, 1, 1},
                         SStep{engine::Key::Left, 0, 1}, SStep{engine::Key::Up, 0, 0}}) {
    Key(s.key);
    EXPECT_EQ(rSession.nColumn, nColumn + s.nColumn);
    EXPECT_EQ(rSession.nRow, s.nRow);
  }
  Key(engine::Key::PageDown);
  Key(engine::Key::PageDown);
  Key(engine::Key::Enter);
  EXPECT_EQ(At(nColumn, 0), Bubble(CBubbleKinds::COLOURED, 2));
  Key(engine::Key::PageUp);
  Key(engine::Key::Tab);  // the next kind: stone
  Key(engine::Key::Down);
  Key(engine::Key::Space);
  EXPECT_EQ(At(nColumn, 1), Bubble(CBubbleKinds::STONE));
  CtrlKey(engine::Key::Tab);  // the kind before: coloured again
  EXPECT_EQ(rSession.nKind, CBubbleKinds::COLOURED);
  Key(engine::Key::Tab);
  Key(engine::Key::Delete);
  EXPECT_FALSE(At(nColumn, 1).bFilled);
  EXPECT_EQ(rSession.nKind, CBubbleKinds::STONE);  // Delete erases without leaving the kind in hand
  // The cursor stays on the field: never past the edges, nor on an odd row's missing last cell.
  for (int n = 0; n < 20; ++n) Key(engine::Key::Right);
  EXPECT_EQ(rSession.nColumn, CLevelDraft::COLUMNS - 2);
  Key(engine::Key::Up);
  Key(engine::Key::Up);
  EXPECT_EQ(rSession.nRow, 0);
}

TEST_F(EditorTest, MirrorRowsUndoAndRedo) {
  Open();
  ASSERT_TRUE(Run().Tap("Mirror"));
  EXPECT_TRUE(Draft().Mirror());
  Stroke({{1, 0}});
  EXPECT_TRUE(At(1, 0).bFilled);
  EXPECT_TRUE(At(CLevelDraft::MirrorColumn(1, 0), 0).bFilled);
  ASSERT_TRUE(Run().Tap("RowsMore"));
  EXPECT_EQ(Draft().Rows(), App::SEditorSession::NEW_ROWS + 1);
  // The cursor goes to the new row, ready to draw on.
  EXPECT_EQ(App::CEditorScene::Session().nRow, App::SEditorSession::NEW_ROWS);
  ASSERT_TRUE(Run().Tap("RowsLess"));
  ASSERT_TRUE(Run().Tap("RowsLess"));
  EXPECT_EQ(Draft().Rows(), App::SEditorSession::NEW_ROWS - 1);
  CtrlKey(engine::Key::Z);
  CtrlKey(engine::Key::Z);
  EXPECT_EQ(Draft().Rows(), App::SEditorSession::NEW_ROWS + 1);
  ASSERT_TRUE(Run().Tap("Undo"));
  ASSERT_TRUE(Run().Tap("Undo"));
  EXPECT_FALSE(At(1, 0).bFilled);
  EXPECT_FALSE(At(CLevelDraft::MirrorColumn(1, 0), 0).bFilled);
  ASSERT_TRUE(Run().Tap("Redo"));
  EXPECT_TRUE(At(1, 0).bFilled);
  CtrlKey(engine::Key::Y);
  EXPECT_EQ(Draft().Rows(), App::SEditorSession::NEW_ROWS + 1);
  // Without Control, Z and Y are no undo.
  Key(engine::Key::Z);
  EXPECT_EQ(Draft().Rows(), App::SEditorSession::NEW_ROWS + 1);
}

TEST_F(EditorTest, TheStepersSetShotsStarsAndGoal) {
  Open();
  const int nShots = Draft().Shooters();
  const int nStars = Draft().Stars();
  ASSERT_TRUE(Run().Tap("ShotsMore"));
  ASSERT_TRUE(Run().Tap("StarsLess"));
  ASSERT_TRUE(Run().Tap("Goal"));
  EXPECT_EQ(Draft().Shooters(), nShots + 1);
  EXPECT_EQ(Draft().Stars(), nStars - 50);
  EXPECT_EQ(Draft().Goal(), Game::SLevelFile::POP_IN_TIME);
  EXPECT_EQ(Editor().ShotsLabel->Text(), "Shots: " + std::to_string(nShots + 1));
  EXPECT_EQ(Editor().GoalLabel->Text(), "Pop in time!");
}

// Why the level cannot be played shows as it is drawn, in the player's language; so does a
// refusal, until the next change.
TEST_F(EditorTest, TheReasonALevelCannotBePlayedShowsAsItIsDrawn) {
  for (const char* szLanguage : {"en", "de"}) {
    SCOPED_TRACE(szLanguage);
    App::CEditorScene::ResetSession();
    Open(szLanguage);
    const std::string szNoColour = TrFor(szLanguage, "Paint a coloured bubble to shoot at.");
    EXPECT_EQ(Note(), szNoColour);
    EXPECT_EQ(Editor().Note->Text(), szNoColour);
    ASSERT_TRUE(Run().Tap("Kind " + std::to_string(CBubbleKinds::GLASS)));
    Stroke({{0, 0}});
    EXPECT_EQ(Note(), szNoColour);  // glass gives the crossbow nothing to shoot
    ASSERT_TRUE(Run().Tap("Colour 0"));
    Stroke({{1, 0}});
    EXPECT_EQ(Note(), "");
    // Play refuses a level that cannot be played, and stays.
    ASSERT_TRUE(Run().Tap("Undo"));
    ASSERT_TRUE(Run().Tap("Play"));
    Run().Frames(2);
    EXPECT_EQ(Run().SceneName(), "Editor");
    EXPECT_EQ(Note(), szNoColour);
    for (int n = 0; n < App::SEditorSession::NEW_ROWS; ++n) ASSERT_TRUE(Run().Tap("RowsLess"));
    EXPECT_EQ(Draft().Rows(), 1);
    EXPECT_EQ(Note(), TrFor(szLanguage, "A level has at least one row."));
  }
}

TEST_F(EditorTest, PlayAndBackKeepTheDraftItsUndoAndTheCursorAndLeaveTheMapAlone) {
  Open();
  ASSERT_TRUE(Run().Tap("Colour 3"));
  Stroke({{4, 0}, {5, 0}});
  Stroke({{6, 0}});
  Key(engine::Key::Down);
  const std::string szDrawn = Game::CLevelCode::FileText(Draft().File());
  const App::SEditorSession sBefore = App::CEditorScene::Session();
  ASSERT_TRUE(Run().Tap("Play"));
  ASSERT_TRUE(Run().UntilScene("Game"));
  EXPECT_TRUE(Game::CLevels::PlayingShared());
  EXPECT_EQ(Game::CLevels::Data(), Draft().File().szLayout);
  Run().Seconds(4.0f);
  // The pause dialog's quit goes back to the editor.
  Run().Input().ScriptKeyTap(engine::Key::Back);
  Run().Seconds(1.0f);
  ASSERT_TRUE(Run().Tap("Quit"));
  ASSERT_TRUE(Run().UntilScene("Editor"));
  Run().Frames(2);
  EXPECT_FALSE(Game::CLevels::PlayingShared());
  EXPECT_EQ(Game::CLevelCode::FileText(Draft().File()), szDrawn);
  const App::SEditorSession& rAfter = App::CEditorScene::Session();
  EXPECT_EQ(rAfter.nColumn, sBefore.nColumn);
  EXPECT_EQ(rAfter.nRow, sBefore.nRow);
  EXPECT_EQ(rAfter.nDigit, 3);
  ASSERT_TRUE(Run().Tap("Undo"));
  EXPECT_FALSE(At(6, 0).bFilled);
  EXPECT_TRUE(At(5, 0).bFilled);
  // The map's progress never saw the level.
  EXPECT_EQ(Run().Settings().GetInt("HighestLevel", -1), -1);
  EXPECT_EQ(Run().Settings().GetInt("HiScore_0", -1), -1);
  // From the editor, back is the map.
  Run().Input().ScriptKeyTap(engine::Key::Back);
  EXPECT_TRUE(Run().UntilScene("Map"));
}

TEST_F(EditorTest, ShareGivesTheCodeAndPasteOpensOneAndRefusesABadOne) {
  Open();
  ASSERT_TRUE(Run().Tap("Colour 1"));
  Stroke({{0, 0}, {1, 0}});
  const std::string szDrawn = Game::CLevelCode::FileText(Draft().File());
  ASSERT_TRUE(Run().Tap("Share"));
  std::string szWhy;
  const std::optional<std::string> szCode = Draft().Code(szWhy);
  ASSERT_TRUE(szCode) << szWhy;
  EXPECT_EQ(Editor().ShareLine(), "hexpop --level " + *szCode);
  EXPECT_EQ(Run().Engine().device->Clipboard(), "hexpop --level " + *szCode);
  EXPECT_NE(Run().Find("SharePanel"), nullptr);
  // Kept among the player's levels, once however often it is kept; the map lists it.
  for (int n = 0; n < 2; ++n) {
    ASSERT_TRUE(Run().Tap("Save"));
    const std::vector<Game::SMyLevel> rMine = Game::CMyLevels::List();
    ASSERT_EQ(rMine.size(), 1u);
    ASSERT_TRUE(rMine[0].sFile);
    EXPECT_EQ(Game::CLevelCode::FileText(*rMine[0].sFile), szDrawn);
    EXPECT_EQ(Run().Find("Copied")->GetComponent<engine::UiText>()->Text(), "Kept in your levels.");
  }
  ASSERT_TRUE(Run().Tap("CloseShare"));
  EXPECT_EQ(Run().Find("SharePanel"), nullptr);

  // A bad code changes nothing and says so once.
  for (const std::string& szBad : {std::string("nonsense"), szCode->substr(0, szCode->size() - 1), std::string()}) {
    Run().Engine().device->SetClipboard(szBad);
    CtrlKey(engine::Key::Volume);
    EXPECT_EQ(Note(), "That is not a level code.") << szBad;
    EXPECT_EQ(Game::CLevelCode::FileText(Draft().File()), szDrawn);
  }
  // Another level's code (as a command line, a link or the code alone) opens in its place.
  Game::CLevelDraft sOther(4);
  ASSERT_EQ(sOther.Paint(3, 2, CBubbleKinds::COLOURED, 7), "");
  ASSERT_EQ(sOther.SetShooters(12), "");
  const std::optional<std::string> szOther = sOther.Code(szWhy);
  ASSERT_TRUE(szOther) << szWhy;
  for (const std::string& szPasted : {*szOther, "index.html#level=" + *szOther, "hexpop --level " + *szOther + "\n"}) {
    App::CEditorScene::Session().sDraft = CLevelDraft(2);
    Run().Engine().device->SetClipboard(szPasted);
    ASSERT_TRUE(Run().Tap("Paste"));
    EXPECT_EQ(Game::CLevelCode::FileText(Draft().File()), Game::CLevelCode::FileText(sOther.File())) << szPasted;
    EXPECT_EQ(Note(), "");
  }
}

// Prove searches a slice a frame, then says what the line reaches; its star total can be taken,
// and "Show me" plays the line in the game to the win and comes back.
TEST_F(EditorTest, ProveFindsAWinOverSeveralFramesAndShowMePlaysIt) {
  Open();
  // Three pairs of colours: a line of at least three shots, each shot's choice a slice or more.
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(Run().Tap("Colour " + std::to_string(n)));
    Stroke({{2 + 2 * n, 0}, {3 + 2 * n, 0}});
  }
  // No star points asked: the first win has all three stars, and the search ends with it.
  while (Draft().Stars() > 0) ASSERT_TRUE(Run().Tap("StarsLess"));
  // Small slices, so that even this short search spans frames.
  Editor().ProofSlice = 20;
  Editor().Prove();
  EXPECT_TRUE(Editor().Proving());
  EXPECT_NE(Run().Find("ProofPanel"), nullptr);
  int nFrames = 0;
  while (Editor().Proving() && nFrames < 2000) {
    Run().Frame();
    ++nFrames;
  }
  EXPECT_GT(nFrames, 1);  // a slice a frame, not the whole search at once
  ASSERT_FALSE(Editor().Proving());
  const std::optional<App::CEditor::SProofView> sProof = Editor().Proof();
  ASSERT_TRUE(sProof);
  EXPECT_TRUE(sProof->bWon);
  EXPECT_GE(sProof->nShotsUsed, 1);
  EXPECT_LE(sProof->nShotsUsed, Draft().Shooters());
  EXPECT_GT(sProof->nSuggestedStars, 0);
  Run().Frames(1);
  EXPECT_EQ(Editor().ProofLines.at(0)->Text(), "Shots to win: " + std::to_string(sProof->nShotsUsed));
  ASSERT_TRUE(Run().Tap("UseStars"));
  EXPECT_EQ(Draft().Stars(), sProof->nSuggestedStars);
  ASSERT_TRUE(Run().Tap("ShowMe"));
  ASSERT_TRUE(Run().UntilScene("Game"));
  bool bWon = false;
  for (int n = 0; n < 60 * 60 && !bWon; ++n) {
    Run().Frame();
    bWon = App::CScriptRunner::Holds(App::SCommand::DIALOG, "MessageWon");
  }
  ASSERT_TRUE(bWon);
  ASSERT_TRUE(Run().Tap("Previous"));
  ASSERT_TRUE(Run().UntilScene("Editor"));
  Run().Frames(2);
  EXPECT_EQ(Run().Find("Show Me"), nullptr);
  EXPECT_EQ(Draft().Stars(), sProof->nSuggestedStars);
}

// A level drawn elsewhere (the player's own levels) opens in the editor's next load.
TEST_F(EditorTest, ADraftOpenedFromOutsideIsWhatTheNextLoadShows) {
  Game::CLevelDraft sLevel(3);
  ASSERT_EQ(sLevel.Paint(2, 2, CBubbleKinds::SWAP, 5), "");
  App::CEditorScene::OpenDraft(sLevel.File());
  Open();
  EXPECT_EQ(Game::CLevelCode::FileText(Draft().File()), Game::CLevelCode::FileText(sLevel.File()));
  EXPECT_FALSE(App::CEditorScene::Session().sDraft.Undo());
}

}  // namespace
}  // namespace shell_test
