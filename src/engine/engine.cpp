#include "engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
Engine* g_current = nullptr;
// Engines made so far: only ever counts up, so that each has a serial of its own.
std::uint32_t g_engines = 0;
}  // namespace

Engine::Engine() : previous_(g_current), serial_(++g_engines) {
  g_current = this;
  scenes.SetUnloadHandler([this](Scene& scene) {
    const std::vector<Subsystem*> told = subsystems_;
    for (Subsystem* s : told) {
      if (std::find(subsystems_.begin(), subsystems_.end(), s) != subsystems_.end()) s->OnSceneUnload(scene);
    }
  });
  // Every scene starts at normal speed and with its own fixed-step phase: nothing that froze
  // the last one (a pause left mid-way, say) nor how long it ran can carry over.
  scenes.SetActivateHandler([this](Scene&) {
    time.SetScale(1.0f);
    time.RestartFixedSteps();
  });
  SeedRandom(0);
}

void Engine::SeedRandom(std::uint64_t seed) {
  randomSeed_ = seed;
  playRandom.Seed(seed);
  // Any fixed odd constant will do: it only has to keep the two sequences apart.
  cosmeticRandom.Seed(seed ^ 0xC0DE5EED2B7E1516ull);
}

Engine::~Engine() {
  scenes.Shutdown();
  // The subsystem list goes before the scenes member: nothing may reach it from there.
  scenes.SetUnloadHandler({});
  scenes.SetActivateHandler({});
  routines.Clear();
  timedCalls.Clear();
  if (g_current == this) {
    g_current = previous_;
  } else {
    // Engines ended out of order: unhook this one from the chain.
    for (Engine* e = g_current; e != nullptr; e = e->previous_) {
      if (e->previous_ == this) {
        e->previous_ = previous_;
        break;
      }
    }
  }
}

Engine& Engine::Current() {
  if (g_current == nullptr) {
    std::fputs("hexpop: engine used before one was made\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

Engine* Engine::Find(std::uint32_t serial) {
  for (Engine* e = g_current; e != nullptr; e = e->previous_) {
    if (e->serial_ == serial) return e;
  }
  return nullptr;
}

void Engine::AddSubsystem(Subsystem* subsystem) {
  if (subsystem == nullptr) return;
  if (std::find(subsystems_.begin(), subsystems_.end(), subsystem) == subsystems_.end()) {
    subsystems_.push_back(subsystem);
  }
}

void Engine::RemoveSubsystem(Subsystem* subsystem) { std::erase(subsystems_, subsystem); }

void Engine::RunFrame(float seconds) {
  // Each hook walks a copy, and skips one removed meanwhile.
  auto each = [this](auto&& hook) {
    driving_ = subsystems_;
    for (std::size_t i = 0; i < driving_.size(); ++i) {
      Subsystem* s = driving_[i];
      if (std::find(subsystems_.begin(), subsystems_.end(), s) != subsystems_.end()) hook(*s);
    }
  };

  const int steps = time.BeginFrame(seconds);
  each([](Subsystem& s) { s.BeginFrame(); });

  for (int i = 0; i < steps; ++i) {
    time.EnterFixedStep();
    scenes.FixedUpdate();
    each([](Subsystem& s) { s.FixedStep(Time::kFixedStep); });
    time.LeaveFixedStep();
  }
  each([](Subsystem& s) { s.AfterFixedSteps(); });

  scenes.Update();

  routines.ResumeDue();
  timedCalls.RunDue();
  tweens.Advance(time.Delta());

  scenes.LateUpdate();
  each([](Subsystem& s) { s.Draw(); });

  scenes.StepAsyncLoad();
  scenes.EndFrame();
}

double Engine::NextWakeTime() const {
  const double now = time.UnscaledNow();
  if (scenes.Busy() || (tweens.Count() > 0 && time.Scale() > 0.0f)) return now;
  double wake = kNoWork;
  for (const Subsystem* s : subsystems_) wake = std::min(wake, now + std::max(0.0, s->SecondsToNextWork()));
  // Routines and timed calls wait in scaled time, which stands still at a time scale of 0.
  const double scaled = std::min(routines.NextWake(), timedCalls.NextDue());
  if (scaled == -kNoWork) return now;  // a routine waits for the next frame
  if (scaled != kNoWork && time.Scale() > 0.0f) {
    wake = std::min(wake, now + std::max(0.0, (scaled - time.Now()) / static_cast<double>(time.Scale())));
  }
  return wake;
}

void Engine::RunFor(float seconds) {
  const double end = time.UnscaledNow() + static_cast<double>(seconds);
  while (time.UnscaledNow() + 1e-9 < end) RunFrame(Time::kSimulatedFrame);
}

}  // namespace engine
