#include "game/ports/volume.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

float StoredVolume(const SSettingKey<float>& sKey) {
  const std::string szKey = sKey.Name();
  const engine::Settings& rSettings = engine::GetSettings();
  float fVolume = rSettings.GetFloat(szKey, NAN);
  // A whole number written by hand (1 for full) is stored as an integer: the two fallbacks
  // agree only when one is there.
  if (std::isnan(fVolume) && rSettings.GetInt(szKey, 0) == rSettings.GetInt(szKey, 1)) {
    fVolume = static_cast<float>(rSettings.GetInt(szKey, 0));
  }
  if (std::isnan(fVolume)) return sKey.defaultValue;
  return std::clamp(fVolume, 0.0f, 1.0f);
}
