// Routine pass cost: 10,000 routines stepped through one frame, waiting and resuming.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "allocation_counter.h"
#include "engine/engine.h"

using bench::g_allocations;

namespace {

// Has no behaviour of its own, so the routines are the only work its instances bring to a pass.
struct Host : engine::Component {};

// The wait of a million seconds keeps the routine suspended through the run, so a pass over it
// measures waiting alone. The counter belongs to the caller and must still exist whenever the
// routine can resume.
engine::Routine CoWaitLong(int* resumed) {
  co_await engine::Seconds(1.0e6f);
  ++*resumed;
}

// Has no way out of its loop, so the number of routines stays constant while each pass resumes all
// of them.
engine::Routine CoEveryFrame(int* resumed) {
  for (;;) {
    co_await engine::NextFrame();
    ++*resumed;
  }
}

constexpr int kRoutines = 10000;

// Spread over a hundred components, as a scene would hold them.
void StartAll(engine::Engine& engine, int* resumed, bool everyFrame) {
  // 100 hosts with 10000 / 100 = 100 routines each. Keep kRoutines a multiple of 100: the division
  // drops a remainder, so 10,050 would still start 10,000.
  for (int c = 0; c < 100; ++c) {
    Host* host = engine.scenes.Active().CreateObject("host")->AddComponent<Host>();
    for (int i = 0; i < kRoutines / 100; ++i) {
      host->StartRoutine(everyFrame ? CoEveryFrame(resumed) : CoWaitLong(resumed));
    }
  }
}

// The clock has to move before due routines are looked for. The rest of the frame is left out, so
// its cost stays out of the figures.
void StepFrame(engine::Engine& engine) {
  engine.time.BeginFrame(engine::Time::kSimulatedFrame);
  engine.routines.ResumeDue();
}

void BM_RoutinesWaiting(benchmark::State& state) {
  engine::Engine engine;
  int resumed = 0;
  StartAll(engine, &resumed, false);
  StepFrame(engine);
  // Read after the start and one untimed pass, so the coroutines' creation and any first-pass
  // growth are not counted. The difference is divided by the iterations to give allocations per
  // frame.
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
