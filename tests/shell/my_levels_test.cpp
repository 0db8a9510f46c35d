// The player's own levels on the map: their page lists them with their results, a tap plays one
// as a shared level that never moves the map's progress, the editor opens on one; and the
// program imports and exports them as level files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/script/game_run.h"
#include "app/script/report.h"
#include "app/script/script.h"
#include "engine/render/ui.h"
#include "game/play/messages.h"
#include "levels/level_code.h"
#include "levels/my_levels.h"
#include "map/level.h"
#include "map/section.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

// Two red bubbles side by side in the top row: one straight shot wins.
constexpr const char* TWO_BUBBLES = "shooters 5\nstars 10\ngoal pop-the-top\nlayout\n. . . . 0 0 . . . . . \n";

// A text that does not parse is reported here and gives an empty level, so the calling test runs
// on to its own checks instead of reading an empty optional.
Game::SLevelFile Level(const std::string& szText) {
  std::string szError;
  const auto sFile = Game::SLevelFile::Parse(szText, szError);
  EXPECT_TRUE(sFile) << szError;
  return sFile.value_or(Game::SLevelFile{});
}

// The results of a shared level are stored under a checksum of its encoded content, not under a
// file name or a number. This builds the same suffix the game uses after SharedStars_ and
// SharedHiScore_.
std::string KeyOf(const Game::SLevelFile& sFile) {
  std::string szError;
  return Game::CLevelCode::Checksum(Game::CLevelCode::Encode(sFile, szError).value_or(""));
}

class MyLevelsMap : public ShellTest {
 protected:
  void TearDown() override {
    // OpenDraft is static and would outlive the test, so a hook set by one test must not reach the
    // next.
    Map::CSection::OpenDraft = nullptr;
    ShellTest::TearDown();
  }
  // Derived from the settings path, so a level saved by a test lies where the map started over the
  // same settings looks for it.
  fs::path MyFolder() const { return Game::CMyLevels::FolderOf(SettingsFile()); }
  std::string Save(const Game::SLevelFile& sFile) {
    std::string szError;
    const auto szName = Game::CMyLevels::Save(sFile, szError, MyFolder());
    EXPECT_TRUE(szName) << szError;
    return szName.value_or("");
  }
  // The map on the first page of the player's levels, over a store with some progress.
  CRun& OpenMine() {
    // The two values differ on purpose, so a mix-up of the keys shows, and both must be unchanged
    // after a shared level is won.
    Store([](engine::Settings& rStore) {
      rStore.SetInt("HighestLevel", 3);
      rStore.SetInt("CurrentLevel", 2);
    });
    CRun& rRun = Start("en", "Map");
    rRun.Frames(2);
    // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which a function
    // returning a reference cannot do.
    EXPECT_TRUE(rRun.Tap("MyLevels"));
    rRun.Frames(2);
    return rRun;
  }
  Map::CSection& Section() { return *Run().Scenes().FindFirstActive<Map::CSection>(); }
  Map::CLevel& Button(int n) { return *Section().LevelObjects.at(static_cast<std::size_t>(n)); }

  // Runs a script against the game that is already open, so a test can call it several times and
  // look at the scene in between. The result is the reason the loop ended; "script" is what the
  // callers expect of a script that ran to its end.
  std::string Play(const std::string& szScript) {
    App::CScript sScript;
    std::string szError;
    EXPECT_TRUE(App::CScript::Parse(szScript, sScript, szError)) << szError;
    App::CReport sWriter((Folder() / "report.jsonl").string());
    App::CScriptRunner sRunner(Run().Platform(), std::move(sScript), sWriter);
    return App::RunLoop(Run().Platform(), &sRunner, 300.0);
  }
};

