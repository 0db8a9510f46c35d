// The solver's costs: one candidate shot tried from the start of level 45 (on a copy of the
// board: its flight, its landing and the value of the state it leaves), the reachable cells of
// a state found, the line search on the play model (per shot simulated, and per slice of 2000
// as the level editor runs it each frame), and whole searches of levels 1, 20 and 45.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/script/game_run.h"
#include "app/script/report.h"
#include "app/script/script.h"
#include "engine/backend/platform.h"
#include "engine/engine.h"
#include "game/rules/line_search.h"
#include "game/rules/play_model.h"
#include "game/rules/solver.h"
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

 private:
  std::unique_ptr<engine::backend::Platform> m_rPlatform;
  App::CReport m_sReport{"/dev/null"};
};

void BM_CandidateShotOnLevel45(benchmark::State& rState) {
  CLevel45 sLevel;
  const Game::CGrid* rGrid = App::CReport::PlayGrid(sLevel.Engine());
  if (rGrid == nullptr) {
    rState.SkipWithError("level 45 did not start");
    return;
  }
  const Game::CSearchState sSearch(*rGrid);
  std::size_t n = 0;
  for (auto _ : rState) benchmark::DoNotOptimize(sSearch.Try(n++ % sSearch.Candidates()));
  rState.counters["candidates"] = static_cast<double>(sSearch.Candidates());
}
BENCHMARK(BM_CandidateShotOnLevel45)->Unit(benchmark::kMicrosecond);

// Level 45 (index 44) as its file reads, with its section's colours.
Game::SLevelFile Level45() {
  Game::SLevelFile sFile;
  sFile.nShooters = Game::CLevels::LevelShooters(44);
  sFile.nStars = Game::CLevels::LevelStarDifficulty(44);
  sFile.szLayout = Game::CLevels::LevelData()[44];
  sFile.nRows = Game::CLevels::ReadLayout(44).nRows;
  return sFile;
}

// The cells a shot can reach from the start of level 45 on the play model: a flight for every
// quarter degree, done once per shot's choice.
void BM_ReachableCellsOnLevel45(benchmark::State& rState) {
  const Game::Rules::CPlayModel sModel(Level45(), Game::CLevels::SectionColourMap(4), 45);
  for (auto _ : rState) benchmark::DoNotOptimize(Game::Rules::DistinctAims(sModel.State()));
}
BENCHMARK(BM_ReachableCellsOnLevel45)->Unit(benchmark::kMillisecond);

// The line search of level 45 in the editor's slices of 2000 shots simulated: the time per
// slice, and per shot simulated; a new search each time one is over.
void BM_LineSearchSliceOnLevel45(benchmark::State& rState) {
  const Game::SLevelFile sFile = Level45();
  auto rSearch = std::make_unique<Game::Rules::CLineSearch>(sFile, Game::CLevels::SectionColourMap(4), 45);
  std::int64_t nTried = 0;
  for (auto _ : rState) {
    const std::int64_t nBefore = rSearch->Tried();
    if (rSearch->Step(2000)) {
      nTried += rSearch->Tried() - nBefore;
      rSearch = std::make_unique<Game::Rules::CLineSearch>(sFile, Game::CLevels::SectionColourMap(4), 45);
      continue;
    }
    nTried += rSearch->Tried() - nBefore;
  }
  rState.counters["simulated"] = benchmark::Counter(static_cast<double>(nTried), benchmark::Counter::kAvgIterations);
  rState.counters["perShot"] =
      benchmark::Counter(static_cast<double>(nTried), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LineSearchSliceOnLevel45)->Unit(benchmark::kMillisecond);

// A whole line search of level 45 with seed 1 and the default budget.
void BM_LineSearchOnLevel45(benchmark::State& rState) {
  const Game::SLevelFile sFile = Level45();
  for (auto _ : rState) {
    Game::Rules::CLineSearch sSearch(sFile, Game::CLevels::SectionColourMap(4), 1);
    while (!sSearch.Step(2000)) {
    }
    rState.counters["won"] = sSearch.Result().bWon ? 1 : 0;
    rState.counters["shots"] = sSearch.Result().nShotsUsed;
    rState.counters["stars"] = sSearch.Result().nStars;
    rState.counters["simulated"] = static_cast<double>(sSearch.Tried());
  }
}
BENCHMARK(BM_LineSearchOnLevel45)->Unit(benchmark::kMillisecond)->Iterations(1);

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
