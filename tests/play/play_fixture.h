// A headless run of the game per test: the platform, the game's scenes, scripts and reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/scenes/game_scene.h"
#include "app/script/game_run.h"
#include "app/script/report.h"
#include "app/script/script.h"
#include "engine/backend/platform.h"
#include "engine/engine.h"
#include "game/play/grid_play.h"
#include "levels/levels.h"

namespace engine {
// A screen size reads "540x960" in test names and failures.
inline void PrintTo(const PixelSize& sSize, std::ostream* rOut) { *rOut << sSize.width << "x" << sSize.height; }
}  // namespace engine

namespace play_test {

/// "540x960", for suites that run on several screens.
inline std::string ScreenName(const ::testing::TestParamInfo<engine::PixelSize>& sInfo) {
  return std::to_string(sInfo.param.width) + "x" + std::to_string(sInfo.param.height);
}

/// The JSON lines of a report file.
inline std::vector<nlohmann::json> ReadLines(const std::string& szFile) {
  std::vector<nlohmann::json> rLines;
  std::ifstream sFile(szFile);
  for (std::string szLine; std::getline(sFile, szLine);) rLines.push_back(nlohmann::json::parse(szLine));
  return rLines;
}

/// Builds a headless platform with the game's scenes; the settings stay in memory.
class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override { MakePlatform({540, 960}); }
  void TearDown() override {
    report.reset();
    platform.reset();
  }

  /// bStandInAdverts: the local advertising stand-in serves the run, as `--adverts stand-in`.
  void MakePlatform(engine::PixelSize sScreen, bool bStandInAdverts = false) {
    report.reset();
    platform.reset();
    engine::backend::Options options;
    options.headless = true;
    options.screen = sScreen;
    options.standInAdverts = bStandInAdverts;
    std::string szError;
    platform = engine::backend::Platform::Create(options, szError);
    ASSERT_TRUE(platform) << szError;
    App::RegisterGameScenes(Engine().scenes);
    Engine().SeedRandom(7);
  }

  engine::Engine& Engine() { return platform->GetEngine(); }

  /// Makes level nLevel (an index) the current one, loads "Game" and runs its first frame
  /// (the load takes effect at the end of a frame, the scene starts in the next).
  void StartLevel(std::int32_t nLevel) {
    Game::CLevels::SetCurrentLevel(nLevel);
    ASSERT_TRUE(Engine().scenes.Load(App::CGameScene::SCENE_NAME));
    platform->RunFrame();
    platform->RunFrame();
  }

  /// The play scene's grid (null outside it).
  Game::CGrid* Grid() { return App::CReport::PlayGrid(Engine()); }

  /// Runs simulated frames for fSeconds of game time.
  void Run(double fSeconds) {
    const double fEnd = Engine().time.UnscaledNow() + fSeconds - 1e-9;
    while (Engine().time.UnscaledNow() < fEnd) platform->RunFrame();
  }

  /// Plays a script to its end (at most fMaxSeconds); returns the end reason. Report lines
  /// go to a file and are read back into `lines`.
  std::string Play(const std::string& szScript, double fMaxSeconds = 300.0) {
    App::CScript script;
    std::string szError;
    EXPECT_TRUE(App::CScript::Parse(szScript, script, szError)) << szError;
    const std::string szFile = ReportFile();
    report = std::make_unique<App::CReport>(szFile);
    App::CScriptRunner runner(*platform, std::move(script), *report);
    const std::string szReason = App::RunLoop(*platform, &runner, Engine().time.UnscaledNow() + fMaxSeconds);
    report->WriteEnd(Engine(), szReason);
    report.reset();
    lines = ReadLines(szFile);
    std::filesystem::remove(szFile);
    return szReason;
  }

  static std::string ReportFile() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string szName = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : szName) {
      if (c == '/') c = '_';
    }
    return (std::filesystem::temp_directory_path() /
            ("hexpop_play_" + std::to_string(::getpid()) + "_" + szName + ".jsonl"))
        .string();
  }

  std::unique_ptr<engine::backend::Platform> platform;
  std::unique_ptr<App::CReport> report;
  std::vector<nlohmann::json> lines;
};

}  // namespace play_test
