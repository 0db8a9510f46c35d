// Building the built-in levels into a headless grid: reading each layout and creating its
// bubbles with their spin-in. The camera is left out, so each load runs in one call.
#include <benchmark/benchmark.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "game/play/grid_play.h"
#include "game/play/play_scene.h"
#include "levels/levels.h"

namespace {

using Game::CGrid;

struct Stage {
  Stage() {
    engine.physics = &world;
    engine.AddSubsystem(&world);
    engine.scenes.Register("Bench", [](engine::Scene& rScene) {
      Game::CPlayScene& rPlay = Game::CPlayScene::Of(rScene);
      rPlay.AddRegistry().AddGrid(false).CheckWiring();
    });
  }
  /// A freshly loaded play scene, as every level gets: empty pools, empty grid.
  CGrid* FreshGrid() {
    engine.scenes.Load("Bench");
    engine.RunFrame();
    return engine.scenes.FindFirstActive<CGrid>();
  }
  static void Load(CGrid& rGrid, std::int32_t nLevel) {
    Game::CLevels::SetCurrentLevel(nLevel);
    rGrid.StartRoutine(rGrid.CoLoadLevel());
  }

  engine::Engine engine;
  engine::physics::World world;
};

// Each level into a fresh scene, as in play: every bubble is built from its recipe.
void BM_BuildAllLevelsFresh(benchmark::State& state) {
  Stage stage;
  std::int64_t nBubbles = 0;
  for (auto _ : state) {
    for (std::int32_t nLevel = 0; nLevel < 100; ++nLevel) {
      state.PauseTiming();
      CGrid* rGrid = stage.FreshGrid();
      state.ResumeTiming();
      Stage::Load(*rGrid, nLevel);
      nBubbles += rGrid->m_bBubblesInGrid;
    }
  }
  state.counters["bubbles/iter"] = static_cast<double>(nBubbles) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildAllLevelsFresh)->Unit(benchmark::kMillisecond);

// The same with the pools already holding enough instances: spawning reuses them.
void BM_BuildAllLevelsPooled(benchmark::State& state) {
  Stage stage;
  CGrid* rGrid = stage.FreshGrid();
  engine::Pool& rPool = stage.engine.scenes.Active().GetPool();
  const auto fnEmpty = [&] {
    for (std::int32_t c = 0; c < Game::CConst::TOTAL_ARENA_COLUMNS; ++c) {
      for (std::int32_t r = 0; r < Game::CConst::TOTAL_ARENA_ROWS; ++r) {
        if (Game::CBubble* rBubble = rGrid->RemoveBubbleFromGrid({c, r})) rPool.Recycle(rBubble->Object());
      }
    }
    stage.engine.RunFrame();  // the spin-in animators of recycled bubbles go at the frame's end
  };
  for (std::int32_t nLevel = 0; nLevel < 100; ++nLevel) {
    Stage::Load(*rGrid, nLevel);
    fnEmpty();
  }
  for (auto _ : state) {
    for (std::int32_t nLevel = 0; nLevel < 100; ++nLevel) {
      Stage::Load(*rGrid, nLevel);
      state.PauseTiming();
      fnEmpty();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_BuildAllLevelsPooled)->Unit(benchmark::kMillisecond);

}  // namespace
