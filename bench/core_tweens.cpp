// Tween pass cost: 2,000 running tweens advanced by one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"

namespace {

// Keeps alpha in a plain field, so a fade's reads and writes cost next to nothing beyond the tween
// itself.
struct Fade : engine::Component, engine::AlphaTarget {
  float alpha = 1.0f;
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

constexpr int kTweens = 2000;

// A mix of what play runs: local and world moves under a parent, scales, turns, fades.
void MakeTweens(engine::Engine& engine) {
  engine::Scene& scene = engine.scenes.Active();
  engine::SceneObject* field = scene.CreateObject("field");
  // The offset makes local and world positions differ: a world move to y 0.6 has to end at local y
  // 3.6 under this parent.
  field->GetTransform().SetLocalPosition({0, -3, 0});
  for (int i = 0; i < kTweens; ++i) {
    engine::SceneObject* o = scene.CreateObject("piece", field);
    o->AddComponent<Fade>();
    const float f = static_cast<float>(i % 50) * 0.1f;
    // Each kind gets 2000 / 5 = 400 tweens. Piece 56 has f = 0.6 and takes case 1, a world move to
    // (0.6, 0.6). The durations are short, so without the ping-pong tweens would finish and the
    // pass would shrink during the run.
    switch (i % 5) {
      case 0: engine.tweens.MoveLocalY(*o, f, 0.5f).SetEase(engine::Ease::OutBack).SetPingPong(); break;
      case 1: engine.tweens.Move(*o, {f, f, 0}, 0.7f).SetEase(engine::Ease::InOutQuad).SetPingPong(); break;
      case 2: engine.tweens.Scale(*o, {1.5f, 1.5f, 1}, 0.3f).SetEase(engine::Ease::OutElastic).SetPingPong(); break;
      case 3: engine.tweens.RotateZ(*o, 360.0f, 1.0f).SetPingPong(); break;
      default: engine.tweens.Alpha(*o, 0.0f, 0.4f).SetPingPong(); break;
    }
  }
}

void BM_TweensAdvanceOneFrame(benchmark::State& state) {
  engine::Engine engine;
  MakeTweens(engine);
  engine.RunFrame();  // every tween has started
  for (auto _ : state) {
    // Delta belongs to the current frame, so the frame must begin before the tweens advance.
    engine.time.BeginFrame(engine::Time::kSimulatedFrame);
    engine.tweens.Advance(engine.time.Delta());
  }
  state.counters["tweens"] = static_cast<double>(engine.tweens.Count());
}
BENCHMARK(BM_TweensAdvanceOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
