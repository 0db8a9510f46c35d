// A component that plays one clip at a time: volume, pitch, looping and a playing flag.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class Audio;

/// Plays its clip on the audio device. Without a device (no sound card, or a headless
/// run) it runs silent but keeps IsPlaying() true for as long as the clip would sound:
/// its length divided by the pitch, or for ever while looping. A streamed clip is fed to
/// the device in chunks, decoded a little each frame from the frame after Play on, so
/// that starting a track never stalls a frame. Playing follows unscaled time, so sound goes on
/// while the game is paused. Disabling the component or its object stops it.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  /// Gives the device voice back.
  ~AudioSource() override;

  /// The clip the next Play() starts; setting a new one stops the current sound.
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// The clip set, or null.
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

  /// Gain from 0 to 1 (clamped); takes effect at once, also while playing.
  void SetVolume(float volume);
  /// Gain 0..1.
  float Volume() const { return volume_; }

  /// Playback speed and pitch factor (1 = as recorded); kept within 0.01..8.
  void SetPitch(float pitch);
  /// Pitch factor.
  float Pitch() const { return pitch_; }

  /// Whether the clip starts again from its beginning when it ends.
  void SetLoop(bool loop);
  /// Whether it loops.
  bool Loop() const { return loop_; }

  /// Starts the clip from its beginning (restarting it if it was playing). Does nothing
  /// without a clip. Counted by the Audio subsystem under the clip's name.
  void Play();
  /// Stops at once; the clip stays set.
  void Stop();
  /// True from Play() until the clip has ended (never for a looping clip) or Stop().
  bool IsPlaying() const;
  /// True when this source is heard through a device, false when it runs silent.
  bool IsAudible() const { return voice_ != 0; }

  /// Stops the sound when the component or its object is switched off.
  void OnDisable() override;
  /// Gives the device voice back.
  void OnDestroy() override;
  /// "AudioSource".
  std::string TypeName() const override { return "AudioSource"; }

 private:
  friend class Audio;
  double ClipPosition() const;  // seconds into the clip, silent mode
  void Resync();                // folds elapsed time into the silent position
  void Release();               // gives the device voice and buffers back
  void Detach();                // the device is going away
  bool AcquireVoice(Audio& audio);
  void StartStream();
  void FeedStream();  // called once a frame by Audio
  void FillChunks();  // decodes this frame's share and queues what is full
  void ApplyVoiceSettings();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playing_ = false;

  // Silent playback: position in the clip at the last resync, and the time of it.
  double silentPosition_ = 0.0;
  double silentSince_ = 0.0;

  // Device playback.
  Audio* audio_ = nullptr;
  unsigned int voice_ = 0;  // the device's source name, 0 when silent
  std::unique_ptr<AudioStream> stream_;
  std::vector<unsigned int> streamBuffers_;
  std::vector<unsigned int> freeBuffers_;  // made but not queued
  std::vector<float> floatChunk_;
  std::size_t chunkFilled_ = 0;  // frames of floatChunk_ decoded so far
  std::vector<short> pcmChunk_;
  bool streamEnded_ = false;
};

}  // namespace engine
