// The audio subsystem: the output device, the clip buffers on it and the count of plays.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/internal/audio_internal.h"
#include "engine/engine.h"

namespace engine {

class AudioClip;
class AudioSource;

/// Opens the default OpenAL output device and plays every AudioSource through it.
/// When no device can be opened, or the run is headless, there is no device: sources run
/// silent with the same playing flags, so everything built on them behaves the same.
/// Add it to the Engine (AddSubsystem, and Engine::audio) so streams are fed each frame;
/// when it is destroyed it unhooks itself from the current engine.
class Audio : public Subsystem {
 public:
  /// Opens the default device, unless `headless` (then no device is tried).
  explicit Audio(bool headless = false);
  /// Stops every source and closes the device.
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  /// True when sound is really heard.
  bool HasDevice() const { return device_ != nullptr; }
  /// The device's name, or "none".
  std::string DeviceName() const;

  /// How often a clip of this name has been started since this subsystem was made.
  int PlayCount(const std::string& clipName) const;
  /// Plays per clip name since start, for reports of scripted runs.
  const std::map<std::string, int>& SoundsPlayed() const { return soundsPlayed_; }

  /// Feeds the streamed sources their next chunks (once a frame, at its start).
  void BeginFrame() override;

 private:
  friend class AudioSource;
  friend void audio_detail::ForgetClip(std::uint64_t clipId);
  void CountPlay(const std::string& clipName) { ++soundsPlayed_[clipName]; }
  void Attach(AudioSource* source);
  void Detach(AudioSource* source);
  /// The device buffer holding an in-memory clip, made on first use; 0 when it cannot be made.
  unsigned int BufferFor(const AudioClip& clip);
  void ForgetClip(std::uint64_t clipId);

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  std::map<std::string, int> soundsPlayed_;
  std::vector<AudioSource*> sources_;
  std::unordered_map<std::uint64_t, unsigned int> buffers_;
};

/// The running engine's audio subsystem, or null when the platform was built without one.
inline Audio* GetAudio() { return Engine::Exists() ? Engine::Current().audio : nullptr; }

}  // namespace engine
