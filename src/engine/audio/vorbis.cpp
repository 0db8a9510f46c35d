/*
 * Plays Ogg Vorbis music through stb_vorbis in two stages. LoadVorbisClip opens the file once to
 * check and measure it, closes it, and hands the clip a factory that makes a VorbisStream. The
 * stream opens the file again at its first Read and compares it with the channels and rate
 * measured earlier, because the clip was built with those figures.
 */
#include "engine/audio/vorbis.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <utility>

#include "engine/core/log.h"
#include "engine/core/read_file.h"

namespace engine {

struct VorbisStream::Decoder {
  stb_vorbis* vorbis = nullptr;
  ~Decoder() {
    if (vorbis) stb_vorbis_close(vorbis);
  }
};

VorbisStream::VorbisStream(std::filesystem::path file, int channels, int sampleRate)
    : file_(std::move(file)), channels_(channels), sampleRate_(sampleRate) {}

VorbisStream::~VorbisStream() = default;

std::size_t VorbisStream::Read(float* out, std::size_t frames) {
  // failed_ is never cleared, so a stream that could not start stays silent and logs one error
  // instead of one per call.
  if (failed_ || frames == 0) return 0;
  if (!decoder_) {
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_filename(file_.string().c_str(), &error, nullptr);
    if (vorbis == nullptr) {
      failed_ = true;
      Log(LogLevel::Error, "music: cannot decode " + file_.string());
      return 0;
    }
    // Owned before the check below, so the handle is still closed with the stream when that check
    // fails.
    decoder_ = std::make_unique<Decoder>();
    decoder_->vorbis = vorbis;
    // The file changed since the clip was made: play nothing rather than noise.
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels != channels_ || static_cast<int>(info.sample_rate) != sampleRate_) {
      failed_ = true;
      Log(LogLevel::Error, "music: " + file_.string() + " changed its channels or rate");
      return 0;
    }
  }
  std::size_t done = 0;
  while (done < frames) {
    // stb_vorbis takes its room in floats but returns frames per channel. In stereo, with 1000 of
    // 1024 frames done, this writes from out + 2000 and offers 48 floats, which is 24 frames.
    const int got = stb_vorbis_get_samples_float_interleaved(
        decoder_->vorbis, channels_, out + done * static_cast<std::size_t>(channels_),
        static_cast<int>((frames - done) * static_cast<std::size_t>(channels_)));
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::shared_ptr<AudioClip> LoadVorbisClip(std::string name, const std::filesystem::path& file, std::string* error) {
  // A pipe under a track's name would hold the start until someone wrote to it; the clip's
  // stream opens the file again later, and only a regular file stays the same between.
  std::error_code missing;
  // A missing file passes this test and gets its message from the failed open below.
  if (std::string why; std::filesystem::exists(file, missing) && !IsRegularFile(file, why)) {
    if (error) *error = file.string() + ": " + why;
    return nullptr;
  }
  int code = 0;
  stb_vorbis* vorbis = stb_vorbis_open_filename(file.string().c_str(), &code, nullptr);
  if (vorbis == nullptr) {
    std::error_code ec;
    if (error) {
      *error = std::filesystem::exists(file, ec) ? file.string() + ": not an Ogg Vorbis file"
                                                 : file.string() + ": music file not found";
    }
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  const unsigned int frames = stb_vorbis_stream_length_in_samples(vorbis);
  stb_vorbis_close(vorbis);
  // stb_vorbis also reports a length of 0 when it cannot determine one, so such a file is refused
  // here.
  if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0 || frames == 0) {
    if (error) *error = file.string() + ": not a mono or stereo Ogg Vorbis file with sound";
    return nullptr;
  }
  const int channels = info.channels;
  const int rate = static_cast<int>(info.sample_rate);
  const double seconds = static_cast<double>(frames) / rate;
  // The factory copies the path, as it may run long after the caller's reference is gone.
  return AudioClip::Streamed(std::move(name), channels, rate, seconds,
                             [file, channels, rate]() -> std::unique_ptr<AudioStream> {
                               return std::make_unique<VorbisStream>(file, channels, rate);
                             });
}

}  // namespace engine
