/*
 * Keeps the background music going by a countdown rather than by asking the source whether it has
 * finished. Play starts the stored track, stores the number of the following one and sets the
 * countdown, which Update runs down until it calls Play again. With a lazy folder, Arrived stands
 * between them: it fills a track's slot from disk or requests the file, and Play retries until the
 * slot is filled.
 */
#include "app/audio/music_manager.h"

#include "app/audio/music_tracks.h"
#include "engine/engine.h"
#include "game/ports/volume.h"

CMusicManager* CMusicManager::m_rInstance = nullptr;

CMusicManager* CMusicManager::Instance() { return m_rInstance; }

CMusicManager::~CMusicManager() {
  // Clears the pointers only while they still name this object, so a manager that took over since
  // keeps its place.
  if (m_rInstance == this) m_rInstance = nullptr;
  if (Game::CMusicPort::Get() == this) Game::CMusicPort::Set(nullptr);
}

void CMusicManager::Awake() {
  m_rInstance = this;
  Game::CMusicPort::Set(this);
  engine::GetScenes().MarkPersistent(&Object());
}

void CMusicManager::Start() {
  if (audioSource) audioSource->SetVolume(StoredVolume(SettingKeys::MUSIC_VOLUME));
  Play();
}

void CMusicManager::OnDestroy() {
  if (m_rInstance == this) m_rInstance = nullptr;
  if (Game::CMusicPort::Get() == this) Game::CMusicPort::Set(nullptr);
}

void CMusicManager::Volume(float fVolume) {
  if (audioSource) audioSource->SetVolume(fVolume);
}

const std::shared_ptr<engine::AudioClip>& CMusicManager::Track(int nTrack) const {
  // Static, because the returned reference must outlive the call.
  static const std::shared_ptr<engine::AudioClip> NONE;
  switch (nTrack) {
    case 0: return audioClipBeHappy;
    case 1: return audioClipGoodThings;
    case 2: return audioClipHappyDigitalAnthem;
    case 3: return audioClipUkuleleTheme;
    case 4: return audioClipWithASmile;
    default: return NONE;
  }
}

std::shared_ptr<engine::AudioClip>& CMusicManager::Slot(int nTrack) {
  switch (nTrack) {
    case 0: return audioClipBeHappy;
    case 1: return audioClipGoodThings;
    case 2: return audioClipHappyDigitalAnthem;
    case 3: return audioClipUkuleleTheme;
    default: return audioClipWithASmile;
  }
}

bool CMusicManager::Arrived(int nTrack) {
  std::shared_ptr<engine::AudioClip>& rSlot = Slot(nTrack);
  // A loaded clip stays in its slot, so each file is decoded once.
  if (rSlot) return true;
  const std::filesystem::path sFile = lazyFolder / (std::string(MUSIC_TRACK_NAMES[nTrack]) + ".ogg");
  std::error_code ec;
  if (std::filesystem::is_regular_file(sFile, ec)) {
    std::string szError;
    rSlot = LoadMusicTrack(sFile, szError);
  }
  if (!rSlot) RequestMusicTrack(MUSIC_TRACK_NAMES[nTrack], sFile);
  return static_cast<bool>(rSlot);
}

void CMusicManager::Play() {
  engine::Settings& rSettings = engine::GetSettings();
  // A stored number outside 0..4 (an edited or damaged store) still picks a track, so
  // such a run is not silent; the rotation carries on from there.
  const int nStored = SettingKeys::MUSIC_TRACK.Get(rSettings);
  // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
  // then 4; 7 gives 2.
  const int nTrack = (nStored % TOTAL_TRACKS + TOTAL_TRACKS) % TOTAL_TRACKS;
  m_bNextScheduled = false;
  if (!lazyFolder.empty()) {
    if (!Arrived(nTrack)) {
      // Silence until it is here; the rotation waits for it.
      m_bNextAsked = true;
      m_fNextIn = TRACK_RETRY;
      m_bNextScheduled = true;
      m_nScheduledFrame = engine::GetTime().FrameCount();
      return;
    }
    m_bNextAsked = false;
  }
  const std::shared_ptr<engine::AudioClip>& rClip = Track(nTrack);
  if (rClip && audioSource) {
    audioSource->SetClip(rClip);
    audioSource->SetLoop(false);
    audioSource->Play();
    m_fNextIn = rClip->Length() + TRACK_GAP;
    m_bNextScheduled = true;
    m_nScheduledFrame = engine::GetTime().FrameCount();
  }
  SettingKeys::MUSIC_TRACK.Set(rSettings, (nTrack + 1) % TOTAL_TRACKS);
  rSettings.Save();
}

void CMusicManager::Update() {
  if (!m_bNextScheduled || engine::GetTime().FrameCount() == m_nScheduledFrame) return;
  m_fNextIn -= engine::GetTime().UnscaledDelta();
  // The next track is asked for near the end of this one, so it is there when due and a slow
  // link is not shared with it before.
  if (!lazyFolder.empty() && !m_bNextAsked && m_fNextIn <= NEXT_LEAD) {
    m_bNextAsked = true;
    // Play has already stored the following number, so this reads the next track, not the current
    // one.
    const int nNext = SettingKeys::MUSIC_TRACK.Get(engine::GetSettings());
    Arrived((nNext % TOTAL_TRACKS + TOTAL_TRACKS) % TOTAL_TRACKS);
  }
  if (m_fNextIn <= 0.0) Play();
}
