#include "app/audio/sound_manager.h"

#include "app/audio/volume.h"
#include "engine/engine.h"

CSoundManager* CSoundManager::m_rInstance = nullptr;

CSoundManager* CSoundManager::Instance() { return m_rInstance; }

CSoundManager::~CSoundManager() {
  if (m_rInstance == this) m_rInstance = nullptr;
}

void CSoundManager::Awake() {
  m_rInstance = this;
  engine::GetScenes().MarkPersistent(&Object());
}

void CSoundManager::Start() { Volume(StoredVolume("Sound Volume")); }

void CSoundManager::OnDestroy() {
  if (m_rInstance == this) m_rInstance = nullptr;
}

engine::AudioSource* CSoundManager::PlaySingle(const std::shared_ptr<engine::AudioClip>& rClip) {
  return PlayOnFree(rClip, false);
}

engine::AudioSource* CSoundManager::PlayLoop(const std::shared_ptr<engine::AudioClip>& rClip) {
  return PlayOnFree(rClip, true);
}

void CSoundManager::Volume(float fVolume) {
  for (engine::AudioSource* rSource : SoundSources) {
    if (rSource) rSource->SetVolume(fVolume);
  }
}

engine::AudioSource* CSoundManager::PlayOnFree(const std::shared_ptr<engine::AudioClip>& rClip, bool bLoop) {
  if (!rClip) return nullptr;
  // Never waits and never steals: a busy pool drops the effect.
  for (engine::AudioSource* rSource : SoundSources) {
    if (rSource && !rSource->IsPlaying()) return Play(rSource, rClip, bLoop);
  }
  return nullptr;
}

engine::AudioSource* CSoundManager::Play(engine::AudioSource* rSource, const std::shared_ptr<engine::AudioClip>& rClip,
                                         bool bLoop) {
  rSource->SetClip(rClip);
  rSource->SetPitch(engine::GetRandom().Range(LowPitchRange, HighPitchRange));
  rSource->SetLoop(bLoop);
  rSource->Play();
  return rSource;
}