TEST_F(MyLevelsMap, TheirPageListsThemWithTheirResultsAndBrokenOnesLocked) {
  const Game::SLevelFile sLevel = Level(TWO_BUBBLES);
  Save(sLevel);
  fs::create_directories(MyFolder());
  // A level without stars, goal or layout cannot be parsed. The temporary stream closes at the end
  // of the statement, so the file is complete before the map lists the folder.
  std::ofstream(MyFolder() / "zz-broken.level") << "shooters 5\n";
  Store([&](engine::Settings& rStore) {
    // Keyed by content, so the results can be stored without knowing the name Save gave the file.
    rStore.SetInt(std::string("SharedStars_") + KeyOf(sLevel), 2);
    rStore.SetInt(std::string("SharedHiScore_") + KeyOf(sLevel), 900);
  });
  OpenMine();
  EXPECT_EQ(Section().TextComponent->Text(), "Your levels");
  EXPECT_EQ(Run().Find("Pips"), nullptr);
  EXPECT_EQ(Run().Find("MyLevels"), nullptr);
  EXPECT_NE(Run().Find("Left"), nullptr);
  EXPECT_EQ(Run().Find("Right"), nullptr);        // one page
  EXPECT_NE(Run().Find("MakeLevel"), nullptr);    // the editor is one of the scenes
  EXPECT_EQ(Run().Find("ImportLevel"), nullptr);  // a browser's only

  ASSERT_TRUE(Button(0).Mine());
  EXPECT_EQ(Button(0).Object().Name(), "My level 0");
  EXPECT_EQ(Button(0).TextObject->Text(), "1");
  EXPECT_FALSE(Button(0).Locked());
  EXPECT_EQ(Button(0).Stars(), 2);
  EXPECT_TRUE(Button(0).Cleared());
  EXPECT_EQ(Run().Find("Download"), nullptr);

  ASSERT_TRUE(Button(1).Mine());
  EXPECT_TRUE(Button(1).Locked());
  // The entry keeps the parser's complaint, which names a line, so a broken file is listed with
  // its reason instead of being dropped.
  EXPECT_NE(Button(1).Mine()->szBroken.find("line"), std::string::npos) << Button(1).Mine()->szBroken;
  // Two files fill two places. The other eight buttons are hidden, not locked as they would be in
  // a section of the map.
  for (int n = 2; n < 10; ++n) EXPECT_FALSE(Button(n).Object().ActiveSelf()) << n;

  // Back to the section the map was on, its progress as it was.
  ASSERT_TRUE(Run().Tap("Left"));
  Run().Frames(2);
  EXPECT_EQ(Section().TextComponent->Text(), "Bubbles");
  EXPECT_FALSE(Button(0).Mine());
  // HighestLevel is still 3: index 3 is open and index 4 is the first one locked.
  EXPECT_FALSE(Button(3).Locked());
  EXPECT_TRUE(Button(4).Locked());
}

TEST_F(MyLevelsMap, ElevenLevelsTakeTwoPagesAndTheBackKeyStepsBack) {
  for (int n = 0; n < 11; ++n) {
    // The number of shooters runs from 1 to 11 only to make the levels differ. Saving an equal
    // level again gives the same level, so eleven copies would not fill a second page.
    Save(Level("shooters " + std::to_string(n + 1) + "\nstars 10\ngoal pop-the-top\nlayout\n. . . . 0 0 . . . . . \n"));
  }
  OpenMine();
  EXPECT_NE(Run().Find("Right"), nullptr);
  for (int n = 0; n < 10; ++n) EXPECT_TRUE(Button(n).Object().ActiveSelf()) << n;
  ASSERT_TRUE(Run().Tap("Right"));
  Run().Frames(2);
  EXPECT_EQ(Run().Find("Right"), nullptr);
  // Numbering runs on over the pages: the eleventh level has index 10 in its name and reads "11".
  EXPECT_EQ(Button(0).Object().Name(), "My level 10");
  EXPECT_EQ(Button(0).TextObject->Text(), "11");
  EXPECT_FALSE(Button(1).Object().ActiveSelf());
  // The first press goes from page two to page one, the second from there to the section of the
  // map.
  for (const char* szTitle : {"Your levels", "Bubbles"}) {
    Run().Input().ScriptKeyTap(engine::Key::Back);
    Run().Frames(3);
    EXPECT_EQ(Section().TextComponent->Text(), szTitle);
  }
}

