/*
 * Synthesises short mono sounds as float sample arrays and turns them into audio clips. A
 * generator (silence, tone or noise) creates a signal, which envelopes, filters, gain and
 * saturation then rewrite in place, while mixing and multiplying combine two signals. Nothing is
 * kept between calls: oscillator phase, random state and filter memory are locals that start
 * afresh each time. Samples may go beyond -1..1 along the way, and only the final conversion
 * clamps them, so levels should be settled before it.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The negated test also sends NaN to 0. Rounds to the nearest sample: 0.5 s at 44100 gives 22050.
std::size_t SampleCount(float seconds, int sampleRate) {
  if (!(seconds > 0.0f) || sampleRate <= 0) return 0;
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
}

// Position 0..1 along a signal of n samples.
float Along(std::size_t i, std::size_t n) { return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f; }

// Band-limited step correction: takes the worst aliasing off the edges of square and saw.
double PolyBlep(double phase, double step) {
  // Just after the wrap the result climbs from -1 to 0 within one step. A saw at phase 0 is -1,
  // and subtracting -1 puts it at 0, the middle of its jump.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  // Just before the wrap it climbs from 0 towards 1, pulling the saw's top down to the same
  // midpoint.
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Our own small generator, so synthesised sounds never depend on anyone's random state.
std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

float Sweep::At(float t) const {
  if (from == to) return from;
  t = std::clamp(t, 0.0f, 1.0f);
  // Equal ratios in equal times: 100 to 400 passes 200 halfway, where the linear path gives 250.
  // An endpoint at or below zero has no such curve and falls back to linear.
  if (exponential && from > 0.0f && to > 0.0f) return from * std::pow(to / from, t);
  return from + (to - from) * t;
}

Signal Silence(float seconds, int sampleRate) {
  Signal s;
  s.sampleRate = sampleRate;
  s.samples.assign(SampleCount(seconds, sampleRate), 0.0f);
  return s;
}

Signal Tone(Wave wave, Sweep frequency, float seconds, int sampleRate, float duty) {
  Signal s = Silence(seconds, sampleRate);
  const std::size_t n = s.samples.size();
  duty = std::clamp(duty, 0.01f, 0.99f);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // Capped at half a cycle per sample, so the single subtraction at the loop's end is enough to
    // keep phase below 1.
    const double step = std::clamp(static_cast<double>(frequency.At(Along(i, n))) / sampleRate, 0.0, 0.5);
    double v = 0.0;
    switch (wave) {
      case Wave::Sine: v = std::sin(kTwoPi * phase); break;
      case Wave::Square: {
        v = phase < duty ? 1.0 : -1.0;
        if (step > 0.0) {
          v += PolyBlep(phase, step);
          // The falling edge sits at phase == duty; the shift moves it to 0, where PolyBlep
          // expects an edge. With duty 0.25, phase 0.25 becomes 0.
          v -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), step);
        }
        break;
      }
      case Wave::Saw:
        v = 2.0 * phase - 1.0;
        if (step > 0.0) v -= PolyBlep(phase, step);
        break;
      case Wave::Triangle:
        // Starts at 0 rising, like the sine.
        v = 4.0 * std::abs(std::fmod(phase + 0.75, 1.0) - 0.5) - 1.0;
        break;
    }
    s.samples[i] = static_cast<float>(v);
    // Phase accumulates instead of being computed from time, so a sweeping frequency bends the
    // pitch without jumps in the wave.
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
  return s;
}

Signal Noise(float seconds, std::uint64_t seed, int sampleRate) {
  Signal s = Silence(seconds, sampleRate);
  std::uint64_t state = seed;
  // The top 24 bits span 0..16777215; dividing by 8388608 and subtracting 1 gives -1 up to just
  // under 1. The same seed repeats the same noise.
  for (float& v : s.samples) {
    // 24 random bits to a float in -1..1.
    v = static_cast<float>(SplitMix(state) >> 40) / static_cast<float>(1 << 23) - 1.0f;
  }
  return s;
}

float Adsr::At(float t, float total) const {
  auto held = [this](float x) {
    if (x < 0.0f) return 0.0f;
    if (x < attack) return x / attack;
    // Reached only with a positive decay, since x is already at least attack, so the division is
    // sound.
    if (x < attack + decay) return 1.0f - (1.0f - sustain) * (x - attack) / decay;
    return sustain;
  };
  const float releaseStart = std::max(0.0f, total - release);
  if (t < releaseStart || release <= 0.0f) return t > total ? 0.0f : held(t);
  const float fall = 1.0f - (t - releaseStart) / release;
  // Release falls from the level reached when it starts, not from sustain. With attack 0.1, decay
  // 0.1, sustain 0.5, release 0.2 and total 0.35, it starts at 0.15 from level 0.75 and is at
  // 0.375 by 0.25.
  return held(releaseStart) * std::clamp(fall, 0.0f, 1.0f);
}

float ExpEnvelope::At(float t) const {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  if (halfLife <= 0.0f) return 0.0f;
  // Halves every halfLife after the attack: with attack 0.01 and halfLife 0.1, the level at 0.21
  // is 0.25.
  return std::exp2(-(t - attack) / halfLife);
}

void ApplyEnvelope(Signal& signal, const Adsr& envelope) {
  const float total = static_cast<float>(signal.Seconds());
  for (std::size_t i = 0; i < signal.samples.size(); ++i) {
    signal.samples[i] *= envelope.At(static_cast<float>(i) / signal.sampleRate, total);
  }
}

void ApplyEnvelope(Signal& signal, const ExpEnvelope& envelope) {
  for (std::size_t i = 0; i < signal.samples.size(); ++i) {
    signal.samples[i] *= envelope.At(static_cast<float>(i) / signal.sampleRate);
  }
}

void FadeOut(Signal& signal, float seconds) {
  const std::size_t n = std::min(SampleCount(seconds, signal.sampleRate), signal.samples.size());
  const std::size_t first = signal.samples.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    // Counting from i + 1 makes the last sample exactly 0: four samples get 0.75, 0.5, 0.25, 0.
    signal.samples[first + i] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(n);
  }
}

void LowPass(Signal& signal, Sweep cutoff) {
  const std::size_t n = signal.samples.size();
  double y = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double fc = std::max(1.0f, cutoff.At(Along(i, n)));
    // One-pole smoothing: y moves this fraction of the way to each input. At 1000 Hz and 44100
    // samples a second it is about 0.13; a higher cutoff follows faster.
    const double a = 1.0 - std::exp(-kTwoPi * fc / signal.sampleRate);
    y += a * (signal.samples[i] - y);
    signal.samples[i] = static_cast<float>(y);
  }
}

void HighPass(Signal& signal, Sweep cutoff) {
  const std::size_t n = signal.samples.size();
  double low = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double fc = std::max(1.0f, cutoff.At(Along(i, n)));
    const double a = 1.0 - std::exp(-kTwoPi * fc / signal.sampleRate);
    low += a * (signal.samples[i] - low);
    // What the low-pass tracks is removed, leaving the rest. low must be updated first, because
    // this overwrites the input sample.
    signal.samples[i] = static_cast<float>(signal.samples[i] - low);
  }
}

void BandPass(Signal& signal, Sweep centre, float q) {
  const std::size_t n = signal.samples.size();
  q = std::max(q, 0.1f);
  // Staying below half the sample rate keeps sin(w), and so alpha, above zero.
  const double nyquist = signal.sampleRate * 0.49;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
  // lastF starts outside the clamped range, which forces the coefficients to be computed on the
  // first sample.
  double lastF = -1.0, alpha = 0.0, a0 = 1.0, cosW = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    // A biquad with unit gain at the centre; coefficients change only when the centre does.
    const double f = std::clamp(static_cast<double>(centre.At(Along(i, n))), 1.0, nyquist);
    if (f != lastF) {
      const double w = kTwoPi * f / signal.sampleRate;
      alpha = std::sin(w) / (2.0 * q);
      a0 = 1.0 + alpha;
      cosW = std::cos(w);
      lastF = f;
    }
    // The input is saved before being overwritten, as the recursion needs the two previous inputs
    // and outputs.
    const double x = signal.samples[i];
    const double y = (alpha * x - alpha * x2 + 2.0 * cosW * y1 - (1.0 - alpha) * y2) / a0;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    signal.samples[i] = static_cast<float>(y);
  }
}

void Gain(Signal& signal, float gain) {
  for (float& v : signal.samples) v *= gain;
}

void MixInto(Signal& target, const Signal& source, float gain, float offsetSeconds) {
  // Signals at different rates are not resampled; the target is simply left as it was.
  if (source.sampleRate != target.sampleRate) return;
  const std::size_t offset = SampleCount(std::max(0.0f, offsetSeconds), target.sampleRate);
  // The target grows with silence to fit a late or long source and is never shortened.
  if (target.samples.size() < offset + source.samples.size())
    target.samples.resize(offset + source.samples.size(), 0.0f);
  for (std::size_t i = 0; i < source.samples.size(); ++i) target.samples[offset + i] += gain * source.samples[i];
}

Signal Multiply(const Signal& a, const Signal& b) {
  Signal s;
  s.sampleRate = a.sampleRate;
  // The result ends with the shorter input.
  const std::size_t n = std::min(a.samples.size(), b.samples.size());
  s.samples.resize(n);
  for (std::size_t i = 0; i < n; ++i) s.samples[i] = a.samples[i] * b.samples[i];
  return s;
}

void Normalize(Signal& signal, float peak) {
  const float current = Peak(signal);
  // A silent signal stays silent instead of dividing by zero.
  if (current > 0.0f) Gain(signal, peak / current);
}

void Saturate(Signal& signal, float drive) {
  if (drive <= 0.0f) return;
  // Dividing by tanh(drive) keeps full scale at 1 while lifting quieter samples: with drive 2, 0.5
  // becomes about 0.79.
  const float norm = std::tanh(drive);
  for (float& v : signal.samples) v = std::tanh(drive * v) / norm;
}

float Peak(const Signal& signal) {
  float peak = 0.0f;
  for (float v : signal.samples) peak = std::max(peak, std::abs(v));
  return peak;
}

float Rms(const Signal& signal) {
  if (signal.samples.empty()) return 0.0f;
  // Summed in double so that small squares are not lost against a large running total.
  double sum = 0.0;
  for (float v : signal.samples) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(signal.samples.size())));
}

std::shared_ptr<AudioClip> ToClip(std::string name, const Signal& signal) {
  // Works on a copy, leaving the signal unchanged. NaN and infinities become 0 before clamping,
  // since clamp would let NaN through.
  std::vector<float> samples(signal.samples.size());
  std::transform(signal.samples.begin(), signal.samples.end(), samples.begin(),
                 [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; });
  return AudioClip::FromFloat(std::move(name), std::move(samples), 1, signal.sampleRate);
}

}  // namespace engine::synth
