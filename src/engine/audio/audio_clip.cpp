/*
 * Builds sound clips from PCM or from a stream factory and hands out readers over them. The three
 * static makers check the shape first, then fill a clip made by the private constructor, which
 * draws its id from a shared counter. OpenStream gives callers one way to read both kinds of clip
 * from the start. The destructor passes the id on, so that each live Audio drops the device buffer
 * it cached under it.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "engine/audio/internal/audio_internal.h"

namespace engine {

namespace {

// Atomic, so clips made on different threads still get distinct ids; with a repeated id,
// Audio::BufferFor would return another clip's cached buffer.
std::atomic<std::uint64_t> nextClipId{1};

// Has to run before the sample counts are checked: those checks divide by the channel count, which
// must not be 0.
void CheckShape(int channels, int sampleRate) {
  if (channels != 1 && channels != 2) throw std::invalid_argument("audio clip: channels must be 1 or 2");
  if (sampleRate <= 0) throw std::invalid_argument("audio clip: sample rate must be positive");
}

// Reads an in-memory clip as a stream (used for looping and for writing files).
class ClipReader final : public AudioStream {
 public:
  // Holds a plain reference, not a shared_ptr, so the clip must outlive the reader.
  explicit ClipReader(const AudioClip& clip) : clip_(clip) {}
  int SampleRate() const override { return clip_.SampleRate(); }
  int Channels() const override { return clip_.Channels(); }
  std::size_t Read(float* out, std::size_t frames) override {
    // position_ never passes Frames(), so the unsigned subtraction cannot wrap; at the end n is 0.
    const std::size_t n = std::min(frames, clip_.Frames() - position_);
    const std::size_t channels = static_cast<std::size_t>(clip_.Channels());
    const std::size_t first = position_ * channels;
    if (clip_.SampleFormat() == AudioClip::Format::Float32) {
      std::memcpy(out, clip_.FloatSamples().data() + first, n * channels * sizeof(float));
    } else {
      const auto& samples = clip_.Int16Samples();
      for (std::size_t i = 0; i < n * channels; ++i) out[i] = samples[first + i] / 32768.0f;
    }
    position_ += n;
    return n;
  }

 private:
  const AudioClip& clip_;
  std::size_t position_ = 0;
};

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), id_(nextClipId++) {}

AudioClip::~AudioClip() { audio_detail::ForgetClip(id_); }

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, std::vector<std::int16_t> samples, int channels,
                                                int sampleRate) {
  CheckShape(channels, sampleRate);
  if (samples.size() % static_cast<std::size_t>(channels) != 0) {
    throw std::invalid_argument("audio clip: sample count is not a whole number of frames");
  }
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, sampleRate));
  clip->format_ = Format::Int16;
  clip->int16_ = std::move(samples);
  // Needs format_ and the samples in place, since Frames() reads both: 88200 stereo samples are
  // 44100 frames, or 1.0 s at 44100 Hz.
  clip->length_ = static_cast<double>(clip->Frames()) / sampleRate;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples, int channels,
                                                int sampleRate) {
  CheckShape(channels, sampleRate);
  if (samples.size() % static_cast<std::size_t>(channels) != 0) {
    throw std::invalid_argument("audio clip: sample count is not a whole number of frames");
  }
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, sampleRate));
  clip->format_ = Format::Float32;
  clip->float_ = std::move(samples);
  clip->length_ = static_cast<double>(clip->Frames()) / sampleRate;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, int channels, int sampleRate, double seconds,
                                               StreamFactory factory) {
  CheckShape(channels, sampleRate);
  // Written as a negation so that NaN is refused too.
  if (!(seconds >= 0.0)) throw std::invalid_argument("audio clip: length must not be negative");
  if (!factory) throw std::invalid_argument("audio clip: a streamed clip needs a stream factory");
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, sampleRate));
  clip->length_ = seconds;
  clip->factory_ = std::move(factory);
  return clip;
}

std::size_t AudioClip::Frames() const {
  const std::size_t samples = format_ == Format::Int16 ? int16_.size() : float_.size();
  return samples / static_cast<std::size_t>(channels_);
}

float AudioClip::SampleAt(std::size_t frame, int channel) const {
  if (frame >= Frames() || channel < 0 || channel >= channels_) return 0.0f;
  // In a stereo clip, frame 10 of channel 1 is sample 10 * 2 + 1 = 21.
  const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
  return format_ == Format::Int16 ? int16_[i] / 32768.0f : float_[i];
}

std::unique_ptr<AudioStream> AudioClip::OpenStream() const {
  if (factory_) {
    if (auto stream = factory_()) return stream;
  }
  // Also reached when the factory returns null: a streamed clip has no samples, so the reader
  // reports its end at the first Read.
  return std::make_unique<ClipReader>(*this);
}

}  // namespace engine