TEST_F(MyLevelsMap, AWinIsKeptUnderItsOwnKeysAndTheMapsProgressStaysAsItWas) {
  const Game::SLevelFile sLevel = Level(TWO_BUBBLES);
  Save(sLevel);
  OpenMine();
  // Taps the level, waits until the play scene is ready, then fires the one straight shot that
  // wins and waits for the result dialog.
  ASSERT_EQ(Play("tap My level 0\nuntil scene Game 10\nuntil ready 30\nshoot 0 0.8\nuntil dialog MessageWon 30\n"
                 "wait 3\n"),
            "script");
  EXPECT_TRUE(Game::CLevels::PlayingShared());
  EXPECT_EQ(Run().Find("Next"), nullptr);  // a shared level has no next one
  // Nor a number of the map's: it is played in the current level's place.
  const engine::SceneObject* rWon = Run().Find("MessageWon");
  ASSERT_NE(rWon, nullptr);
  EXPECT_EQ(rWon->GetComponent<Game::CMessageWon>()->Title->Text(), "Your level");
  // Read afresh from the file, so the checks cover what was written to disk and not just the
  // values in memory.
  const engine::Settings sStored(SettingsFile());
  EXPECT_GT(sStored.GetInt("SharedHiScore_" + KeyOf(sLevel)), 0);
  EXPECT_EQ(sStored.GetInt("HighestLevel"), 3);
  EXPECT_EQ(sStored.GetInt("CurrentLevel"), 2);
  // CurrentLevel is 2, so these are the keys the win would have landed in if it had been counted
  // for the map's level.
  EXPECT_FALSE(sStored.HasKey("HiScore_2"));
  EXPECT_FALSE(sStored.HasKey("Stars_2"));

  // The way back leads to their page, the level marked won; the map's level is its own again.
  ASSERT_EQ(Play("tap Previous\nuntil scene Map 10\nwait 0.5\n"), "script");
  EXPECT_FALSE(Game::CLevels::PlayingShared());
  EXPECT_EQ(Section().TextComponent->Text(), "Your levels");
  EXPECT_TRUE(Button(0).Cleared());
  EXPECT_NE(Game::CLevels::Data(), sLevel.szLayout);
}

// The map hands its level to a hook and then changes scene; the global keeps a copy that can still
// be read once the map is gone.
Game::SLevelFile g_sDrafted;
void CatchDraft(const Game::SLevelFile& sFile) { g_sDrafted = sFile; }

TEST_F(MyLevelsMap, TheEditorOpensOnANewLevelOrOnOneOfTheirs) {
  const Game::SLevelFile sLevel = Level(TWO_BUBBLES);
  Save(sLevel);
  OpenMine();
  // An empty scene is enough, since the test is about the change of scene and the level handed
  // over, not about the editor.
  Run().Scenes().Register("Editor", [](engine::Scene&) {});
  Map::CSection::OpenDraft = CatchDraft;
  // The hook was set after the page had been built, so the map is loaded again before looking for
  // the Edit button. The reload comes back to the player's page, not to the section.
  Run().Scenes().Load("Map");
  Run().Frames(2);
  ASSERT_NE(Run().Find("Edit"), nullptr);
  ASSERT_TRUE(Run().Tap("Edit"));
  Run().Frames(1);
  EXPECT_EQ(Run().SceneName(), "Editor");
  EXPECT_EQ(g_sDrafted.szLayout, sLevel.szLayout);
  EXPECT_EQ(g_sDrafted.nShooters, sLevel.nShooters);

  g_sDrafted = {};
  Run().Scenes().Load("Map");
  Run().Frames(2);
  ASSERT_TRUE(Run().Tap("MakeLevel"));
  Run().Frames(1);
  EXPECT_EQ(Run().SceneName(), "Editor");
  EXPECT_TRUE(g_sDrafted.szLayout.empty());
}

// The built program, its standard output and error kept.
struct SProgram {
  // Stays -1 for a program that did not end by itself, such as one killed by a signal, so it
  // cannot be taken for an exit status.
  int nStatus = -1;
  std::string szOut;
  std::string szErr;
};

// Reads in binary, so the text compares byte for byte. A file that cannot be opened gives an empty
// string.
std::string Slurp(const fs::path& sFile) {
  std::ifstream sIn(sFile, std::ios::binary);
  std::stringstream sText;
  sText << sIn.rdbuf();
  return sText.str();
}

