// Routine pass cost: 10,000 routines stepped through one frame, waiting and resuming.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/engine.h"

// Every heap allocation of the process is counted, to show what a frame costs the heap.
namespace {
std::size_t g_allocations = 0;
}  // namespace

// GCC matches the replaced operators against malloc and free by itself and warns wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

struct Host : engine::Component {};

engine::Routine CoWaitLong(int* resumed) {
  co_await engine::Seconds(1.0e6f);
  ++*resumed;
}

engine::Routine CoEveryFrame(int* resumed) {
  for (;;) {
    co_await engine::NextFrame();
    ++*resumed;
  }
}

constexpr int kRoutines = 10000;

// Spread over a hundred components, as a scene would hold them.
void StartAll(engine::Engine& engine, int* resumed, bool everyFrame) {
  for (int c = 0; c < 100; ++c) {
    Host* host = engine.scenes.Active().CreateObject("host")->AddComponent<Host>();
    for (int i = 0; i < kRoutines / 100; ++i) {
      host->StartRoutine(everyFrame ? CoEveryFrame(resumed) : CoWaitLong(resumed));
    }
  }
}

void StepFrame(engine::Engine& engine) {
  engine.time.BeginFrame(engine::Time::kSimulatedFrame);
  engine.routines.ResumeDue();
}

void BM_RoutinesWaiting(benchmark::State& state) {
  engine::Engine engine;
  int resumed = 0;
  StartAll(engine, &resumed, false);
  StepFrame(engine);
  const std::size_t before = g_allocations;
  for (auto _ : state) StepFrame(engine);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
  state.counters["routines"] = static_cast<double>(engine.routines.Count());
  benchmark::DoNotOptimize(resumed);
}
BENCHMARK(BM_RoutinesWaiting)->Unit(benchmark::kMicrosecond);

void BM_RoutinesResumingEveryFrame(benchmark::State& state) {
  engine::Engine engine;
  int resumed = 0;
  StartAll(engine, &resumed, true);
  StepFrame(engine);
  const std::size_t before = g_allocations;
  for (auto _ : state) StepFrame(engine);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
  state.counters["routines"] = static_cast<double>(engine.routines.Count());
  benchmark::DoNotOptimize(resumed);
}
BENCHMARK(BM_RoutinesResumingEveryFrame)->Unit(benchmark::kMicrosecond);

// The whole frame loop around them, for scale.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  engine::Engine engine;
  int resumed = 0;
  StartAll(engine, &resumed, false);
  engine.RunFrame();
  for (auto _ : state) engine.RunFrame();
  benchmark::DoNotOptimize(resumed);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
