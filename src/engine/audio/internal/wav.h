// Writes sound to 16-bit WAV files, for listening to synthesised clips and music offline.
#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Writes everything `stream` yields, at most `maxSeconds`, as a 16-bit PCM WAV file.
/// False (with `error` set) when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, AudioStream& stream, double maxSeconds = 3600.0,
              std::string* error = nullptr);
/// Writes a whole clip (a streamed one is rendered) as a 16-bit PCM WAV file.
bool WriteWav(const std::filesystem::path& file, const AudioClip& clip, std::string* error = nullptr);

}  // namespace engine