class LevelFiles : public ShellTest {
 protected:
  // Goes through the shell, so szOptions is inserted as it stands and the caller must quote any
  // path in it. Each run overwrites out.txt and err.txt, which is why both are read into the
  // result before returning.
  SProgram Hexpop(const std::string& szOptions) {
    const fs::path sOut = Folder() / "out.txt";
    const fs::path sErr = Folder() / "err.txt";
    const std::string szCommand = (fs::path(HEXPOP_BINARY_DIR) / "hexpop").string() + " --settings '" +
                                  SettingsFile().string() + "' " + szOptions + " > '" + sOut.string() + "' 2> '" +
                                  sErr.string() + "'";
    const int nRaw = std::system(szCommand.c_str());
    // std::system returns a wait status and not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2.
    return {WIFEXITED(nRaw) ? WEXITSTATUS(nRaw) : -1, Slurp(sOut), Slurp(sErr)};
  }
};

TEST_F(LevelFiles, ALevelImportedByTheProgramIsExportedAsItsFile) {
  const fs::path sFile = Folder() / "mine.level";
  std::ofstream(sFile) << "# one of mine\n" << TWO_BUBBLES;
  const SProgram sImport = Hexpop("--import-level '" + sFile.string() + "'");
  ASSERT_EQ(sImport.nStatus, 0) << sImport.szErr;
  ASSERT_FALSE(sImport.szOut.empty());
  // The first line of the output is the level's name, which the export below takes as its
  // argument.
  const std::string szName = sImport.szOut.substr(0, sImport.szOut.find('\n'));
  EXPECT_TRUE(Game::CMyLevels::IsName(szName)) << szName;
  EXPECT_TRUE(fs::is_regular_file(Game::CMyLevels::FolderOf(SettingsFile()) / (szName + ".level")));
  // The same file again is the same level.
  EXPECT_EQ(Hexpop("--import-level '" + sFile.string() + "'").szOut, sImport.szOut);

  const SProgram sExport = Hexpop("--export-level " + szName);
  ASSERT_EQ(sExport.nStatus, 0) << sExport.szErr;
  // The export is written from the parsed level, so the comment line at the head of the imported
  // file is not in it.
  EXPECT_EQ(sExport.szOut, Game::CLevelCode::FileText(Level(TWO_BUBBLES)));
  EXPECT_TRUE(sExport.szErr.empty()) << sExport.szErr;
}

TEST_F(LevelFiles, ABadFileOrNameIsOneLineAndStatusTwo) {
  // Eleven empty cells: the file has all its fields but no bubble to shoot at, so it gets past the
  // reading and is refused for its content.
  std::ofstream(Folder() / "bad.level") << "shooters 5\nstars 10\ngoal pop-the-top\nlayout\n. . . . . . . . . . . \n";
  std::ofstream(Folder() / "settings") << "{}";
  const struct {
    std::string szOptions;
    const char* szSays;
  } kCases[] = {
      {"--import-level '" + (Folder() / "missing.level").string() + "'", "cannot read"},
      {"--import-level /dev/zero", "not a regular file"},
      {"--import-level '" + Folder().string() + "'", "folder"},
      {"--import-level '" + (Folder() / "bad.level").string() + "'", "coloured"},
      {"--export-level ../settings", "no level is named"},
      {"--export-level nothing-here", "no level nothing-here"},
      {"--import-level x --export-level y", "together"},
  };
  for (const auto& sCase : kCases) {
    SCOPED_TRACE(sCase.szOptions);
    const SProgram sRun = Hexpop(sCase.szOptions);
    EXPECT_EQ(sRun.nStatus, 2);
    EXPECT_TRUE(sRun.szOut.empty()) << sRun.szOut;
    // rfind with position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(sRun.szErr.rfind("hexpop: ", 0), 0u) << sRun.szErr;
    // Exactly one newline means one whole line: neither a second message nor an unfinished one.
    EXPECT_EQ(std::count(sRun.szErr.begin(), sRun.szErr.end(), '\n'), 1) << sRun.szErr;
    EXPECT_NE(sRun.szErr.find(sCase.szSays), std::string::npos) << sRun.szErr;
  }
  // A refused import must not even create the folder for the player's levels.
  EXPECT_FALSE(fs::exists(Game::CMyLevels::FolderOf(SettingsFile())));
}

}  // namespace
}  // namespace shell_test
