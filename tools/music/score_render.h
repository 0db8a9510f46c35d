// Rendering a score through FluidSynth and a General MIDI sound font. Used at build time
// only: the game plays the Ogg Vorbis files made from what this renders.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/music.h"

namespace engine::music {

/// Renders a score as stereo float frames, chunk by chunk. When the sound font cannot be
/// loaded it plays silence of the same length and Sounding() is false.
class MusicStream final : public AudioStream {
 public:
  static constexpr int kSampleRate = 44100;

  /// Sets up a synthesiser for the score (loading the sound font).
  MusicStream(std::shared_ptr<const Score> score, const std::filesystem::path& soundFont);
  ~MusicStream() override;
  MusicStream(const MusicStream&) = delete;
  MusicStream& operator=(const MusicStream&) = delete;

  /// 44100.
  int SampleRate() const override { return kSampleRate; }
  /// 2.
  int Channels() const override { return 2; }
  /// Renders the next frames; 0 once the score and its tail are over.
  std::size_t Read(float* out, std::size_t frames) override;
  /// False when the synthesiser could not be made and the stream is silence.
  bool Sounding() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Renders the whole score as raw interleaved 16-bit little-endian stereo PCM at 44100 Hz
/// (what oggenc --raw reads). False, with `error` set to one line, when the sound font
/// cannot be loaded or the file cannot be written.
bool RenderScore(const Score& score, const std::filesystem::path& soundFont, const std::filesystem::path& out,
                 std::string& error);

/// The General MIDI sound font the build found (HEXPOP_SOUNDFONT).
std::filesystem::path DefaultSoundFont();

}  // namespace engine::music
