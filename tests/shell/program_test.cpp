// The program as a whole: options and how a run ends.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/flow/scene_names.h"
#include "app/script/game_run.h"
#include "app/script/run_options.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Runs the game inside the test process through App::RunGame and judges it by its exit status and
// the last JSON line of its report, which LastLine reads back. RunProgram puts the program name in
// front as argv[0], so a test lists only real options. The pointers in rArgv point into the
// strings of rArgs, so the insert has to come before they are taken. Through fnMore a test can
// register a scene of its own. The first test only parses options; the other three run headless.
int RunProgram(std::vector<std::string> rArgs, const std::function<void(engine::Scenes&)>& fnMore = {}) {
  rArgs.insert(rArgs.begin(), "hexpop");
  std::vector<const char*> rArgv;
  for (const std::string& szArg : rArgs) rArgv.push_back(szArg.c_str());
  return App::RunGame(static_cast<int>(rArgv.size()), rArgv.data(), fnMore);
}

// Each line overwrites the one before, so the final one is left. With a missing or empty file
// szLast stays empty and parse throws, which fails the test.
nlohmann::json LastLine(const std::filesystem::path& sFile) {
  std::ifstream sIn(sFile);
  std::string szLast;
  for (std::string szLine; std::getline(sIn, szLine);) szLast = szLine;
  return nlohmann::json::parse(szLast);
}

TEST_F(ShellTest, TheFirstSceneIsTheConsentScreenAndPicturesIsAFlag) {
  const App::SParsedRunOptions sDefault = App::ParseRunOptions(1, std::vector<const char*>{"hexpop"}.data());
  ASSERT_TRUE(sDefault.Ok());
  EXPECT_EQ(sDefault.sOptions.szScene, "GDPR");
  EXPECT_FALSE(sDefault.sOptions.bPictures);
  const std::vector<const char*> rArgs = {"hexpop", "--pictures", "--headless"};
  const App::SParsedRunOptions sPictures = App::ParseRunOptions(3, rArgs.data());
  ASSERT_TRUE(sPictures.Ok()) << sPictures.szError;
  EXPECT_TRUE(sPictures.sOptions.bPictures);
  EXPECT_TRUE(sPictures.sOptions.engine.headless);
  EXPECT_NE(App::RunOptionsHelp("hexpop").find("--pictures"), std::string::npos);
}

TEST_F(ShellTest, AHeadlessRunGoesFromTheConsentScreenIntoPlay) {
  const std::filesystem::path sScript = Folder() / "flow.script";
  // The temporary stream closes at the end of this statement, so the whole script is on disk
  // before the run opens it.
  std::ofstream(sScript) << "until scene Game 10\nwait 0.5\nreport\n";
  const std::filesystem::path sReport = Folder() / "report.jsonl";
  ASSERT_EQ(RunProgram({"--headless", "--settings", SettingsFile().string(), "--language", "en", "--script",
                        sScript.string(), "--report", sReport.string()}),
            0);
  const nlohmann::json sLine = LastLine(sReport);
  EXPECT_EQ(sLine["scene"], "Game");
  EXPECT_EQ(sLine["reason"], "script");
  EXPECT_EQ(sLine["musicTrack"], 1);
}

TEST_F(ShellTest, AStartThatFindsSomethingMissingEndsWithAFailure) {
  const std::filesystem::path sReport = Folder() / "report.jsonl";
  const int nStatus =
      RunProgram({"--headless", "--scene", "Broken", "--report", sReport.string(), "--max-seconds", "5"},
                 [](engine::Scenes& rScenes) {
                   rScenes.Register("Broken", [](engine::Scene&) { App::FailApplication("music not found: x"); });
                 });
  EXPECT_EQ(nStatus, 1);
  EXPECT_EQ(LastLine(sReport)["reason"], "failed: music not found: x");
  // FailApplication takes no run as an argument: the failure belongs to the process, and later
  // tests here share that process.
  App::ClearApplicationFailure();
}

// A settings path that cannot hold a store is never replaced: the run does not start.
TEST_F(ShellTest, ASettingsPathThatIsNotAFileStopsTheRunWithOneLine) {
  // Makes the settings path itself a folder, so something exists there that is not a regular file.
  std::filesystem::create_directories(SettingsFile());
  ::testing::internal::CaptureStderr();
  const int nStatus = RunProgram({"--headless", "--settings", SettingsFile().string(), "--max-seconds", "1"});
  const std::string szSaid = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(nStatus, 1);
  EXPECT_EQ(szSaid, "hexpop: settings store " + SettingsFile().string() + " is not a regular file\n");
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFile()));
  EXPECT_TRUE(std::filesystem::is_empty(SettingsFile()));
}

}  // namespace
}  // namespace shell_test
