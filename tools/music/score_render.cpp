/*
 * Plays a score through FluidSynth and writes it out as interleaved stereo, 16 bits a sample. A
 * stream's constructor flattens the notes into a time-ordered list of strikes and releases and
 * sets up the channels. Read then renders the stretches between those events, and RenderScore
 * calls it until it returns 0, converting each block for the file. One idle synthesiser is shared
 * between streams: a constructor takes it if the sound font matches, and the destructor puts it
 * back.
 */
#include "score_render.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

namespace engine::music {

namespace {

void QuietLog(int, const char* message, void*) { std::fprintf(stderr, "music: %s\n", message ? message : ""); }

// The synthesiser of the last score is kept for the next one: loading the sound font
// takes tens of milliseconds.
struct Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  std::filesystem::path soundFont;
  // The synthesiser goes first because it was built on the settings. Either may be null when
  // TakeSynth gave up halfway.
  ~Synth() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

std::unique_ptr<Synth>& IdleSynth() {
  static std::unique_ptr<Synth> idle;
  return idle;
}

std::unique_ptr<Synth> TakeSynth(const std::filesystem::path& soundFont) {
  if (auto& idle = IdleSynth(); idle && idle->soundFont == soundFont) {
    // Clears notes and controllers left by the previous score but keeps the loaded sound font.
    fluid_synth_system_reset(idle->synth);
    // Moving empties the idle slot, so a second stream opened meanwhile builds a synthesiser of
    // its own.
    return std::move(idle);
  }
  static bool logSet = false;
  if (!logSet) {
    // Only failures are worth a line; FluidSynth's notes and warnings are noise here.
    fluid_set_log_function(FLUID_PANIC, QuietLog, nullptr);
    fluid_set_log_function(FLUID_ERR, QuietLog, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    logSet = true;
  }
  auto s = std::make_unique<Synth>();
  s->soundFont = soundFont;
  s->settings = new_fluid_settings();
  if (!s->settings) return nullptr;
  fluid_settings_setnum(s->settings, "synth.sample-rate", MusicStream::kSampleRate);
  fluid_settings_setnum(s->settings, "synth.gain", 1.0);
  fluid_settings_setint(s->settings, "synth.polyphony", 128);
  // Turns FluidSynth's own locking off, so a synthesiser must not be used from two threads at
  // once.
  fluid_settings_setint(s->settings, "synth.threadsafe-api", 0);
  s->synth = new_fluid_synth(s->settings);
  if (!s->synth) return nullptr;
  if (fluid_synth_sfload(s->synth, soundFont.string().c_str(), 1) == FLUID_FAILED) {
    std::fprintf(stderr, "music: cannot load the sound font %s\n", soundFont.string().c_str());
    return nullptr;
  }
  return s;
}

struct Event {
  std::uint64_t frame;
  bool on;
  int channel;
  int key;
  int velocity;
};

}  // namespace

struct MusicStream::Impl {
  std::shared_ptr<const Score> score;
  std::unique_ptr<Synth> synth;
  std::vector<Event> events;
  // The first event not yet dispatched; it only moves forward, as does position, the count of
  // frames already delivered.
  std::size_t next = 0;
  std::uint64_t position = 0;
  std::uint64_t total = 0;
  // Notes of one key on one channel may overlap (two patterns on one channel): the key
  // is released only when the last of them ends.
  std::array<std::array<std::uint8_t, 128>, 16> sounding{};

