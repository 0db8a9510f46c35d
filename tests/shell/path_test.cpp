// The whole path of a first run, played by a script through the real input path.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/script/game_run.h"
#include "app/script/report.h"
#include "app/script/script.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Two red bubbles side by side in the top row: a straight shot lands beside both and pops all three.
constexpr const char* TWO_BUBBLES = ". . . . 0 0 . . . . . ";

class PathTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (std::size_t n : {0u, 1u}) m_szSaved[n] = Game::CLevels::LevelData()[n];
    Game::CLevels::LevelData()[0] = TWO_BUBBLES;
    Game::CLevels::LevelData()[1] = TWO_BUBBLES;
  }
  void TearDown() override {
    for (std::size_t n : {0u, 1u}) Game::CLevels::LevelData()[n] = m_szSaved[n];
    ShellTest::TearDown();
  }

  /// Plays the script file on a run; the report lines are read back.
  std::string Play(CRun& rRun, const std::string& szScript) {
    App::CScript sScript;
    std::string szError;
    EXPECT_TRUE(App::CScript::Load(szScript, sScript, szError)) << szError;
    const std::filesystem::path sReport = Folder() / "report.jsonl";
    std::string szReason;
    {
      App::CReport sWriter(sReport.string());
      App::CScriptRunner sRunner(rRun.Platform(), std::move(sScript), sWriter);
      szReason = App::RunLoop(rRun.Platform(), &sRunner, 300.0);
      sWriter.WriteEnd(rRun.Engine(), szReason);
    }
    std::ifstream sFile(sReport);
    for (std::string szLine; std::getline(sFile, szLine);) Lines.push_back(nlohmann::json::parse(szLine));
    return szReason;
  }

  std::vector<nlohmann::json> Lines;

 private:
  std::string m_szSaved[2];
};

TEST_F(PathTest, AFirstRunWinsLevelOneAndMovesOnThroughTheMapToLevelTwo) {
  CRun& rRun = StartWithAdverts("en");
  ASSERT_EQ(Play(rRun, HEXPOP_SOURCE_DIR "/tests/shell/scripts/first_win.script"), "script");
  ASSERT_EQ(Lines.size(), 6u);
  std::vector<std::string> rScenes;
  for (const nlohmann::json& sLine : Lines) rScenes.push_back(sLine["scene"]);
  EXPECT_EQ(rScenes, std::vector<std::string>({"Game", "Game", "Game", "Map", "Game", "Game"}));

  const nlohmann::json& sStart = Lines[0];
  EXPECT_EQ(sStart["scene"], "Game");
  EXPECT_EQ(sStart["level"], 0);
  EXPECT_EQ(sStart["section"], 0);
  EXPECT_EQ(sStart["highestLevel"], 0);
  EXPECT_EQ(sStart["musicTrack"], 1);  // the first track started, the next one is stored
  EXPECT_EQ(Lines[1]["interstitialsShown"], 1);
  EXPECT_EQ(Lines[1]["state"], "aiming");

  const nlohmann::json& sWon = Lines[2];
  EXPECT_EQ(sWon["state"], "result");
  EXPECT_EQ(sWon["bubbles"], 0);
  EXPECT_GE(sWon["soundsPlayed"]["Crossbow"], 1);
  EXPECT_GE(sWon["soundsPlayed"]["Pop"], 2);
  EXPECT_GE(sWon["soundsPlayed"]["Whoosh"], 1);  // the bonus shots

  const nlohmann::json& sMap = Lines[3];
  EXPECT_EQ(sMap["scene"], "Map");
  EXPECT_FALSE(sMap.contains("level"));  // play fields only in the play scene
  EXPECT_EQ(sMap["highestLevel"], 1);
  EXPECT_EQ(sMap["section"], 0);

  const nlohmann::json& sSecond = Lines[4];
  EXPECT_EQ(sSecond["scene"], "Game");
  EXPECT_EQ(sSecond["level"], 1);
  EXPECT_EQ(sSecond["state"], "aiming");
  EXPECT_EQ(sSecond["interstitialsShown"], 2);
  // Every advert request of an English player without an answer is personalised.
  ASSERT_GE(sSecond["adRequests"].size(), 3u);
  for (const nlohmann::json& sLoad : sSecond["adRequests"]) EXPECT_FALSE(sLoad["nonPersonalised"].get<bool>());

  EXPECT_TRUE(Lines[5]["end"].get<bool>());
  EXPECT_GT(rRun.Settings().GetInt("HiScore_0"), 0);
  EXPECT_EQ(rRun.Settings().GetInt("CurrentLevel"), 1);
}

TEST_F(PathTest, TheSameScriptGivesTheSameReport) {
  std::vector<nlohmann::json> rFirst;
  for (int nRun = 0; nRun < 2; ++nRun) {
    std::filesystem::remove(SettingsFile());
    CRun& rRun = StartWithAdverts("de");
    App::SRunOptions sOptions = App::CurrentRunOptions();
    sOptions.nSeed = 99;
    App::SetCurrentRunOptions(sOptions);
    ASSERT_EQ(Play(rRun, HEXPOP_SOURCE_DIR "/tests/shell/scripts/consent_no.script"), "script");
    if (nRun == 0) {
      rFirst = Lines;
    } else {
      EXPECT_EQ(Lines, rFirst);
    }
    Lines.clear();
  }
  ASSERT_FALSE(rFirst.empty());
  for (const nlohmann::json& sLoad : rFirst.back()["adRequests"]) EXPECT_TRUE(sLoad["nonPersonalised"].get<bool>());
}

}  // namespace
}  // namespace shell_test
