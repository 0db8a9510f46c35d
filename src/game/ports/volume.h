// The stored sound and music volumes.
#pragma once

#include "base/settings_keys.h"

/// The volume stored under sKey (SOUND_VOLUME, MUSIC_VOLUME), its default when absent. A hand-edited
/// or damaged value reads as the nearest valid one: below 0 as 0, above 1 (or infinite) as 1, a
/// whole number as itself; a value that is not a number reads as 0.5.
float StoredVolume(const SSettingKey<float>& sKey);
