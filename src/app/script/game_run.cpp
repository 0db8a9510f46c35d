#include "app/script/game_run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/flow/scene_names.h"
#include "app/scenes/game_scene.h"
#include "app/scenes/persistent.h"
#include "app/scenes/shell_scenes.h"
#include "app/script/report.h"
#include "app/script/run_options.h"
#include "app/script/script.h"
#include "engine/backend/platform.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "levels/levels.h"

namespace App {
namespace {

// Game time may run a hair short of a whole number of frames.
constexpr double kTimeSlack = 1e-9;

void Complain(const std::string& szLine) { std::fprintf(stderr, "hexpop: %s\n", szLine.c_str()); }

}  // namespace

void RegisterGameScenes(engine::Scenes& rScenes) {
  RegisterShellScenes(rScenes);
  CGameScene::Register(rScenes);
}

std::string RunLoop(engine::backend::Platform& rPlatform, CScriptRunner* rRunner, double fMaxSeconds) {
  engine::Engine& rEngine = rPlatform.GetEngine();
  while (true) {
    if (rRunner != nullptr) {
      rRunner->Step();
      if (rRunner->Failed()) return "failed: " + rRunner->Failure();
      if (rRunner->Finished()) return "script";
    }
    if (rEngine.QuitRequested()) return "quit";
    if (fMaxSeconds >= 0.0 && rEngine.time.UnscaledNow() + kTimeSlack >= fMaxSeconds) return "max-seconds";
    rPlatform.RunFrame();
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
    Complain("cannot write report " + sOptions.szReport);
    return 2;
  }

  std::string szError;
  std::unique_ptr<engine::backend::Platform> rPlatform = engine::backend::Platform::Create(sOptions.engine, szError);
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
  rEngine.scenes.Load(sOptions.szScene);
  SetPicturesWanted(sOptions.bPictures);
  CreatePictureTool(rEngine.scenes.Persistent());

  std::unique_ptr<CScriptRunner> rRunner;
  if (sScript) rRunner = std::make_unique<CScriptRunner>(*rPlatform, std::move(*sScript), *rReport);
  std::string szReason = RunLoop(*rPlatform, rRunner.get(), sOptions.MaxSeconds());
  // Something the game needs was missing (its music, say): the run stopped there.
  const bool bBroken = !ApplicationFailure().empty();
  if (bBroken) szReason = "failed: " + ApplicationFailure();
  // A run that plays a script or names a report file says how it ended.
  if (rRunner || !sOptions.szReport.empty()) rReport->WriteEnd(rEngine, szReason);

  int nStatus = (rRunner && rRunner->Failed()) || bBroken ? 1 : 0;
  if (!sOptions.engine.screenshot.empty() && !rPlatform->GetRenderer().SaveScreenshot(sOptions.engine.screenshot)) {
    Complain("cannot write screenshot " + sOptions.engine.screenshot);
    nStatus = 1;
  }
  if (nStatus != 0) Complain("run ended: " + szReason);
  return nStatus;
}

}  // namespace App
