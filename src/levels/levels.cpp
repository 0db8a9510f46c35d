#include "levels/levels.h"

#include <algorithm>
#include <string_view>

#include "engine/engine.h"

namespace Game {

namespace {

const char* const KEY_CURRENT_LEVEL = "CurrentLevel";
const char* const KEY_HIGHEST_LEVEL = "HighestLevel";
const char* const KEY_CURRENT_SECTION = "CurrentSection";
const char* const KEY_MUSIC_TRACK = "MusicTrack";

std::string HiScoreKey(std::int32_t nLevel) { return "HiScore_" + std::to_string(nLevel); }
std::string StarsKey(std::int32_t nLevel) { return "Stars_" + std::to_string(nLevel); }

bool HasNumberAfter(const std::string& szKey, std::string_view szPrefix) {
  if (szKey.size() <= szPrefix.size() || !szKey.starts_with(szPrefix)) return false;
  return std::all_of(szKey.begin() + static_cast<std::ptrdiff_t>(szPrefix.size()), szKey.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The progress that only ever rises.
bool IsProgressKey(const std::string& szKey) {
  return szKey == KEY_HIGHEST_LEVEL || HasNumberAfter(szKey, "HiScore_") || HasNumberAfter(szKey, "Stars_");
}

void WriteAndSave(const std::string& szKey, std::int32_t nValue) {
  engine::Settings& rSettings = engine::GetSettings();
  rSettings.SetInt(szKey, nValue);
  rSettings.Save();
}

}  // namespace

std::span<const std::int32_t, CLevelFormat::TOTAL_COLOURS> CLevels::SectionColourMap(std::int32_t nSection) {
  return std::span<const std::int32_t, CLevelFormat::TOTAL_COLOURS>(
      LevelColourMap.data() + static_cast<std::size_t>(nSection) * CLevelFormat::TOTAL_COLOURS,
      CLevelFormat::TOTAL_COLOURS);
}

CLevelFormat::SLayout CLevels::ReadLayout(std::int32_t nLevel) {
  return CLevelFormat::Read(LevelData()[static_cast<std::size_t>(nLevel)], SectionColourMap(nLevel / 10));
}

const std::string& CLevels::Data() { return LevelData()[static_cast<std::size_t>(CurrentLevel())]; }

std::int32_t CLevels::Shooters() { return LevelShooters[static_cast<std::size_t>(CurrentLevel())]; }

std::int32_t CLevels::Message() { return GoalMessages[static_cast<std::size_t>(CurrentLevel())]; }

std::int32_t CLevels::HiScore() { return engine::GetSettings().GetInt(HiScoreKey(CurrentLevel()), 0); }

void CLevels::SetHiScore(std::int32_t nScore) { WriteAndSave(HiScoreKey(CurrentLevel()), nScore); }

std::int32_t CLevels::Stars() { return GetStars(CurrentLevel()); }

void CLevels::SetStars(std::int32_t nStars) { WriteAndSave(StarsKey(CurrentLevel()), nStars); }

std::int32_t CLevels::GetStars(std::int32_t nLevel) { return engine::GetSettings().GetInt(StarsKey(nLevel), 0); }

void CLevels::StoreBestResult(std::int32_t nScore, std::int32_t nStars) {
  // Both in one save: a run cut short never keeps the score without the stars.
  engine::Settings& rSettings = engine::GetSettings();
  const std::int32_t nLevel = CurrentLevel();
  bool bChanged = false;
  if (HiScore() < nScore) {
    rSettings.SetInt(HiScoreKey(nLevel), nScore);
    bChanged = true;
  }
  if (Stars() < nStars) {
    rSettings.SetInt(StarsKey(nLevel), nStars);
    bChanged = true;
  }
  if (bChanged) rSettings.Save();
}

void CLevels::KeepProgressOnSave(engine::Settings& rSettings) {
  rSettings.SetMergePolicy([](const std::string& szKey) {
    return IsProgressKey(szKey) ? engine::Settings::Merge::KeepHighest : engine::Settings::Merge::Replace;
  });
}

// A damaged or hand-edited store must not index past the level table or the section names,
// nor open a level the player never unlocked.
std::int32_t CLevels::CurrentLevel() {
  const std::int32_t nUnlocked = std::clamp(HighestLevel(), 0, nTotalLevels - 1);
  return std::clamp(engine::GetSettings().GetInt(KEY_CURRENT_LEVEL, 0), 0, nUnlocked);
}

void CLevels::SetCurrentLevel(std::int32_t nLevel) {
  engine::Settings& rSettings = engine::GetSettings();
  rSettings.SetInt(KEY_CURRENT_LEVEL, nLevel);
  if (HighestLevel() < nLevel) rSettings.SetInt(KEY_HIGHEST_LEVEL, nLevel);
  rSettings.SetInt(KEY_CURRENT_SECTION, nLevel / 10);
  rSettings.Save();
}

std::int32_t CLevels::CurrentSection() {
  return std::clamp(engine::GetSettings().GetInt(KEY_CURRENT_SECTION, 0), 0, nTotalLevels / 10 - 1);
}

void CLevels::SetCurrentSection(std::int32_t nSection) { WriteAndSave(KEY_CURRENT_SECTION, nSection); }

std::int32_t CLevels::HighestLevel() { return engine::GetSettings().GetInt(KEY_HIGHEST_LEVEL, 0); }

void CLevels::SetHighestLevel(std::int32_t nLevel) { WriteAndSave(KEY_HIGHEST_LEVEL, nLevel); }

std::int32_t CLevels::MusicTrack() { return engine::GetSettings().GetInt(KEY_MUSIC_TRACK, 0); }

void CLevels::SetMusicTrack(std::int32_t nTrack) { WriteAndSave(KEY_MUSIC_TRACK, nTrack); }

bool CLevels::AutoPlayMessage() { return m_bAutoPlayMessage; }

void CLevels::SetAutoPlayMessage(bool bAutoPlay) { m_bAutoPlayMessage = bAutoPlay; }

}  // namespace Game
