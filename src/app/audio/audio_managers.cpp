#include "app/audio/audio_managers.h"

#include "app/audio/music_manager.h"
#include "app/audio/music_tracks.h"
#include "app/audio/sound_effects.h"
#include "app/audio/sound_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/backend/web_host.h"
#include "engine/core/scene.h"

SAudioManagers CreateAudioManagers(engine::Scene& rScene, std::string& szError, int nPoolSize) {
  SAudioManagers sManagers;
  // Load first so a failure leaves nothing half made.
  MusicTracks rTracks;
  // In a browser the page's first download holds no music: each track is fetched when it is
  // due, and the manager reads it once it is there.
  const bool bLazy = engine::backend::web::InBrowser();
  if (!bLazy && !LoadMusicTracks(rTracks, szError)) return sManagers;

  engine::SceneObject* rMusicObject = rScene.CreateObject("MusicManager");
  engine::AudioSource* rMusicSource = rMusicObject->AddComponent<engine::AudioSource>();
  CMusicManager* rMusic = rMusicObject->AddComponent<CMusicManager>();
  rMusic->audioSource = rMusicSource;
  SetMusicTracks(*rMusic, rTracks);
  if (bLazy) rMusic->lazyFolder = MusicFolder();

  // The pool's sources are children, so they travel with the manager to the persistent scene.
  engine::SceneObject* rSoundObject = rScene.CreateObject("SoundManager");
  std::vector<engine::AudioSource*> rSources;
  for (int n = 0; n < nPoolSize; ++n) {
    engine::SceneObject* rChild = rScene.CreateObject("SoundSource" + std::to_string(n), rSoundObject);
    rSources.push_back(rChild->AddComponent<engine::AudioSource>());
  }
  CSoundManager* rSound = rSoundObject->AddComponent<CSoundManager>();
  rSound->SoundSources = std::move(rSources);
  LoadSoundEffects(*rSound);

  sManagers.rMusic = rMusic;
  sManagers.rSound = rSound;
  return sManagers;
}
