#include "app/audio/music_tracks.h"

#include "app/audio/music_manager.h"
#include "engine/audio/music.h"
#include "engine/render/assets.h"

// The tracks live with the art, so --assets and $HEXPOP_ASSETS move them too.
std::filesystem::path MusicFolder() { return engine::AssetDir() / "music"; }

std::shared_ptr<engine::AudioClip> LoadMusicTrack(const std::filesystem::path& sFile, std::string& szError) {
  engine::music::ParseResult sResult = engine::music::LoadScore(sFile);
  if (!sResult) {
    szError = sResult.error;
    return nullptr;
  }
  auto rScore = std::make_shared<const engine::music::Score>(std::move(*sResult.score));
  return engine::music::MakeMusicClip(sFile.stem().string(), std::move(rScore), engine::music::DefaultSoundFont(),
                                      &szError);
}

bool LoadMusicTracks(MusicTracks& rTracks, std::string& szError, const std::filesystem::path& sFolder) {
  MusicTracks rLoaded;
  for (std::size_t n = 0; n < MUSIC_TRACK_FILES.size(); ++n) {
    rLoaded[n] = LoadMusicTrack(sFolder / MUSIC_TRACK_FILES[n], szError);
    if (!rLoaded[n]) return false;
  }
  rTracks = std::move(rLoaded);
  return true;
}

void SetMusicTracks(CMusicManager& rManager, const MusicTracks& rTracks) {
  rManager.audioClipBeHappy = rTracks[0];
  rManager.audioClipGoodThings = rTracks[1];
  rManager.audioClipHappyDigitalAnthem = rTracks[2];
  rManager.audioClipUkuleleTheme = rTracks[3];
  rManager.audioClipWithASmile = rTracks[4];
}
