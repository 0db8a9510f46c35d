// What the music costs: reading a track's note data (the build's renderer does), opening
// a rendered track, and decoding the share of it a frame asks for while it plays.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/audio/music.h"
#include "engine/audio/synth.h"
#include "engine/audio/vorbis.h"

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

std::string TrackFile() { return std::string(HEXPOP_MUSIC_DIR) + "/happy_digital_anthem.ogg"; }

// Opening a rendered track at start-up: its header and length, no sound yet.
void BM_LoadTrack(benchmark::State& state) {
  for (auto _ : state) {
    auto clip = engine::LoadVorbisClip("track", TrackFile());
    benchmark::DoNotOptimize(clip.get());
  }
}
BENCHMARK(BM_LoadTrack)->Unit(benchmark::kMicrosecond);

// What one frame of a playing track decodes at most: a sixteenth of a second.
void BM_DecodeFrameShare(benchmark::State& state) {
  auto clip = engine::LoadVorbisClip("track", TrackFile());
  std::vector<float> share(44100 / 16 * 2);
  auto stream = clip->OpenStream();
  stream->Read(share.data(), share.size() / 2);  // the file is opened at the first read
  for (auto _ : state) {
    if (stream->Read(share.data(), share.size() / 2) == 0) {
      state.PauseTiming();
      stream = clip->OpenStream();
      stream->Read(share.data(), share.size() / 2);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeFrameShare)->Unit(benchmark::kMicrosecond);

// The first read of a fresh stream: opening the file and decoding the first share.
void BM_FirstRead(benchmark::State& state) {
  auto clip = engine::LoadVorbisClip("track", TrackFile());
  std::vector<float> share(44100 / 16 * 2);
  for (auto _ : state) {
    auto stream = clip->OpenStream();
    benchmark::DoNotOptimize(stream->Read(share.data(), share.size() / 2));
  }
}
BENCHMARK(BM_FirstRead)->Unit(benchmark::kMicrosecond);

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
