// What the music costs: reading a track's note data at start-up, and rendering the
// chunks the streamed source asks for while it plays.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/audio/music.h"
#include "engine/audio/synth.h"

namespace {

std::string TrackText() {
  std::ifstream in(std::string(HEXPOP_ASSET_DIR) + "/music/happy_digital_anthem.notes");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void BM_ParseTrack(benchmark::State& state) {
  const std::string text = TrackText();
  for (auto _ : state) {
    auto result = engine::music::ParseScore(text, "track");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ParseTrack)->Unit(benchmark::kMicrosecond);

// One chunk is a quarter of a second; the source renders one about every 15 frames.
void BM_RenderChunk(benchmark::State& state) {
  auto parsed = engine::music::ParseScore(TrackText(), "track");
  auto score = std::make_shared<const engine::music::Score>(std::move(*parsed.score));
  std::vector<float> chunk(44100 / 4 * 2);
  auto stream = std::make_unique<engine::music::MusicStream>(score, engine::music::DefaultSoundFont());
  for (auto _ : state) {
    if (stream->Read(chunk.data(), chunk.size() / 2) == 0) {
      state.PauseTiming();
      stream = std::make_unique<engine::music::MusicStream>(score, engine::music::DefaultSoundFont());
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderChunk)->Unit(benchmark::kMillisecond);

// Opening a stream: the first one loads the sound font, later ones reuse its synthesiser.
void BM_OpenStream(benchmark::State& state) {
  auto parsed = engine::music::ParseScore(TrackText(), "track");
  auto score = std::make_shared<const engine::music::Score>(std::move(*parsed.score));
  for (auto _ : state) {
    engine::music::MusicStream stream(score, engine::music::DefaultSoundFont());
    benchmark::DoNotOptimize(&stream);
  }
}
BENCHMARK(BM_OpenStream)->Unit(benchmark::kMillisecond);

// A typical effect: a second of filtered, enveloped noise and tone.
void BM_SynthesiseEffect(benchmark::State& state) {
  namespace synth = engine::synth;
  for (auto _ : state) {
    synth::Signal s = synth::Noise(0.5f, 3);
    synth::BandPass(s, synth::Sweep(300.0f, 2000.0f), 1.4f);
    synth::MixInto(s, synth::Tone(synth::Wave::Saw, synth::Sweep(100.0f, 90.0f), 0.5f), 0.5f);
    synth::LowPass(s, synth::Sweep(4000.0f, 300.0f));
    synth::ApplyEnvelope(s, synth::ExpEnvelope{0.002f, 0.05f});
    benchmark::DoNotOptimize(s.samples.data());
  }
}
BENCHMARK(BM_SynthesiseEffect)->Unit(benchmark::kMicrosecond);

}  // namespace
