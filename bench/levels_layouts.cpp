// Generating a layout and reading the built-in ones.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "levels/generate.h"
#include "levels/level_format.h"
#include "levels/levels.h"

namespace {

// One generated layout; the budget is 0.2 ms.
void BM_GenerateLevel(benchmark::State& rState) {
  engine::Engine rEngine;
  const std::string szSaved = Game::CLevels::LevelData()[60];
  std::uint64_t nSeed = 1;
  for (auto _ : rState) {
    engine::GetPlayRandom().Seed(nSeed++);
    Game::CGenerate::GenerateLevel(60);
    benchmark::DoNotOptimize(Game::CLevels::LevelData()[60].data());
  }
  Game::CLevels::LevelData()[60] = szSaved;
}
BENCHMARK(BM_GenerateLevel)->Unit(benchmark::kMicrosecond);

// Reading all 100 built-in layouts into cells.
void BM_ReadAllLayouts(benchmark::State& rState) {
  std::size_t nCells = 0;
  for (auto _ : rState) {
    for (std::int32_t nLevel = 0; nLevel < 100; ++nLevel) {
      const auto sLayout = Game::CLevels::ReadLayout(nLevel);
      nCells += sLayout.rCells.size();
      benchmark::DoNotOptimize(sLayout.rCells.data());
    }
  }
  benchmark::DoNotOptimize(nCells);
}
BENCHMARK(BM_ReadAllLayouts)->Unit(benchmark::kMicrosecond);

}  // namespace
