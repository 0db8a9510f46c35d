// The landing of a shot (bubble, pop, special neighbours, attachment and fall) on a full
// storage and on the grid of level 45.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "game/play/grid_play.h"
#include "game/play/play_scene.h"
#include "levels/levels.h"

namespace {

using Game::CBubble;
using Game::CColour;
using Game::CConst;
using Game::CGrid;

// A headless play scene with the registry's templates and a grid that runs no level loop.
struct SPlay {
  engine::Engine sEngine;
  engine::physics::World sWorld;
  CGrid* rGrid = nullptr;

  SPlay() {
    sEngine.physics = &sWorld;
    sEngine.AddSubsystem(&sWorld);
    Game::CPlayScene& rPlay = Game::CPlayScene::Of(sEngine.scenes.Active());
    rPlay.AddRegistry().AddPieceTemplates({.bEffects = true, .bGem = true});
    rGrid = rPlay.AddGrid(false).Grid;
    rPlay.CheckWiring();
    sEngine.RunFrame();
  }

  // The searches mark bubbles with the frame number: each landing needs a frame of its own.
  void NextFrame() { sEngine.time.BeginFrame(0.0f); }

  // Empties the grid and sends every piece of play back to its pool.
  void Clear() {
    for (std::int32_t c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
      for (std::int32_t r = 0; r < CConst::TOTAL_ARENA_ROWS; ++r) rGrid->RemoveBubbleFromGrid({c, r});
    }
    engine::Scene& rScene = sEngine.scenes.Active();
    std::vector<engine::SceneObject*> rActive;
    for (const auto& rObject : rScene.Objects()) {
      if (rObject->poolIndex >= 0 && rObject->ActiveSelf()) rActive.push_back(rObject.get());
    }
    for (engine::SceneObject* rObject : rActive) rScene.GetPool().Recycle(*rObject);
    // The spin-in animators of the last load remove themselves; let them go.
    rScene.CollectDestroyed();
  }
};

// Stones in every cell but the last: the shot joins nothing, and the attachment search walks
// all 2,200 bubbles before nothing falls.
void BM_LandingOnAFullStorage(benchmark::State& state) {
  SPlay sPlay;
  CGrid& rGrid = *sPlay.rGrid;
  for (std::int32_t r = 0; r < CConst::TOTAL_ARENA_ROWS; ++r) {
    for (std::int32_t c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
      if (r != CConst::TOTAL_ARENA_ROWS - 1 || c != CConst::TOTAL_ARENA_COLUMNS - 1) {
        rGrid.CreateBubbleInGrid(CBubble::STONE, CColour::NO_COLOUR, {c, r});
      }
    }
  }
  const CGrid::POS sShot{CConst::TOTAL_ARENA_COLUMNS - 1, CConst::TOTAL_ARENA_ROWS - 1};
  for (auto _ : state) {
    rGrid.LandBubble(sShot, CColour::RED);
    state.PauseTiming();
    if (rGrid.m_bBubblesInGrid != 2200) state.SkipWithError("the landing changed the grid");
    CBubble* rShot = rGrid.RemoveBubbleFromGrid(sShot);
    rShot->Object().GetScene().GetPool().Recycle(rShot->Object());
    sPlay.NextFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LandingOnAFullStorage)->Unit(benchmark::kMicrosecond);

// Level 45 (510 bubbles, 61 rows): a red shot under its bottom row pops a red group there.
void BM_LandingOnLevel45(benchmark::State& state) {
  SPlay sPlay;
  CGrid& rGrid = *sPlay.rGrid;
  Game::CLevels::SetCurrentLevel(44);
  std::int32_t nPopped = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sPlay.Clear();
    rGrid.StartRoutine(rGrid.CoLoadLevel());
    // One physics step, as every frame of play has: Box2D settles the bodies just enabled.
    sPlay.sWorld.FixedStep(engine::Time::kFixedStep);
    rGrid.m_nBubblePopScore = 0;
    rGrid.m_nBubblePopLevel = 0;
    const std::int32_t nBefore = rGrid.m_bBubblesInGrid;
    sPlay.NextFrame();
    state.ResumeTiming();
    rGrid.LandBubble({0, 61}, CColour::RED);
    state.PauseTiming();
    nPopped = nBefore + 1 - rGrid.m_bBubblesInGrid;
    state.ResumeTiming();
  }
  state.counters["bubbles_out"] = nPopped;
}
// Each round reloads the level (untimed), so a fixed number of rounds keeps the run short.
BENCHMARK(BM_LandingOnLevel45)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
