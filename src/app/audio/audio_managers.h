// Builds the two persistent audio managers with their sources and clips.
#pragma once

#include <string>

namespace engine {
class Scene;
}
class CMusicManager;
class CSoundManager;

struct SAudioManagers {
  CMusicManager* rMusic = nullptr;
  CSoundManager* rSound = nullptr;
};

/// The effect pool's size. The crossbow creaks on every frame the pull grows (a quarter
/// second each), so a smaller pool would be full of creaks at the moment of release and
/// drop the shot's own sound.
inline constexpr int SOUND_POOL_SIZE = 16;

/// Makes the objects "MusicManager" (one source, the five tracks) and "SoundManager"
/// (`nPoolSize` sources in child objects, the six effects) in `rScene`; both move to the
/// persistent scene at once and start with the scene. Call once per run. On failure
/// (music that cannot be loaded) nothing is made, `szError` holds one line and the
/// managers are null.
SAudioManagers CreateAudioManagers(engine::Scene& rScene, std::string& szError, int nPoolSize = SOUND_POOL_SIZE);
