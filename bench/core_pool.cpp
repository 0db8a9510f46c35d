// Pool cost: spawn and recycle of a warmed instance, with its heap allocations counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "allocation_counter.h"
#include "engine/engine.h"

using bench::g_allocations;

namespace {

// A piece shaped like a bubble: a root with a behaviour, and two drawn children.
struct Piece : engine::Component {
  int uses = 0;
  void OnEnable() override { ++uses; }
};
struct Look : engine::Component {};

Piece* BuildPiece(engine::Scene& scene) {
  engine::SceneObject* root = scene.CreateObject("piece");
  Piece* piece = root->AddComponent<Piece>();
  scene.CreateObject("shine", root)->AddComponent<Look>();
  scene.CreateObject("shadow", root)->AddComponent<Look>();
  return piece;
}

void BM_PoolSpawnRecycleWarm(benchmark::State& state) {
  engine::Engine engine;
  engine::Scene& scene = engine.scenes.Active();
  engine::SceneObject* grid = scene.CreateObject("grid");
  engine::Pool& pool = scene.GetPool();
  Piece* templ = pool.MakeTemplate<Piece>(BuildPiece);
  pool.Warm(templ, 4);
  // One round first: the grid's child list reaches its size.
  pool.Recycle(pool.Spawn(templ, grid, {1, 2, 0})->Object());

  const std::size_t before = g_allocations;
  float x = 0.0f;
  for (auto _ : state) {
    Piece* p = pool.Spawn(templ, grid, {x, 2, 0});
    benchmark::DoNotOptimize(p);
    pool.Recycle(p->Object());
    x += 0.001f;
  }
  state.counters["allocs_per_iter"] =
      benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
  state.counters["free"] = static_cast<double>(pool.FreeCount(templ));
}
BENCHMARK(BM_PoolSpawnRecycleWarm)->Unit(benchmark::kNanosecond);

}  // namespace
