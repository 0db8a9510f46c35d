#include "levels/levels.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/assets.h"

namespace Game {

namespace {

const char* const KEY_CURRENT_LEVEL = "CurrentLevel";
const char* const KEY_HIGHEST_LEVEL = "HighestLevel";
const char* const KEY_CURRENT_SECTION = "CurrentSection";
const char* const KEY_MUSIC_TRACK = "MusicTrack";
const char* const KEY_GAME_COMPLETE = "GameComplete";

std::string HiScoreKey(std::int32_t nLevel) { return "HiScore_" + std::to_string(nLevel); }
std::string StarsKey(std::int32_t nLevel) { return "Stars_" + std::to_string(nLevel); }

bool HasNumberAfter(const std::string& szKey, std::string_view szPrefix) {
  if (szKey.size() <= szPrefix.size() || !szKey.starts_with(szPrefix)) return false;
  return std::all_of(szKey.begin() + static_cast<std::ptrdiff_t>(szPrefix.size()), szKey.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// The progress that only ever rises.
bool IsProgressKey(const std::string& szKey) {
  return szKey == KEY_HIGHEST_LEVEL || szKey == KEY_GAME_COMPLETE || HasNumberAfter(szKey, "HiScore_") ||
         HasNumberAfter(szKey, "Stars_");
}

void WriteAndSave(const std::string& szKey, std::int32_t nValue) {
  engine::Settings& rSettings = engine::GetSettings();
  rSettings.SetInt(szKey, nValue);
  rSettings.Save();
}

// The table: each level's layout in LevelData and the rest of its file beside it; a level
// whose file was not read keeps nothing but an empty layout.
struct STable {
  std::array<std::string, 100> rLayouts;
  std::array<std::optional<SLevelFile>, 100> rFiles;
  bool bLoaded = false;
};

STable& LoadedTable() {
  static STable sTable;
  return sTable;
}

// Read on first use, so that an asset folder given on the command line counts.
STable& Table() {
  if (!LoadedTable().bLoaded) CLevels::LoadLevels(CLevels::LevelFolder());
  return LoadedTable();
}

const std::optional<SLevelFile>& FileOf(std::int32_t nLevel) {
  static const std::optional<SLevelFile> sNone;
  if (nLevel < 0 || static_cast<std::size_t>(nLevel) >= Table().rFiles.size()) return sNone;
  return Table().rFiles[static_cast<std::size_t>(nLevel)];
}

}  // namespace

std::array<std::string, CLevels::nTotalLevels>& CLevels::LevelData() { return Table().rLayouts; }

std::vector<std::string> CLevels::LoadLevels(const std::filesystem::path& sFolder) {
  STable& rTable = LoadedTable();
  rTable.bLoaded = true;
  std::vector<std::string> rFaults;
  for (std::size_t n = 0; n < rTable.rFiles.size(); ++n) {
    std::string szError;
    rTable.rFiles[n] = SLevelFile::Load(sFolder / SLevelFile::FileName(static_cast<std::int32_t>(n)), szError);
    rTable.rLayouts[n] = rTable.rFiles[n] ? rTable.rFiles[n]->szLayout : std::string();
    if (!rTable.rFiles[n]) {
      engine::Log(engine::LogLevel::Error, "level " + std::to_string(n + 1) + " is locked: " + szError);
      rFaults.push_back(szError);
    }
  }
  return rFaults;
}

std::filesystem::path CLevels::LevelFolder() { return engine::AssetDir() / "levels"; }

bool CLevels::IsPlayable(std::int32_t nLevel) { return WhyUnplayable(nLevel).empty(); }

std::string CLevels::WhyUnplayable(std::int32_t nLevel) {
  if (!FileOf(nLevel)) return "its level file is missing or malformed";
  if (LevelData()[static_cast<std::size_t>(nLevel)].empty()) return "its layout is empty";
  if (!CLevelFormat::HoldsColour(ReadLayout(nLevel))) return "its layout holds no coloured bubble";
  return {};
}

std::int32_t CLevels::LevelShooters(std::int32_t nLevel) { return FileOf(nLevel) ? FileOf(nLevel)->nShooters : 0; }

std::int32_t CLevels::LevelStarDifficulty(std::int32_t nLevel) { return FileOf(nLevel) ? FileOf(nLevel)->nStars : 0; }

std::int32_t CLevels::LevelGoal(std::int32_t nLevel) { return FileOf(nLevel) ? FileOf(nLevel)->nGoal : PopTheTop; }

const std::string& CLevels::LevelHelp(std::int32_t nLevel) {
  static const std::string szNone;
  return FileOf(nLevel) ? FileOf(nLevel)->szHelp : szNone;
}

std::span<const std::int32_t, CLevelFormat::TOTAL_COLOURS> CLevels::SectionColourMap(std::int32_t nSection) {
  return std::span<const std::int32_t, CLevelFormat::TOTAL_COLOURS>(
      LevelColourMap.data() + static_cast<std::size_t>(nSection) * CLevelFormat::TOTAL_COLOURS,
      CLevelFormat::TOTAL_COLOURS);
}

CLevelFormat::SLayout CLevels::ReadLayout(std::int32_t nLevel) {
  return CLevelFormat::Read(LevelData()[static_cast<std::size_t>(nLevel)], SectionColourMap(nLevel / 10));
}

const std::string& CLevels::Data() { return LevelData()[static_cast<std::size_t>(CurrentLevel())]; }

std::int32_t CLevels::Shooters() { return LevelShooters(CurrentLevel()); }

std::int32_t CLevels::Message() { return LevelGoal(CurrentLevel()); }

std::int32_t CLevels::HiScore() { return engine::GetSettings().GetInt(HiScoreKey(CurrentLevel()), 0); }

void CLevels::SetHiScore(std::int32_t nScore) { WriteAndSave(HiScoreKey(CurrentLevel()), nScore); }

std::int32_t CLevels::Stars() { return GetStars(CurrentLevel()); }

void CLevels::SetStars(std::int32_t nStars) { WriteAndSave(StarsKey(CurrentLevel()), nStars); }

std::int32_t CLevels::GetStars(std::int32_t nLevel) { return engine::GetSettings().GetInt(StarsKey(nLevel), 0); }

bool CLevels::IsWon(std::int32_t nLevel) {
  // Every win scores, so a best score marks a win even when it earned no star.
  const engine::Settings& rSettings = engine::GetSettings();
  return rSettings.GetInt(HiScoreKey(nLevel), 0) > 0 || rSettings.GetInt(StarsKey(nLevel), 0) > 0;
}

void CLevels::StoreBestResult(std::int32_t nScore, std::int32_t nStars) {
  // All in one save: a run cut short never keeps the score without the stars, nor a win
  // without the next level unlocked (closing the window at the win dialog, or Replay).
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
  if (nLevel != LastLevel && HighestLevel() < nLevel + 1) {
    rSettings.SetInt(KEY_HIGHEST_LEVEL, nLevel + 1);
    bChanged = true;
  }
  if (nLevel == LastLevel && !GameComplete()) {
    rSettings.SetInt(KEY_GAME_COMPLETE, 1);
    bChanged = true;
  }
  if (bChanged) rSettings.Save();
}

bool CLevels::GameComplete() { return engine::GetSettings().GetInt(KEY_GAME_COMPLETE, 0) > 0; }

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
