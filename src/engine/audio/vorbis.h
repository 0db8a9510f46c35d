// Ogg Vorbis files as streamed clips: the game's music, rendered at build time.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Decodes an Ogg Vorbis file front to back into float frames. The file is opened at the
/// first Read, so making a stream (on the frame that starts a track) costs nothing.
class VorbisStream final : public AudioStream {
 public:
  /// A stream over `file`, which has `channels` and `sampleRate` (as LoadVorbisClip read).
  VorbisStream(std::filesystem::path file, int channels, int sampleRate);
  ~VorbisStream() override;
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  int SampleRate() const override { return sampleRate_; }
  int Channels() const override { return channels_; }
  /// Decodes the next frames; 0 at the end, or when the file cannot be read (logged once).
  std::size_t Read(float* out, std::size_t frames) override;

 private:
  struct Decoder;
  std::filesystem::path file_;
  int channels_;
  int sampleRate_;
  std::unique_ptr<Decoder> decoder_;
  bool failed_ = false;
};

/// A streamed clip of an Ogg Vorbis file of one or two channels: its length, rate and
/// channels are read now, its sound at every play. Null, with `error` set to one line,
/// when the file is missing or not Ogg Vorbis.
std::shared_ptr<AudioClip> LoadVorbisClip(std::string name, const std::filesystem::path& file,
                                          std::string* error = nullptr);

}  // namespace engine
