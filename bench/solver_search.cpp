// The solver's costs: one candidate shot tried from a given state of level 45 (a forked copy
// of the game plays the shot until the launcher is ready again), and whole searches of levels 1,
// 20 and 45.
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

// A whole search with seed 1 and the default budget of 60 s: level 1 (small), 20 (the biggest
// of its section, 80 shots) and 45 (the biggest grid). Won, shots and stars are counted along.
void BM_Solve(benchmark::State& rState) {
  const auto nLevel = static_cast<std::int32_t>(rState.range(0));
  for (auto _ : rState) {
    const nlohmann::ordered_json sReport = Game::CSolver::Solve(nLevel, 1, 60.0, false);
    rState.counters["won"] = sReport["won"].get<bool>() ? 1 : 0;
    rState.counters["shots"] = sReport["shotsUsed"].get<int>();
    rState.counters["stars"] = sReport["stars"].get<int>();
  }
}
BENCHMARK(BM_Solve)->Arg(1)->Arg(20)->Arg(45)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
