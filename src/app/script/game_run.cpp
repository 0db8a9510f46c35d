#include "app/script/game_run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/flow/scene_names.h"
#include "app/flow/store_notice.h"
#include "app/scenes/game_scene.h"
#include "app/scenes/persistent.h"
#include "app/scenes/shell_scenes.h"
#include "app/script/report.h"
#include "app/script/run_options.h"
#include "app/script/script.h"
#include "engine/backend/platform.h"
#include "engine/backend/web_host.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "levels/level_code.h"
#include "levels/levels.h"
#include "levels/my_levels.h"

namespace App {
namespace {

// Game time may run a hair short of a whole number of frames.
constexpr double kTimeSlack = 1e-9;

void Complain(const std::string& szLine) { std::fprintf(stderr, "hexpop: %s\n", szLine.c_str()); }

// Everything a run holds from its start to its end line.
struct SGameRun {
  SRunOptions sOptions;
  std::unique_ptr<CReport> rReport;
  std::unique_ptr<engine::backend::Platform> rPlatform;
  std::unique_ptr<CScriptRunner> rRunner;
};

// The end of a run: its end line, the screenshot asked for, the report closed, and the exit
// status.
int FinishRun(SGameRun& rRun, std::string szReason) {
  engine::Engine& rEngine = rRun.rPlatform->GetEngine();
  // Something the game needs was missing (its music, say): the run stopped there.
  const bool bBroken = !ApplicationFailure().empty();
  if (bBroken) szReason = "failed: " + ApplicationFailure();
  // A run that plays a script or names a report file says how it ended.
  if (rRun.rRunner || !rRun.sOptions.szReport.empty()) rRun.rReport->WriteEnd(rEngine, szReason);

  const bool bFailed = (rRun.rRunner && rRun.rRunner->Failed()) || bBroken;
  if (bFailed) Complain("run ended: " + szReason);
  int nStatus = bFailed ? 1 : 0;
  // A run that played well but could not leave what it was asked for fails too, with one
  // line that says what is missing.
  const std::string& szShot = rRun.sOptions.engine.screenshot;
  std::string szWhy;
  if (!szShot.empty() && !rRun.rPlatform->GetRenderer().SaveScreenshot(szShot, szWhy)) {
    Complain("cannot write screenshot " + szShot + ": " + szWhy);
    nStatus = 1;
  }
  if (!rRun.rReport->Finish(szWhy)) {
    Complain(szWhy);
    nStatus = 1;
  }
  return nStatus;
}

// One animation frame of the browser. At the run's end the loop stops and the page is told
// through Module.onGameEnd(status), when it has one; the run is kept, so the canvas keeps
// its last picture.
void BrowserFrame(void* pRun) {
  SGameRun& rRun = *static_cast<SGameRun*>(pRun);
  // A new scene's pictures come over several animation frames; the game (and its script)
  // waits until they are in and the frame is shown.
  if (rRun.rPlatform->CatchUpPictures()) return;
  std::optional<std::string> szReason = RunLoopStep(*rRun.rPlatform, rRun.rRunner.get(), rRun.sOptions.MaxSeconds());
  if (!szReason) return;
  engine::backend::web::StopFrames();
  const int nStatus = FinishRun(rRun, *szReason);
  std::fflush(stdout);
  engine::backend::web::NotifyGameEnd(nStatus);
}

// --import-level and --export-level: the player's levels beside the store the run would use,
// and nothing else of the game started.
int RunLevelFileOption(const SRunOptions& sOptions) {
  const std::filesystem::path sStore = sOptions.engine.settingsFile.empty()
                                           ? engine::backend::DefaultSettingsFile()
                                           : std::filesystem::path(sOptions.engine.settingsFile);
  const std::filesystem::path sFolder = Game::CMyLevels::FolderOf(sStore);
  std::string szError;
  if (!sOptions.szImportLevel.empty()) {
    const std::optional<std::string> szName = Game::CMyLevels::Import(sOptions.szImportLevel, szError, sFolder);
    if (!szName) {
      Complain("cannot import: " + szError);
      return 2;
    }
    std::puts(szName->c_str());
    return 0;
  }
  const std::optional<std::string> szText = Game::CMyLevels::Export(sOptions.szExportLevel, szError, sFolder);
  if (!szText) {
    Complain("cannot export: " + szError);
    return 2;
  }
  std::fwrite(szText->data(), 1, szText->size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

void RegisterGameScenes(engine::Scenes& rScenes) {
  RegisterShellScenes(rScenes);
  CGameScene::Register(rScenes);
}

std::optional<std::string> RunLoopStep(engine::backend::Platform& rPlatform, CScriptRunner* rRunner,
                                       double fMaxSeconds) {
  engine::Engine& rEngine = rPlatform.GetEngine();
  if (rRunner != nullptr) {
    rRunner->Step();
    if (rRunner->Failed()) return "failed: " + rRunner->Failure();
    if (rRunner->Finished()) return "script";
  }
  if (rEngine.QuitRequested()) return "quit";
  if (fMaxSeconds >= 0.0 && rEngine.time.UnscaledNow() + kTimeSlack >= fMaxSeconds) return "max-seconds";
  rPlatform.StepFrame();
  return std::nullopt;
}

std::string RunLoop(engine::backend::Platform& rPlatform, CScriptRunner* rRunner, double fMaxSeconds) {
  while (true) {
    if (std::optional<std::string> szReason = RunLoopStep(rPlatform, rRunner, fMaxSeconds)) return *szReason;
    rPlatform.PaceFrame();
  }
}

int RunGame(int argc, const char* const* argv, const std::function<void(engine::Scenes&)>& fnRegisterMore) {
  const SParsedRunOptions sParsed = ParseRunOptions(argc, argv);
  if (!sParsed.Ok()) {
    Complain(sParsed.szError);
    return 2;
  }
  const SRunOptions& sOptions = sParsed.sOptions;
  if (sOptions.engine.help) {
    std::fputs(RunOptionsHelp("hexpop").c_str(), stdout);
    return 0;
  }
  if (sOptions.engine.version) {
    std::puts(engine::backend::VersionLine("hexpop").c_str());
    return 0;
  }

  if (!sOptions.szImportLevel.empty() || !sOptions.szExportLevel.empty()) return RunLevelFileOption(sOptions);

  // A bad code is told before anything starts, so nothing of the store changes.
  std::optional<Game::SLevelFile> sShared;
  if (!sOptions.szLevelCode.empty()) {
    std::string szError;
    sShared = Game::CLevelCode::Decode(sOptions.szLevelCode, szError);
    if (!sShared) {
      Complain("bad --level: " + szError);
      // A shared link that cannot be read still opens the game in a browser.
      if (!engine::backend::web::InBrowser()) return 2;
    }
  }

  std::optional<CScript> sScript;
  if (!sOptions.szScript.empty()) {
    std::string szError;
    sScript.emplace();
    if (!CScript::Load(sOptions.szScript, *sScript, szError)) {
      Complain(szError);
      return 2;
    }
  }
  // Report lines cannot go into a folder: said plainly rather than as a failed open.
  if (std::error_code ec; !sOptions.szReport.empty() && std::filesystem::is_directory(sOptions.szReport, ec)) {
    Complain("cannot write report " + sOptions.szReport + ": it is a folder");
    return 2;
  }
  std::unique_ptr<CReport> rReport =
      sOptions.szReport.empty() ? std::make_unique<CReport>() : std::make_unique<CReport>(sOptions.szReport);
  if (!rReport->IsOpen()) {
    Complain("cannot write report " + sOptions.szReport + ": " + rReport->OpenError());
    return 2;
  }

  std::string szError;
  engine::backend::Options sEngineOptions = sOptions.engine;
  // A script in the browser plays on the simulated clock, so that its report is the native one.
  if (engine::backend::web::InBrowser()) sEngineOptions.simulatedClock = sScript.has_value();
  std::unique_ptr<engine::backend::Platform> rPlatform = engine::backend::Platform::Create(sEngineOptions, szError);
  if (!rPlatform) {
    Complain(szError);
    return 1;
  }
  SetCurrentRunOptions(sOptions);
  ClearApplicationFailure();
  engine::Engine& rEngine = rPlatform->GetEngine();
  Game::CLevels::KeepProgressOnSave(*rEngine.settings);
  if (sOptions.nSeed) rEngine.SeedRandom(*sOptions.nSeed);

  RegisterGameScenes(rEngine.scenes);
  if (fnRegisterMore) fnRegisterMore(rEngine.scenes);
  if (!rEngine.scenes.IsRegistered(sOptions.szScene)) {
    Complain("unknown scene '" + sOptions.szScene + "' (see --help for the scenes)");
    return 2;
  }
  std::string szFirstScene = sOptions.szScene;
  if (sShared) {
    Game::CLevels::SetSharedLevel(*sShared, Game::CLevelCode::Checksum(sOptions.szLevelCode));
    if (!sOptions.bSceneGiven) szFirstScene = CGameScene::SCENE_NAME;
  }
  rEngine.scenes.Load(szFirstScene);
  SetPicturesWanted(sOptions.bPictures);
  CreatePictureTool(rEngine.scenes.Persistent());
  CreateStoreNotice(rEngine.scenes);

  auto rRun = std::make_unique<SGameRun>();
  rRun->sOptions = sOptions;
  rRun->rReport = std::move(rReport);
  rRun->rPlatform = std::move(rPlatform);
  if (sScript) rRun->rRunner = std::make_unique<CScriptRunner>(*rRun->rPlatform, std::move(*sScript), *rRun->rReport);
  if (engine::backend::web::InBrowser()) {
    // The browser owns the loop: one frame per animation frame, and main returns at once.
    engine::backend::web::RunFrames(BrowserFrame, rRun.release());
    return 0;
  }
  const std::string szReason = RunLoop(*rRun->rPlatform, rRun->rRunner.get(), sOptions.MaxSeconds());
  return FinishRun(*rRun, szReason);
}

}  // namespace App
