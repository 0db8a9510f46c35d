#include "app/audio/music_tracks.h"

#include <system_error>

#include "app/audio/music_manager.h"
#include "engine/audio/vorbis.h"
#include "engine/backend/web_host.h"
#include "engine/render/assets.h"

// The scores live with the art, so --assets and $HEXPOP_ASSETS move them too.
std::filesystem::path MusicScoreFolder() { return engine::AssetDir() / "music"; }

std::filesystem::path MusicFolder() {
  std::error_code ec;
  const std::string szFirst = std::string(MUSIC_TRACK_NAMES[0]) + ".ogg";
  // Tracks beside the scores (an art folder given with --assets) come first, then those
  // installed with the game's data, then the ones this build rendered.
  if (const std::filesystem::path sBeside = MusicScoreFolder();
      std::filesystem::is_regular_file(sBeside / szFirst, ec)) {
    return sBeside;
  }
  if (const std::filesystem::path sData = engine::InstalledDataDir(); !sData.empty()) return sData / "music";
  return HEXPOP_MUSIC_DIR;
}

std::shared_ptr<engine::AudioClip> LoadMusicTrack(const std::filesystem::path& sFile, std::string& szError) {
  return engine::LoadVorbisClip(sFile.stem().string(), sFile, &szError);
}

bool LoadMusicTracks(MusicTracks& rTracks, std::string& szError, const std::filesystem::path& sFolder) {
  MusicTracks rLoaded;
  for (std::size_t n = 0; n < MUSIC_TRACK_NAMES.size(); ++n) {
    rLoaded[n] = LoadMusicTrack(sFolder / (std::string(MUSIC_TRACK_NAMES[n]) + ".ogg"), szError);
    if (!rLoaded[n]) return false;
  }
  rTracks = std::move(rLoaded);
  return true;
}

void RequestMusicTrack(const char* szName, const std::filesystem::path& sFile) {
  engine::backend::web::RequestTrack(szName, sFile);
}

void SetMusicTracks(CMusicManager& rManager, const MusicTracks& rTracks) {
  rManager.audioClipBeHappy = rTracks[0];
  rManager.audioClipGoodThings = rTracks[1];
  rManager.audioClipHappyDigitalAnthem = rTracks[2];
  rManager.audioClipUkuleleTheme = rTracks[3];
  rManager.audioClipWithASmile = rTracks[4];
}
