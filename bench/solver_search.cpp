// The solver's costs: one candidate shot tried from a given state of level 45 (a forked copy
// of the game plays the shot until the launcher is ready again), and a whole search of level 1.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/script/game_run.h"
#include "app/script/report.h"
#include "app/script/script.h"
#include "engine/backend/platform.h"
#include "engine/engine.h"
#include "lab_solve.h"
#include "levels/levels.h"

namespace {

class CLevel45 {
 public:
  CLevel45() {
    engine::backend::Options sOptions;
    sOptions.headless = true;
    std::string szError;
    m_rPlatform = engine::backend::Platform::Create(sOptions, szError);
    App::RegisterGameScenes(Engine().scenes);
    Engine().SeedRandom(45);
    Game::CLevels::SetCurrentLevel(44);
    Engine().scenes.Load("Game");
    Play("until ready 60\n");
  }

  engine::Engine& Engine() { return m_rPlatform->GetEngine(); }

  void Play(const std::string& szLines) {
    App::CScript sScript;
    std::string szError;
    App::CScript::Parse(szLines, sScript, szError);
    App::CScriptRunner sRunner(*m_rPlatform, std::move(sScript), m_sReport);
    App::RunLoop(*m_rPlatform, &sRunner, -1.0);
  }

  // A shot played in a forked copy until the launcher is ready again or the level ends.
  void TryShot(const std::string& szAngle) {
    const pid_t nPid = fork();
    if (nPid == 0) {
      Play("shoot " + szAngle + " 0.8\n");
      for (std::int32_t nFrame = 0; nFrame < 3600; ++nFrame) {
        const Game::CGrid* rGrid = App::CReport::PlayGrid(Engine());
        if (rGrid == nullptr) break;
        const std::string szState = App::CReport::PlayState(*rGrid);
        if (szState == "won" || szState == "lost" || szState == "result") break;
        if (App::CScriptRunner::Holds(App::SCommand::READY, {})) break;
        m_rPlatform->RunFrame();
      }
      _exit(0);
    }
    int nStatus = 0;
    waitpid(nPid, &nStatus, 0);
  }

 private:
  std::unique_ptr<engine::backend::Platform> m_rPlatform;
  App::CReport m_sReport{"/dev/null"};
};

void BM_CandidateShotOnLevel45(benchmark::State& rState) {
  CLevel45 sLevel;
  const char* const szAngles[] = {"-30", "20", "0", "-12", "35", "8", "-40", "15"};
  std::size_t n = 0;
  for (auto _ : rState) sLevel.TryShot(szAngles[n++ % 8]);
}
BENCHMARK(BM_CandidateShotOnLevel45)->Unit(benchmark::kMillisecond);

// A whole search of level 1 with seed 1 (it wins well within its budget).
void BM_SolveLevel1(benchmark::State& rState) {
  for (auto _ : rState) benchmark::DoNotOptimize(Game::CSolver::Solve(1, 1, 20.0, false));
}
BENCHMARK(BM_SolveLevel1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
