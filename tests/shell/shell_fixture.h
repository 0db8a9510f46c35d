// A headless run of the whole game per test: every scene registered, a settings file of its
// own, a pinned device language. A test may end a run and start the next on the same file.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/game_scene.h"
#include "app/scenes/shell_scenes.h"
#include "app/script/run_options.h"
#include "engine/backend/platform.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/sorting_layers.h"
#include "engine/services/adverts.h"
#include "levels/levels.h"
#include "map/section.h"

namespace shell_test {

/// Whether a run has the advertising stand-in (--adverts stand-in) or no adverts at all.
enum class EAdverts { None, StandIn };

/// One run of the game: a headless platform with the game's scenes.
class CRun {
 public:
  CRun(const std::filesystem::path& sSettings, const std::string& szLanguage, const std::string& szFirstScene,
       engine::PixelSize sScreen = {540, 960}, EAdverts eAdverts = EAdverts::None, bool bSdlPads = false) {
    engine::backend::Options sOptions;
    sOptions.headless = true;
    sOptions.headlessPads = bSdlPads;
    sOptions.screen = sScreen;
    sOptions.standInAdverts = eAdverts == EAdverts::StandIn;
    sOptions.settingsFile = sSettings.string();
    sOptions.language = szLanguage;
    App::SRunOptions sRun;
    sRun.engine = sOptions;
    sRun.szScene = szFirstScene;
    App::SetCurrentRunOptions(sRun);
    std::string szError;
    m_rPlatform = engine::backend::Platform::Create(sOptions, szError);
    if (!m_rPlatform) {
      ADD_FAILURE() << szError;
      return;
    }
    engine::SortingLayers::Define(App::CGameScene::SortingLayers());
    engine::Scenes& rScenes = m_rPlatform->GetEngine().scenes;
    App::RegisterShellScenes(rScenes);
    App::CGameScene::Register(rScenes);
    Game::CLevels::SetAutoPlayMessage(false);
    Map::CSection::MinePage = -1;
    rScenes.Load(szFirstScene);
    Frame();
  }
  ~CRun() { m_rPlatform.reset(); }

  engine::backend::Platform& Platform() { return *m_rPlatform; }
  engine::Engine& Engine() { return m_rPlatform->GetEngine(); }
  engine::Scenes& Scenes() { return Engine().scenes; }
  engine::Settings& Settings() { return *Engine().settings; }
  engine::Input& Input() { return m_rPlatform->GetInput(); }
  std::string SceneName() { return Scenes().Active().Name(); }

  /// One frame; notes the active scene when it changed.
  void Frame() {
    m_rPlatform->RunFrame();
    if (ScenesSeen.empty() || ScenesSeen.back() != SceneName()) ScenesSeen.push_back(SceneName());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Frames for fSeconds of simulated time.
  void Seconds(float fSeconds) { Frames(static_cast<int>(fSeconds * 60.0f + 0.5f)); }
  /// Frames until the scene is active; false after fTimeout seconds.
  bool UntilScene(const std::string& szName, float fTimeout = 10.0f) {
    for (int i = 0; i < static_cast<int>(fTimeout * 60.0f) && SceneName() != szName; ++i) Frame();
    return SceneName() == szName;
  }
  /// A click on the active object of that name, played over the next frames.
  bool Tap(const std::string& szName) {
    if (!Input().ScriptClick(szName)) return false;
    Frames(2);
    return true;
  }
  /// The active object of that name, or null.
  engine::SceneObject* Find(const std::string& szName) { return Scenes().FindActiveByName(szName); }

  /// The active scenes in the order the run showed them.
  std::vector<std::string> ScenesSeen;

 private:
  std::unique_ptr<engine::backend::Platform> m_rPlatform;
};

/// Each test gets a settings file of its own, removed afterwards.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* rInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string szName = std::string(rInfo->test_suite_name()) + "-" + rInfo->name();
    for (char& c : szName) {
      if (c == '/') c = '-';
    }
    m_sFolder = std::filesystem::temp_directory_path() / ("hexpop-shell-" + std::to_string(::getpid()) + "-" + szName);
    std::filesystem::remove_all(m_sFolder);
    std::filesystem::create_directories(m_sFolder);
  }
  void TearDown() override {
    m_rRun.reset();
    std::filesystem::remove_all(m_sFolder);
  }

  /// Starts a run (ending the one before) on this test's settings file.
  CRun& Start(const std::string& szLanguage = "en", const std::string& szFirstScene = "GDPR",
              EAdverts eAdverts = EAdverts::None, engine::PixelSize sScreen = {540, 960}) {
    m_rRun.reset();
    m_rRun = std::make_unique<CRun>(SettingsFile(), szLanguage, szFirstScene, sScreen, eAdverts);
    return *m_rRun;
  }
  /// The same reading game controllers through SDL's event queue.
  CRun& StartReadingPads(const std::string& szLanguage, EAdverts eAdverts = EAdverts::None) {
    m_rRun.reset();
    m_rRun = std::make_unique<CRun>(SettingsFile(), szLanguage, "GDPR", engine::PixelSize{540, 960}, eAdverts, true);
    return *m_rRun;
  }
  /// The same with the advertising stand-in.
  CRun& StartWithAdverts(const std::string& szLanguage = "en", const std::string& szFirstScene = "GDPR") {
    return Start(szLanguage, szFirstScene, EAdverts::StandIn);
  }
  /// A run past the title into the play scene, an interstitial (if any) closed.
  CRun& StartInGame() {
    CRun& rRun = Start("en");
    EXPECT_TRUE(rRun.UntilScene("Game", 4.0f));
    rRun.Frames(2);
    if (engine::LocalAdverts* rAdverts = rRun.Platform().GetAdverts()) rAdverts->CloseInterstitial();
    rRun.Frames(1);
    return rRun;
  }
  CRun& Run() { return *m_rRun; }
  std::filesystem::path SettingsFile() const { return m_sFolder / "settings.json"; }
  const std::filesystem::path& Folder() const { return m_sFolder; }

  /// Writes entries into the settings file before a run starts (ending the run before: a
  /// running game holds its store).
  template <class Fill>
  void Store(Fill fnFill) {
    m_rRun.reset();
    engine::Settings sSettings(SettingsFile());
    fnFill(sSettings);
    ASSERT_TRUE(sSettings.Save());
  }

 private:
  std::filesystem::path m_sFolder;
  std::unique_ptr<CRun> m_rRun;
};

}  // namespace shell_test
