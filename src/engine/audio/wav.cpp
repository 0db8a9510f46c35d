/*
 * Writes an audio stream to disk as a 16-bit PCM WAV file. The header goes out first with its two
 * sizes left at zero, because the stream's length is unknown until Read returns 0 or the time
 * limit is reached. The samples follow in chunks, and the sizes are then filled in by seeking
 * back.
 */
#include "engine/audio/internal/wav.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {

namespace {

void Put32(std::ofstream& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.write(b, 4);
}

void Put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, AudioStream& stream, double maxSeconds, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  const int channels = stream.Channels();
  const int rate = stream.SampleRate();
  // The four zero bytes at offset 4 hold the place of the RIFF size.
  out.write("RIFF\0\0\0\0WAVEfmt ", 16);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  // The header ends here at 44 bytes, with the data size in its last four, at offset 40.
  out.write("data\0\0\0\0", 8);

  // A negative limit counts as zero and gives a file with a header and no sound.
  const auto limit = static_cast<std::uint64_t>(std::max(0.0, maxSeconds) * rate);
  std::vector<float> chunk(4096 * static_cast<std::size_t>(channels));
  std::vector<std::int16_t> pcm(chunk.size());
  std::uint64_t frames = 0;
  while (frames < limit) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(4096, limit - frames));
    const std::size_t got = stream.Read(chunk.data(), want);
    if (got == 0) break;
    const std::size_t samples = got * static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < samples; ++i) {
      // Clamping first keeps the product in 16-bit range: 1.0 becomes 32767, and 2.0 does too
      // instead of wrapping.
      pcm[i] = static_cast<std::int16_t>(std::clamp(chunk[i], -1.0f, 1.0f) * 32767.0f);
    }
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(samples * 2));
    frames += got;
  }
  const auto bytes = static_cast<std::uint32_t>(frames * static_cast<std::uint64_t>(channels) * 2);
  out.seekp(4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
  Put32(out, 36 + bytes);
  out.seekp(40);
  Put32(out, bytes);
  out.flush();
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool WriteWav(const std::filesystem::path& file, const AudioClip& clip, std::string* error) {
  auto stream = clip.OpenStream();
  // The extra second leaves room for a stream slightly longer than Length() says.
  return WriteWav(file, *stream, clip.Length() + 1.0, error);
}

}  // namespace engine
