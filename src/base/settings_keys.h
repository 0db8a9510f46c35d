// The game's keys of the settings store, one typed record each: its name, its type, what an
// absent entry reads as, and how a save settles it with the file on disk. Every reader and
// writer of a key goes through its record here. (The window's size is the engine's own.)
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/services/settings.h"

/// One key. A per-level key names a family: its name is a prefix, followed by the level.
template <typename T>
struct SSettingKey {
  /// What a read gives: the type itself, a std::string for a text key.
  using Value = std::conditional_t<std::is_same_v<T, const char*>, std::string, T>;

  const char* szName;
  T defaultValue;
  engine::Settings::Merge merge = engine::Settings::Merge::Replace;
  bool bPerLevel = false;

  /// The key's name; for a per-level key, the name of level nLevel's entry.
  std::string Name(int nLevel = 0) const { return bPerLevel ? szName + std::to_string(nLevel) : szName; }
  /// The stored value, or the default when it is absent or of another type.
  Value Get(const engine::Settings& rSettings, int nLevel = 0) const {
    if constexpr (std::is_same_v<T, int>) {
      return rSettings.GetInt(Name(nLevel), defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
      return rSettings.GetFloat(Name(nLevel), defaultValue);
    } else {
      return rSettings.GetString(Name(nLevel), defaultValue);
    }
  }
  /// Stores a value (in memory until the store is saved).
  void Set(engine::Settings& rSettings, const Value& value, int nLevel = 0) const {
    if constexpr (std::is_same_v<T, int>) {
      rSettings.SetInt(Name(nLevel), value);
    } else if constexpr (std::is_same_v<T, float>) {
      rSettings.SetFloat(Name(nLevel), value);
    } else {
      rSettings.SetString(Name(nLevel), value);
    }
  }
  /// Whether szKey is this key (for a per-level key: its prefix and a level's number).
  bool Names(std::string_view szKey) const {
    const std::string_view szOwn = szName;
    if (!bPerLevel) return szKey == szOwn;
    if (szKey.size() <= szOwn.size() || !szKey.starts_with(szOwn)) return false;
    return std::all_of(szKey.begin() + static_cast<std::ptrdiff_t>(szOwn.size()), szKey.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
  }
};

namespace SettingKeys {

using Merge = engine::Settings::Merge;

// Progress. What only ever rises keeps the higher of the stored and the new value, so that
// two games on one store never lower it.
inline constexpr SSettingKey<int> CURRENT_LEVEL{"CurrentLevel", 0};
inline constexpr SSettingKey<int> HIGHEST_LEVEL{"HighestLevel", 0, Merge::KeepHighest};
inline constexpr SSettingKey<int> CURRENT_SECTION{"CurrentSection", 0};
inline constexpr SSettingKey<int> GAME_COMPLETE{"GameComplete", 0, Merge::KeepHighest};
inline constexpr SSettingKey<int> HI_SCORE{"HiScore_", 0, Merge::KeepHighest, true};
inline constexpr SSettingKey<int> STARS{"Stars_", 0, Merge::KeepHighest, true};
/// The music track the map last chose (the music manager keeps its own MUSIC_TRACK).
inline constexpr SSettingKey<int> MAP_MUSIC_TRACK{"MusicTrack", 0};
// Sound.
inline constexpr SSettingKey<float> SOUND_VOLUME{"Sound Volume", 0.5f};
inline constexpr SSettingKey<float> MUSIC_VOLUME{"Music Volume", 0.5f};
/// The track the next run starts with.
inline constexpr SSettingKey<int> MUSIC_TRACK{"Music Track", 0};
/// The consent screen's answer (empty: not asked yet).
inline constexpr SSettingKey<const char*> GDPR{"GDPR", ""};

/// A shared level's best score and stars: these prefixes and the level code's checksum, apart
/// from the map's progress.
inline constexpr const char* SHARED_HI_SCORE = "SharedHiScore_";
inline constexpr const char* SHARED_STARS = "SharedStars_";

/// How a save settles an entry under szKey: the merge of the key that names it, else Replace.
inline Merge MergeOf(std::string_view szKey) {
  if (szKey.starts_with(SHARED_HI_SCORE) || szKey.starts_with(SHARED_STARS)) return Merge::KeepHighest;
  for (const SSettingKey<int>* rKey : {&CURRENT_LEVEL, &HIGHEST_LEVEL, &CURRENT_SECTION, &GAME_COMPLETE, &HI_SCORE,
                                       &STARS, &MAP_MUSIC_TRACK, &MUSIC_TRACK}) {
    if (rKey->Names(szKey)) return rKey->merge;
  }
  return Merge::Replace;
}

}  // namespace SettingKeys