  // Two overlapping notes on one key count 1, 2 on their strikes and 1, 0 on their releases; only
  // the step to 0 releases the key. Channels must lie in 0..15 and keys in 0..127, as they index
  // the table directly.
  void Dispatch(const Event& e) {
    auto& count = sounding[static_cast<std::size_t>(e.channel)][static_cast<std::size_t>(e.key)];
    if (e.on) {
      // Held at 255, since wrapping to 0 would make the releases that follow be ignored.
      if (count < 255) ++count;
      fluid_synth_noteon(synth->synth, e.channel, e.key, e.velocity);
    } else if (count > 0 && --count == 0) {
      fluid_synth_noteoff(synth->synth, e.channel, e.key);
    }
  }
};

MusicStream::MusicStream(std::shared_ptr<const Score> score, const std::filesystem::path& soundFont)
    : impl_(std::make_unique<Impl>()) {
  impl_->score = std::move(score);
  const Score& s = *impl_->score;
  // Read stops at this frame, so events at or after it are never dispatched.
  impl_->total = static_cast<std::uint64_t>(std::llround(s.Seconds() * kSampleRate));
  auto frameOf = [&](double beat) {
    return static_cast<std::uint64_t>(std::llround(std::max(0.0, s.BeatToSeconds(beat)) * kSampleRate));
  };
  impl_->events.reserve(s.notes.size() * 2);
  for (const Note& n : s.notes) {
    const std::uint64_t on = frameOf(n.start);
    // At least a frame long, so a release can never sort before its own strike.
    const std::uint64_t off = std::max(on + 1, frameOf(n.start + n.length));
    impl_->events.push_back({on, true, n.channel, n.key, n.velocity});
    impl_->events.push_back({off, false, n.channel, n.key, 0});
  }
  // In time order; at the same frame a release goes before a new strike.
  std::stable_sort(impl_->events.begin(), impl_->events.end(), [](const Event& a, const Event& b) {
    return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
  });
  impl_->synth = TakeSynth(soundFont);
  // Without a synthesiser the stream still runs its full length, as silence; Sounding tells the
  // two cases apart.
  if (!impl_->synth) return;
  fluid_synth_t* synth = impl_->synth->synth;
  for (const ChannelSetup& c : s.channels) {
    fluid_synth_set_channel_type(synth, c.channel, c.drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    // Bank 128 is where FluidSynth keeps the percussion presets of a sound font.
    fluid_synth_bank_select(synth, c.channel, c.drums ? 128 : 0);
    fluid_synth_program_change(synth, c.channel, c.drums ? 0 : c.program);
    // Standard MIDI controllers: 7 is volume, 10 pan, 91 reverb and 93 chorus.
    fluid_synth_cc(synth, c.channel, 7, c.volume);
    fluid_synth_cc(synth, c.channel, 10, c.pan);
    fluid_synth_cc(synth, c.channel, 91, c.reverb);
    fluid_synth_cc(synth, c.channel, 93, c.chorus);
  }
}

MusicStream::~MusicStream() {
  if (impl_->synth) {
    // Channel -1 stands for all channels.
    fluid_synth_all_sounds_off(impl_->synth->synth, -1);
    IdleSynth() = std::move(impl_->synth);
  }
}

// Fills out with left and right samples in turn, so it must have room for 2 * frames floats.
// Returns the frames written, fewer near the end and 0 once the score is over.
std::size_t MusicStream::Read(float* out, std::size_t frames) {
  Impl& m = *impl_;
  if (m.position >= m.total) return 0;
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, m.total - m.position));
  std::size_t done = 0;
  while (done < n) {
    const std::uint64_t now = m.position + done;
    while (m.next < m.events.size() && m.events[m.next].frame <= now) {
      if (m.synth) m.Dispatch(m.events[m.next]);
      ++m.next;
    }
    // Renders up to the next event or the end of the block. With 4096 frames asked from 0 and an
    // event at 1000, the passes are 1000 and 3096 frames. Due events were consumed above, so each
    // pass advances.
    std::uint64_t until = m.position + n;
    if (m.next < m.events.size()) until = std::min(until, m.events[m.next].frame);
    const std::size_t count = static_cast<std::size_t>(until - now);
    float* at = out + done * 2;
    if (m.synth) {
      // Both channels share one buffer: left starts at offset 0, right at 1, each with a stride of
      // 2.
      fluid_synth_write_float(m.synth->synth, static_cast<int>(count), at, 0, 2, at, 1, 2);
    } else {
      std::fill(at, at + count * 2, 0.0f);
    }
    done += count;
  }
  m.position += n;
  return n;
}

bool MusicStream::Sounding() const { return impl_->synth != nullptr; }

bool RenderScore(const Score& score, const std::filesystem::path& soundFont, const std::filesystem::path& out,
                 std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(soundFont, ec)) {
    error = "sound font not found: " + soundFont.string();
    return false;
  }
  MusicStream stream(std::make_shared<const Score>(score), soundFont);
  if (!stream.Sounding()) {
    error = "cannot load the sound font " + soundFont.string();
    return false;
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot write " + out.string();
    return false;
  }
  std::vector<float> chunk(4096 * 2);
  std::vector<unsigned char> pcm(chunk.size() * 2);
  for (std::size_t got; (got = stream.Read(chunk.data(), 4096)) > 0;) {
    for (std::size_t i = 0; i < got * 2; ++i) {
      // Clamping first keeps loud peaks from wrapping round: 1.0 and anything above it gives
      // 32767, -1.0 gives -32767.
      const auto v = static_cast<std::int16_t>(std::lround(std::clamp(chunk[i], -1.0f, 1.0f) * 32767.0f));
      // Low byte first, whatever the machine's own order: 1000 is 0x03E8 and is stored as E8 03.
      pcm[2 * i] = static_cast<unsigned char>(v & 0xff);
      pcm[2 * i + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
    }
    file.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(got * 4));
  }
  // Flushed before the check, so that a failure on the last buffered bytes is reported too.
  file.flush();
  if (!file) {
    error = "cannot write " + out.string();
    return false;
  }
  return true;
}

std::filesystem::path DefaultSoundFont() { return HEXPOP_SOUNDFONT; }

}  // namespace engine::music
