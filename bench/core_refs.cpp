// Weak reference reads: a slot and generation compared in the engine's table, for a table of
// 10,000 live components (what a full grid with its effects holds).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/engine.h"

namespace {

struct Host : engine::Component {};

constexpr int kComponents = 10000;

void BM_RefGet(benchmark::State& state) {
  engine::Engine engine;
  std::vector<engine::Ref<Host>> refs;
  refs.reserve(kComponents);
  for (int i = 0; i < kComponents; ++i) {
    refs.emplace_back(engine.scenes.Active().CreateObject("host")->AddComponent<Host>());
  }
  for (auto _ : state) {
    int live = 0;
    for (const engine::Ref<Host>& ref : refs) live += ref.Get() != nullptr;
    benchmark::DoNotOptimize(live);
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_RefGet);

}  // namespace
