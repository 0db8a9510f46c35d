// The synthesis module: same samples every run, levels in range, filters that filter.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/synth.h"

namespace engine::synth {
namespace {

// Generated signals are judged by measuring them, through RMS, peak and the count of sign changes
// from this helper, not against stored samples. One cycle crosses zero twice, so a count over one
// second is about twice the pitch in hertz. The helper looks at samples from `from` up to but not
// including `to`, clamps `to` to the length, and returns 0 for an empty signal. Filters, envelopes
// and gains change a signal in place, so a test measures before and after in that order.
int ZeroCrossings(const Signal& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.samples.size());
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += (s.samples[i - 1] < 0.0f) != (s.samples[i] < 0.0f);
  return n;
}

TEST(SynthTest, IsDeterministic) {
  EXPECT_EQ(Noise(0.2f, 5).samples, Noise(0.2f, 5).samples);
  EXPECT_NE(Noise(0.2f, 5).samples, Noise(0.2f, 6).samples);
  // Both signals are built and filtered from scratch, so phase or filter state carried over
  // between calls would make them differ.
  Signal a = Tone(Wave::Saw, Sweep(200.0f, 900.0f), 0.2f);
  LowPass(a, Sweep(4000.0f, 300.0f));
  Signal b = Tone(Wave::Saw, Sweep(200.0f, 900.0f), 0.2f);
  LowPass(b, Sweep(4000.0f, 300.0f));
  EXPECT_EQ(a.samples, b.samples);
}

TEST(SynthTest, WavesHaveTheirShapeAndStayInRange) {
  struct Case {
    Wave wave;
    float rms;
  };
  for (const Case c :
       {Case{Wave::Sine, 0.7071f}, Case{Wave::Square, 1.0f}, Case{Wave::Saw, 0.577f}, Case{Wave::Triangle, 0.577f}}) {
    // At 44100 samples a second, 441 Hz gives exactly 100 samples a cycle, and 441 cycles cross
    // zero 882 times.
    const Signal s = Tone(c.wave, 441.0f, 1.0f);
    EXPECT_EQ(s.samples.size(), 44100u);
    EXPECT_NEAR(Rms(s), c.rms, 0.03f) << static_cast<int>(c.wave);
    EXPECT_LE(Peak(s), 1.1f);
    EXPECT_NEAR(ZeroCrossings(s), 882, 3) << static_cast<int>(c.wave);
  }
  const Signal noise = Noise(1.0f, 1);
  EXPECT_LE(Peak(noise), 1.0f);
  EXPECT_NEAR(Rms(noise), 0.577f, 0.02f);  // uniform in -1..1
}

TEST(SynthTest, ASweepRisesInPitch) {
  const Signal s = Tone(Wave::Sine, Sweep(200.0f, 800.0f), 1.0f);
  const std::size_t half = s.samples.size() / 2;
  const int first = ZeroCrossings(s, 0, half);
  // The step from sample half - 1 to sample half is counted in neither part.
  const int second = ZeroCrossings(s, half);
  // Exponential 200 -> 400 -> 800 Hz: 144 cycles in the first half, twice that after.
  EXPECT_NEAR(first, 289, 4);
  EXPECT_NEAR(second, 577, 4);
  // Half way, the default sweep has multiplied by the root of 4 (200 x 2 = 400); the linear one
  // has added half of 600.
  EXPECT_FLOAT_EQ(Sweep(200.0f, 800.0f).At(0.5f), 400.0f);
  EXPECT_FLOAT_EQ(Sweep(200.0f, 800.0f, false).At(0.5f), 500.0f);
}

TEST(SynthTest, FiltersPassTheirBandAndCutTheRest) {
  auto through = [](float hz, auto&& filter) {
    Signal s = Tone(Wave::Sine, hz, 0.5f);
    // Taken before filtering, because the filter overwrites the signal; the ratio is the gain at
    // that pitch.
    const float before = Rms(s);
    filter(s);
    return Rms(s) / before;
  };
  auto low = [](Signal& s) { LowPass(s, 500.0f); };
  auto high = [](Signal& s) { HighPass(s, 500.0f); };
  auto band = [](Signal& s) { BandPass(s, 1000.0f, 4.0f); };
  EXPECT_GT(through(60.0f, low), 0.95f);
  EXPECT_LT(through(8000.0f, low), 0.1f);
  EXPECT_GT(through(8000.0f, high), 0.9f);
  EXPECT_LT(through(30.0f, high), 0.1f);
  EXPECT_GT(through(1000.0f, band), 0.9f);
  EXPECT_LT(through(200.0f, band), 0.1f);
  EXPECT_LT(through(6000.0f, band), 0.1f);
}

TEST(SynthTest, EnvelopesFollowTheirStages) {
  const Adsr adsr{0.1f, 0.1f, 0.5f, 0.2f};
  EXPECT_FLOAT_EQ(adsr.At(0.05f, 1.0f), 0.5f);   // half way up
  EXPECT_FLOAT_EQ(adsr.At(0.15f, 1.0f), 0.75f);  // half way down to sustain
  EXPECT_FLOAT_EQ(adsr.At(0.5f, 1.0f), 0.5f);
  // The release fills the last 0.2 s of the 1 s note, so 0.9 is its middle and half of the 0.5
  // sustain is left.
  EXPECT_FLOAT_EQ(adsr.At(0.9f, 1.0f), 0.25f);  // half way through the release
  EXPECT_NEAR(adsr.At(1.0f, 1.0f), 0.0f, 1e-6f);
  const ExpEnvelope e{0.0f, 0.1f};
  EXPECT_FLOAT_EQ(e.At(0.0f), 1.0f);
  // The level halves every 0.1 s, so two halvings leave 0.25.
  EXPECT_NEAR(e.At(0.2f), 0.25f, 1e-6f);

  Signal s = Tone(Wave::Square, 100.0f, 0.5f);
  ApplyEnvelope(s, adsr);
  EXPECT_EQ(s.samples.front(), 0.0f);
  EXPECT_NEAR(s.samples.back(), 0.0f, 1e-3f);
}

TEST(SynthTest, MixingPlacesAndGrowsAndNormalizeSetsThePeak) {
  Signal s = Silence(0.1f);
  // 0.1 s of sound placed at 0.05 s ends at 0.15 s, past the 0.1 s of silence, so the target has
  // to grow.
  MixInto(s, Tone(Wave::Square, 100.0f, 0.1f), 0.5f, 0.05f);
  EXPECT_NEAR(s.Seconds(), 0.15, 1e-3);
  EXPECT_EQ(s.samples[100], 0.0f);  // before the offset
  EXPECT_NEAR(Peak(s), 0.5f, 0.05f);
  Normalize(s, 0.8f);
  EXPECT_FLOAT_EQ(Peak(s), 0.8f);

  Signal loud = Tone(Wave::Sine, 300.0f, 0.05f);
  Gain(loud, 3.0f);
  auto clip = ToClip("Loud", loud);  // clamped into -1..1
  float peak = 0.0f;
  for (float v : clip->FloatSamples()) peak = std::max(peak, std::abs(v));
  EXPECT_FLOAT_EQ(peak, 1.0f);
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Name(), "Loud");
}

}  // namespace
}  // namespace engine::synth
