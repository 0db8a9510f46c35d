// Sound synthesis: builds short clips from code, the same samples on every run.
//
//   Signal s = Tone(Wave::Sine, Sweep{400.0f, 1200.0f}, 0.08f);
//   ApplyEnvelope(s, ExpEnvelope{0.002f, 0.03f});
//   MixInto(s, Noise(0.01f, 7), 0.3f);
//   auto clip = ToClip("Pop", s);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::synth {

/// The rate every synthesised signal uses unless told otherwise.
constexpr int kSampleRate = 44100;

/// Mono float samples at a rate.
struct Signal {
  int sampleRate = kSampleRate;
  std::vector<float> samples;

  /// Length in seconds.
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

enum class Wave { Sine, Square, Saw, Triangle };

/// A value that moves from `from` to `to` over the length of what it drives:
/// exponentially (even steps in pitch) or linearly. A plain number is a constant sweep.
struct Sweep {
  float from = 0.0f;
  float to = 0.0f;
  bool exponential = true;

  /// A constant value (implicit, so a plain number can be passed).
  Sweep(float value) : from(value), to(value) {}  // NOLINT(google-explicit-constructor)
  /// From `start` to `end`, exponentially unless `expo` is false.
  Sweep(float start, float end, bool expo = true) : from(start), to(end), exponential(expo) {}
  /// The value at `t` from 0 (start) to 1 (end).
  float At(float t) const;
};

/// Silence of the given length.
Signal Silence(float seconds, int sampleRate = kSampleRate);
/// An oscillator at a (possibly sweeping) frequency in Hz, amplitude 1, phase 0 at start.
/// `duty` is the high fraction of a square wave.
Signal Tone(Wave wave, Sweep frequency, float seconds, int sampleRate = kSampleRate, float duty = 0.5f);
/// White noise in -1..1 from a seeded generator: the same seed gives the same samples.
Signal Noise(float seconds, std::uint64_t seed, int sampleRate = kSampleRate);

/// Attack, decay to a sustain level, hold, and release at the end of the signal.
struct Adsr {
  float attack = 0.01f;  ///< seconds from 0 to 1
  float decay = 0.05f;   ///< seconds from 1 to sustain
  float sustain = 0.7f;  ///< level held until the release
  float release = 0.1f;  ///< seconds from sustain to 0, ending with the signal
  /// The level `t` seconds into a signal `total` seconds long.
  float At(float t, float total) const;
};

/// A linear attack, then an exponential fall that halves every `halfLife` seconds.
struct ExpEnvelope {
  float attack = 0.002f;
  float halfLife = 0.05f;
  /// The level `t` seconds in.
  float At(float t) const;
};

/// Multiplies the signal by the ADSR envelope, its release ending with the signal.
void ApplyEnvelope(Signal& signal, const Adsr& envelope);
/// Multiplies the signal by the exponential envelope.
void ApplyEnvelope(Signal& signal, const ExpEnvelope& envelope);
/// Fades the last `seconds` linearly to silence (ends a clip without a click).
void FadeOut(Signal& signal, float seconds);

/// One-pole low pass (6 dB an octave) with a (possibly sweeping) cutoff in Hz.
void LowPass(Signal& signal, Sweep cutoff);
/// One-pole high pass with a (possibly sweeping) cutoff in Hz.
void HighPass(Signal& signal, Sweep cutoff);
/// Two-pole resonant band pass around `centre` Hz; higher `q` is narrower and rings longer.
void BandPass(Signal& signal, Sweep centre, float q);

/// Multiplies every sample by `gain`.
void Gain(Signal& signal, float gain);
/// Adds `source` times `gain` into `target`, starting `offsetSeconds` in; `target`
/// grows when the source runs past its end. Rates must match (else nothing is added).
void MixInto(Signal& target, const Signal& source, float gain = 1.0f, float offsetSeconds = 0.0f);
/// Multiplies sample by sample (ring modulation, or a custom envelope); the shorter sets the length.
Signal Multiply(const Signal& a, const Signal& b);
/// Scales so the largest absolute sample is `peak` (a silent signal stays silent).
void Normalize(Signal& signal, float peak = 0.9f);
/// Soft saturation (tanh) with a drive factor: rounds off peaks, adds warmth.
void Saturate(Signal& signal, float drive);

/// The largest absolute sample.
float Peak(const Signal& signal);
/// Root mean square level.
float Rms(const Signal& signal);

/// A mono float clip of the signal, samples clamped to -1..1.
std::shared_ptr<AudioClip> ToClip(std::string name, const Signal& signal);

}  // namespace engine::synth
