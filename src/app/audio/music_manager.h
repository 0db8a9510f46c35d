// The background music: five tracks one after another, the first rotating across runs.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/ports/music.h"

/// Plays the five tracks in order with a second of silence between them. Each run
/// starts with the track after the one the previous run started with ("Music Track" in
/// the settings store). Created once per run; survives scene loads. It is the game's music
/// port while it lives.
class CMusicManager : public engine::Component, public Game::CMusicPort {
 public:
  static constexpr int TOTAL_TRACKS = 5;
  /// Seconds of silence between two tracks.
  static constexpr float TRACK_GAP = 1.0f;

  /// The one source that plays music.
  engine::AudioSource* audioSource = nullptr;
  // The tracks, numbered 0..4 in this order.
  std::shared_ptr<engine::AudioClip> audioClipBeHappy;
  std::shared_ptr<engine::AudioClip> audioClipGoodThings;
  std::shared_ptr<engine::AudioClip> audioClipHappyDigitalAnthem;
  std::shared_ptr<engine::AudioClip> audioClipUkuleleTheme;
  std::shared_ptr<engine::AudioClip> audioClipWithASmile;
  /// Where tracks that are not loaded yet are read from when they are due (the web page
  /// fetches them after its first frame); empty when every track was loaded up front.
  std::filesystem::path lazyFolder;
  /// Seconds until a due track that has not arrived is looked for again.
  static constexpr float TRACK_RETRY = 0.5f;
  /// Seconds before a track's end that the next one is asked for (when it comes later).
  static constexpr float NEXT_LEAD = 20.0f;

  /// The live manager, or null before it is made and after it is destroyed.
  static CMusicManager* Instance();

  /// Sets the music source's volume (0..1) at once.
  void Volume(float fVolume);
  void SetVolume(float fVolume) override { Volume(fVolume); }
  /// Starts the stored track, advances "Music Track" (saved at once) and schedules the
  /// next track for when this one has ended and the gap has passed. A track still on its
  /// way (lazyFolder) is silence: it is asked for, and looked for again shortly.
  void Play();
  /// Track 0..4, or null for another number.
  const std::shared_ptr<engine::AudioClip>& Track(int nTrack) const;

  ~CMusicManager() override;

  /// Becomes the Instance and the music port, and moves its object to the persistent scene.
  void Awake() override;
  /// Takes the stored "Music Volume" (0.5 when absent) and plays.
  void Start() override;
  /// Counts down the wait for the next track, in unscaled time.
  void Update() override;
  /// Stops being the Instance and the port.
  void OnDestroy() override;
  std::string TypeName() const override { return "CMusicManager"; }

 private:
  static CMusicManager* m_rInstance;
  // Unscaled seconds until the next Play; the music keeps going while the game is paused.
  double m_fNextIn = 0.0;
  bool m_bNextScheduled = false;
  int m_nScheduledFrame = -1;  // the wait starts with the frame after Play
  // Loads track nTrack from lazyFolder when it is there; asks for it otherwise.
  std::shared_ptr<engine::AudioClip>& Slot(int nTrack);
  bool Arrived(int nTrack);
  bool m_bNextAsked = false;
};
