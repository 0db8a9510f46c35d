// One frame of level 45 in play, headless: the budget is 2 ms for update, physics, routines,
// tweens and the draw list; with pixels, painting what changed into the offscreen picture too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/script/game_run.h"
#include "app/script/report.h"
#include "app/script/script.h"
#include "engine/backend/null/null_renderer.h"
#include "engine/backend/platform.h"
#include "engine/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "levels/levels.h"

namespace {

// Shots to alternate sides and up the middle, so that frames of flights, pops, falls and
// gems all come into the average.
std::string ShotScript() {
  std::string szScript;
  const char* rAngles[] = {"-30", "20", "0", "-12", "35", "8", "-40", "15"};
  for (int n = 0; n < 70; ++n) szScript += std::string("until ready 30\nshoot ") + rAngles[n % 8] + " 0.8\n";
  return szScript;
}

class CLevel45 {
 public:
  explicit CLevel45(bool bPixels) : m_bPixels(bPixels) {
    engine::backend::Options sOptions;
    sOptions.headless = true;
    std::string szError;
    m_rPlatform = engine::backend::Platform::Create(sOptions, szError);
    App::RegisterGameScenes(Engine().scenes);
    // Without the pixels the renderer's subsystem is left out and the draw list is built here.
    if (!m_bPixels) Engine().RemoveSubsystem(&m_rPlatform->GetRenderer());
    Restart();
  }

  engine::Engine& Engine() { return m_rPlatform->GetEngine(); }

  void Restart() {
    m_rRunner.reset();
    Engine().SeedRandom(45);
    Game::CLevels::SetCurrentLevel(44);
    Engine().scenes.Load("Game");
    App::CScript sScript;
    std::string szError;
    App::CScript::Parse(ShotScript(), sScript, szError);
    m_rRunner = std::make_unique<App::CScriptRunner>(*m_rPlatform, std::move(sScript), m_sReport);
    // Past the introduction: the measured frames are frames of play.
    while (!App::CScriptRunner::Holds(App::SCommand::READY, "")) Frame();
  }

  /// One frame of play; false once the script has run out.
  bool Frame() {
    m_rRunner->Step();
    if (m_rRunner->Finished()) return false;
    m_rPlatform->RunFrame();
    if (m_bPixels) {
      // The headless renderer paints only when its picture is looked at: look every frame.
      auto& rNull = static_cast<engine::backend::NullRenderer&>(m_rPlatform->GetRenderer());
      benchmark::DoNotOptimize(rNull.Surface()->pixels);
      ++m_nPainted;
      if (!rNull.LastPaint().Nothing()) ++m_nChanged;
    } else {
      m_sBuilder.Build(engine::CurrentScreenSize(), m_sList);
    }
    return true;
  }

  const engine::DrawList& List() const { return m_sList; }
  /// Share of the painted frames that changed pixels.
  double ChangedShare() const { return m_nPainted ? static_cast<double>(m_nChanged) / m_nPainted : 0.0; }

 private:
  bool m_bPixels;
  std::unique_ptr<engine::backend::Platform> m_rPlatform;
  App::CReport m_sReport{"/dev/null"};
  std::unique_ptr<App::CScriptRunner> m_rRunner;
  engine::DrawListBuilder m_sBuilder;
  engine::DrawList m_sList;
  std::int64_t m_nPainted = 0;
  std::int64_t m_nChanged = 0;
};

void RunFrames(benchmark::State& rState, bool bPixels) {
  CLevel45 sLevel(bPixels);
  for (auto _ : rState) {
    if (!sLevel.Frame()) {
      rState.PauseTiming();
      sLevel.Restart();
      rState.ResumeTiming();
    }
    benchmark::DoNotOptimize(sLevel.List().Size());
  }
  if (bPixels) rState.counters["changed"] = sLevel.ChangedShare();
}

// The frame of the game: components, physics, routines, tweens and the draw list.
void BM_Level45Frame(benchmark::State& rState) { RunFrames(rState, false); }
BENCHMARK(BM_Level45Frame)->Unit(benchmark::kMillisecond)->Iterations(3000);

// The same with the headless renderer painting every frame's changes in software as well.
void BM_Level45FrameWithPixels(benchmark::State& rState) { RunFrames(rState, true); }
BENCHMARK(BM_Level45FrameWithPixels)->Unit(benchmark::kMillisecond)->Iterations(1000);

}  // namespace
