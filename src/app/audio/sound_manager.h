// Sound effects: a fixed pool of sources, each play at a random pitch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/ports/sound.h"

/// Plays short effects through a pool of sources set up in the scene. An effect takes
/// the first idle source; when all are busy it is dropped. Created once per run;
/// survives scene loads. It is the game's sound port while it lives.
class CSoundManager : public engine::Component, public Game::CSoundPort {
 public:
  /// The effect pool (its size is the scene's choice).
  std::vector<engine::AudioSource*> SoundSources;
  std::shared_ptr<engine::AudioClip> ClipPop;
  std::shared_ptr<engine::AudioClip> ClipShoot;
  std::shared_ptr<engine::AudioClip> ClipCrossbow;
  std::shared_ptr<engine::AudioClip> ClipWhoosh;
  std::shared_ptr<engine::AudioClip> ClipGem;
  std::shared_ptr<engine::AudioClip> ClipCollide;
  std::shared_ptr<engine::AudioClip> ClipPoison;
  std::shared_ptr<engine::AudioClip> ClipDrip;
  /// Bounds of the random pitch, both included.
  float LowPitchRange = 0.75f;
  float HighPitchRange = 1.25f;

  /// The live manager, or null before it is made and after it is destroyed.
  static CSoundManager* Instance();

  /// Plays the clip once on the first idle source and returns it; null (nothing heard)
  /// when every source is busy or there is no clip.
  engine::AudioSource* PlaySingle(const std::shared_ptr<engine::AudioClip>& rClip);
  /// As PlaySingle, looping until the source is stopped.
  engine::AudioSource* PlayLoop(const std::shared_ptr<engine::AudioClip>& rClip);
  /// Sets every pooled source's volume (0..1) at once.
  void Volume(float fVolume);
  /// The port's effects are the clips above.
  void PlayClip(CLIP clip) override;
  void SetVolume(float fVolume) override { Volume(fVolume); }

  ~CSoundManager() override;

  /// Becomes the Instance and the sound port, and moves its object to the persistent scene.
  void Awake() override;
  /// Gives every pooled source the stored "Sound Volume" (0.5 when absent).
  void Start() override;
  /// Stops being the Instance and the port.
  void OnDestroy() override;
  std::string TypeName() const override { return "CSoundManager"; }

 private:
  engine::AudioSource* PlayOnFree(const std::shared_ptr<engine::AudioClip>& rClip, bool bLoop);
  engine::AudioSource* Play(engine::AudioSource* rSource, const std::shared_ptr<engine::AudioClip>& rClip, bool bLoop);

  static CSoundManager* m_rInstance;
};
