/*
 * Turns effect requests into playback on a fixed pool of sources. PlayClip maps an effect id to
 * its clip, and both the single and the looping path end in PlayOnFree, which picks a source that
 * Play then sets up and starts. Awake registers the object as the instance and the sound port;
 * OnDestroy and the destructor both withdraw it.
 */
#include "app/audio/sound_manager.h"

#include "engine/engine.h"
#include "game/ports/volume.h"

CSoundManager* CSoundManager::m_rInstance = nullptr;

CSoundManager* CSoundManager::Instance() { return m_rInstance; }

CSoundManager::~CSoundManager() {
  // Each pointer is cleared only while it still names this object, so a manager whose Awake ran
  // later stays registered, and running this after OnDestroy changes nothing.
  if (m_rInstance == this) m_rInstance = nullptr;
  if (Game::CSoundPort::Get() == this) Game::CSoundPort::Set(nullptr);
}

void CSoundManager::Awake() {
  m_rInstance = this;
  Game::CSoundPort::Set(this);
  engine::GetScenes().MarkPersistent(&Object());
}

void CSoundManager::Start() { Volume(StoredVolume(SettingKeys::SOUND_VOLUME)); }

void CSoundManager::OnDestroy() {
  if (m_rInstance == this) m_rInstance = nullptr;
  if (Game::CSoundPort::Get() == this) Game::CSoundPort::Set(nullptr);
}

engine::AudioSource* CSoundManager::PlaySingle(const std::shared_ptr<engine::AudioClip>& rClip) {
  return PlayOnFree(rClip, false);
}

engine::AudioSource* CSoundManager::PlayLoop(const std::shared_ptr<engine::AudioClip>& rClip) {
  return PlayOnFree(rClip, true);
}

void CSoundManager::PlayClip(CLIP clip) {
  switch (clip) {
    case POP: PlaySingle(ClipPop); break;
    case SHOOT: PlaySingle(ClipShoot); break;
    case CROSSBOW: PlaySingle(ClipCrossbow); break;
    case WHOOSH: PlaySingle(ClipWhoosh); break;
    case GEM: PlaySingle(ClipGem); break;
    case COLLIDE: PlaySingle(ClipCollide); break;
    case POISON: PlaySingle(ClipPoison); break;
    case DRIP: PlaySingle(ClipDrip); break;
  }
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
    // Null slots are skipped; with the first two of three sources playing, the third is taken.
    if (rSource && !rSource->IsPlaying()) return Play(rSource, rClip, bLoop);
  }
  return nullptr;
}

engine::AudioSource* CSoundManager::Play(engine::AudioSource* rSource, const std::shared_ptr<engine::AudioClip>& rClip,
                                         bool bLoop) {
  rSource->SetClip(rClip);
  // Sources are reused, so pitch and loop flag are set anew on each play; otherwise a one-shot
  // could inherit looping from the previous clip.
  rSource->SetPitch(engine::GetCosmeticRandom().Range(LowPitchRange, HighPitchRange));
  rSource->SetLoop(bLoop);
  rSource->Play();
  return rSource;
}
