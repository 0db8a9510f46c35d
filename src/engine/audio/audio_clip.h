// Sound data: a clip of PCM held in memory, or a long clip rendered on demand as a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A source of interleaved float frames, read front to back. Music is rendered through
/// one of these chunk by chunk, so a long clip never needs its whole PCM in memory.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  /// Samples per channel per second.
  virtual int SampleRate() const = 0;
  /// 1 (mono) or 2 (stereo, left first).
  virtual int Channels() const = 0;
  /// Writes up to `frames` frames (frames * Channels() floats in -1..1) to `out` and
  /// returns how many it wrote; fewer than asked only at the end, 0 once it is over.
  virtual std::size_t Read(float* out, std::size_t frames) = 0;
};

/// A named piece of sound. Either PCM in memory (mono or stereo, 16-bit or float, any
/// rate) or a streamed clip whose frames come from a fresh AudioStream at every play.
/// Clips are shared between sources through std::shared_ptr and never change once made.
class AudioClip {
 public:
  enum class Format { Int16, Float32 };
  /// Makes an AudioStream for one play of a streamed clip, from its first frame.
  using StreamFactory = std::function<std::unique_ptr<AudioStream>()>;

  /// A clip of interleaved 16-bit samples. Throws std::invalid_argument for a channel
  /// count other than 1 or 2, a rate of 0 or less, or a sample count that is not a whole
  /// number of frames.
  static std::shared_ptr<AudioClip> FromInt16(std::string name, std::vector<std::int16_t> samples, int channels,
                                              int sampleRate);
  /// A clip of interleaved float samples in -1..1 (same checks as FromInt16).
  static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples, int channels,
                                              int sampleRate);
  /// A streamed clip of known length; `factory` is called at every play. Throws
  /// std::invalid_argument for bad channels, rate, a negative length or an empty factory.
  static std::shared_ptr<AudioClip> Streamed(std::string name, int channels, int sampleRate, double seconds,
                                             StreamFactory factory);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  /// Frees the device buffer made for it, if any.
  ~AudioClip();

  /// The name sources report and plays are counted under.
  const std::string& Name() const { return name_; }
  /// Length in seconds at pitch 1.
  double Length() const { return length_; }
  /// 1 (mono) or 2 (stereo).
  int Channels() const { return channels_; }
  /// Frames a second.
  int SampleRate() const { return sampleRate_; }
  /// True for a clip rendered on demand (no samples in memory).
  bool IsStreamed() const { return static_cast<bool>(factory_); }
  /// Sample format of an in-memory clip (Float32 for a streamed one).
  Format SampleFormat() const { return format_; }
  /// Frames in memory (0 for a streamed clip).
  std::size_t Frames() const;
  /// The interleaved samples of an Int16 clip (empty otherwise).
  const std::vector<std::int16_t>& Int16Samples() const { return int16_; }
  /// The interleaved samples of a Float32 clip in memory (empty otherwise).
  const std::vector<float>& FloatSamples() const { return float_; }
  /// Sample of one channel at one frame as a float in -1..1 (0 outside the clip or for
  /// a streamed clip).
  float SampleAt(std::size_t frame, int channel) const;
  /// A stream over the clip from its start: the factory's for a streamed clip, a reader
  /// over the samples otherwise. Never null.
  std::unique_ptr<AudioStream> OpenStream() const;
  /// Unique within a run; the audio device caches its buffers by it.
  std::uint64_t Id() const { return id_; }

 private:
  AudioClip(std::string name, int channels, int sampleRate);
  std::string name_;
  int channels_;
  int sampleRate_;
  double length_ = 0.0;
  Format format_ = Format::Float32;
  std::vector<std::int16_t> int16_;
  std::vector<float> float_;
  StreamFactory factory_;
  std::uint64_t id_;
};

}  // namespace engine
