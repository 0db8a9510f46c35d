/*
 * Keeps a run-wide table of level files and reads and writes the player's progress in the engine's
 * settings store. The first access that goes through Table() loads the level folder, and the
 * per-level getters then read from that table. Progress is not cached here: each getter asks the
 * store again, so a change shows at once. A shared level is laid over the current level's slot,
 * and a non-empty m_szSharedKey diverts best score and stars to keys of its own. EndSharedLevel
 * must run to put the covered file back.
 */
#include "levels/levels.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "base/settings_keys.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/assets.h"

namespace Game {

namespace {

namespace K = SettingKeys;

// Saves on each call, so it suits single values; changes that belong together set their keys
// directly and save once.
void WriteAndSave(const std::string& szKey, std::int32_t nValue) {
  engine::Settings& rSettings = engine::GetSettings();
  rSettings.SetInt(szKey, nValue);
  rSettings.Save();
}

// The table: each level's layout in LevelData and the rest of its file beside it; a level
// whose file was not read keeps nothing but an empty layout.
struct STable {
  // Holds a copy of each file's szLayout, so whoever replaces an entry of rFiles must replace this
  // one too.
  std::array<std::string, 100> rLayouts;
  std::array<std::optional<SLevelFile>, 100> rFiles;
  bool bLoaded = false;
};

// Gives the table without triggering a load. LoadLevels has to use this one: Table() calls
// LoadLevels, so going through Table() there could recurse.
STable& LoadedTable() {
  static STable sTable;
  return sTable;
}

// Read on first use, so that an asset folder given on the command line counts.
STable& Table() {
  if (!LoadedTable().bLoaded) CLevels::LoadLevels(CLevels::LevelFolder());
  return LoadedTable();
}

// An index outside 0..99 yields the same empty optional as an unread file, so callers need only
// one test. The result refers into the table and shows later changes to that slot.
const std::optional<SLevelFile>& FileOf(std::int32_t nLevel) {
  static const std::optional<SLevelFile> sNone;
  if (nLevel < 0 || static_cast<std::size_t>(nLevel) >= Table().rFiles.size()) return sNone;
  return Table().rFiles[static_cast<std::size_t>(nLevel)];
}

}  // namespace

std::array<std::string, CLevels::nTotalLevels>& CLevels::LevelData() { return Table().rLayouts; }

std::vector<std::string> CLevels::LoadLevels(const std::filesystem::path& sFolder) {
  STable& rTable = LoadedTable();
  // Set before any file is read and whatever the outcome, so a folder with missing files is not
  // read again on every access.
  rTable.bLoaded = true;
  std::vector<std::string> rFaults;
  for (std::size_t n = 0; n < rTable.rFiles.size(); ++n) {
    std::string szError;
    rTable.rFiles[n] = SLevelFile::Load(sFolder / SLevelFile::FileName(static_cast<std::int32_t>(n)), szError);
    rTable.rLayouts[n] = rTable.rFiles[n] ? rTable.rFiles[n]->szLayout : std::string();
    if (!rTable.rFiles[n]) {
      engine::Log(engine::LogLevel::Error, "level " + std::to_string(n + 1) + " is locked: " + szError);
      // The returned text is the loader's error alone, without the "level N is locked" prefix that
      // goes to the log.
      rFaults.push_back(szError);
    }
  }
  return rFaults;
}

void CLevels::SetLevelFile(std::int32_t nLevel, const SLevelFile& sFile) {
  if (nLevel < 0 || nLevel >= nTotalLevels) return;
  STable& rTable = Table();
  rTable.rFiles[static_cast<std::size_t>(nLevel)] = sFile;
  rTable.rLayouts[static_cast<std::size_t>(nLevel)] = sFile.szLayout;
}

namespace {
// The slot a shared level stands in and the level file it covers.
struct SShared {
  std::int32_t nSlot = 0;
  std::optional<SLevelFile> sCovered;
};
SShared& Shared() {
  static SShared sShared;
  return sShared;
}
std::string SharedName(const char* szPrefix, const std::string& szKey) { return szPrefix + szKey; }
}  // namespace

void CLevels::SetSharedLevel(const SLevelFile& sFile, const std::string& szKey) {
  // Restores the slot first if another shared level is still in place; otherwise that one would be
  // recorded as the covered file and the level's own file would be lost for this run.
  EndSharedLevel();
  const std::int32_t nSlot = CurrentLevel();
  // Copies the slot's file, which may be absent, before the next line overwrites it.
  Shared() = {nSlot, FileOf(nSlot)};
  SetLevelFile(nSlot, sFile);
  m_szSharedKey = szKey;
}

void CLevels::EndSharedLevel() {
  if (!PlayingShared()) return;
  STable& rTable = Table();
  // Uses the remembered slot, not CurrentLevel(), because the current level may have changed since
  // the shared level was set.
  const auto nSlot = static_cast<std::size_t>(Shared().nSlot);
  // Writes the table directly because the covered slot may have had no file, which SetLevelFile
  // cannot express.
  rTable.rFiles[nSlot] = Shared().sCovered;
  rTable.rLayouts[nSlot] = Shared().sCovered ? Shared().sCovered->szLayout : std::string();
  m_szSharedKey.clear();
}

std::filesystem::path CLevels::LevelFolder() { return engine::AssetDir() / "levels"; }

bool CLevels::IsPlayable(std::int32_t nLevel) { return WhyUnplayable(nLevel).empty(); }

std::string CLevels::WhyUnplayable(std::int32_t nLevel) {
  // Also catches an index outside the table, so the unchecked indexing below is reached only with
  // 0..99.
  if (!FileOf(nLevel)) return "its level file is missing or malformed";
  // The layout is tested apart from the file because LevelData() hands out writable entries, which
  // can differ from what was parsed.
  if (LevelData()[static_cast<std::size_t>(nLevel)].empty()) return "its layout is empty";
  if (!CLevelFormat::HoldsColour(ReadLayout(nLevel))) return "its layout holds no coloured bubble";
  return {};
}

std::int32_t CLevels::LevelShooters(std::int32_t nLevel) { return FileOf(nLevel) ? FileOf(nLevel)->nShooters : 0; }

std::int32_t CLevels::LevelStarDifficulty(std::int32_t nLevel) { return FileOf(nLevel) ? FileOf(nLevel)->nStars : 0; }

std::int32_t CLevels::LevelGoal(std::int32_t nLevel) { return FileOf(nLevel) ? FileOf(nLevel)->nGoal : PopTheTop; }

const std::string& CLevels::LevelHelp(std::int32_t nLevel) {
  // Static because a reference is returned; it must outlive the call.
  static const std::string szNone;
  return FileOf(nLevel) ? FileOf(nLevel)->szHelp : szNone;
}

// The section is not checked and must be 0..9. Section 2, for example, starts at entry 18 and
// covers 18 to 26.
std::span<const std::int32_t, CLevelFormat::TOTAL_COLOURS> CLevels::SectionColourMap(std::int32_t nSection) {
  return std::span<const std::int32_t, CLevelFormat::TOTAL_COLOURS>(
      LevelColourMap.data() + static_cast<std::size_t>(nSection) * CLevelFormat::TOTAL_COLOURS,
      CLevelFormat::TOTAL_COLOURS);
}

// The index must be 0..99. Level 57 takes the colours of section 5; a shared level takes those of
// the slot it stands in.
CLevelFormat::SLayout CLevels::ReadLayout(std::int32_t nLevel) {
  return CLevelFormat::Read(LevelData()[static_cast<std::size_t>(nLevel)], SectionColourMap(nLevel / 10));
}

const std::string& CLevels::Data() { return LevelData()[static_cast<std::size_t>(CurrentLevel())]; }

std::int32_t CLevels::Shooters() { return LevelShooters(CurrentLevel()); }

std::int32_t CLevels::Message() { return LevelGoal(CurrentLevel()); }

std::int32_t CLevels::HiScore() {
  if (PlayingShared()) return engine::GetSettings().GetInt(SharedName(K::SHARED_HI_SCORE, m_szSharedKey), 0);
  return K::HI_SCORE.Get(engine::GetSettings(), CurrentLevel());
}

void CLevels::SetHiScore(std::int32_t nScore) {
  WriteAndSave(PlayingShared() ? SharedName(K::SHARED_HI_SCORE, m_szSharedKey) : K::HI_SCORE.Name(CurrentLevel()),
               nScore);
}

std::int32_t CLevels::Stars() {
  if (PlayingShared()) return engine::GetSettings().GetInt(SharedName(K::SHARED_STARS, m_szSharedKey), 0);
  return GetStars(CurrentLevel());
}

void CLevels::SetStars(std::int32_t nStars) {
  WriteAndSave(PlayingShared() ? SharedName(K::SHARED_STARS, m_szSharedKey) : K::STARS.Name(CurrentLevel()), nStars);
}

std::int32_t CLevels::GetStars(std::int32_t nLevel) { return K::STARS.Get(engine::GetSettings(), nLevel); }

// Reads the per-level keys directly, so a shared level's results never count as a win here.
bool CLevels::IsWon(std::int32_t nLevel) {
  // Every win scores, so a best score marks a win even when it earned no star.
  const engine::Settings& rSettings = engine::GetSettings();
  return K::HI_SCORE.Get(rSettings, nLevel) > 0 || K::STARS.Get(rSettings, nLevel) > 0;
}

void CLevels::StoreBestResult(std::int32_t nScore, std::int32_t nStars) {
  // All in one save: a run cut short never keeps the score without the stars, nor a win
  // without the next level unlocked (closing the window at the win dialog, or Replay).
  engine::Settings& rSettings = engine::GetSettings();
  // A shared level keeps its own best and leaves the map's progress as it was.
  if (PlayingShared()) {
    // Stays false when neither value is beaten, so an equal or worse result causes no save.
    bool bBetter = false;
    if (HiScore() < nScore) {
      rSettings.SetInt(SharedName(K::SHARED_HI_SCORE, m_szSharedKey), nScore);
      bBetter = true;
    }
    if (Stars() < nStars) {
      rSettings.SetInt(SharedName(K::SHARED_STARS, m_szSharedKey), nStars);
      bBetter = true;
    }
    if (bBetter) rSettings.Save();
    return;
  }
  const std::int32_t nLevel = CurrentLevel();
  bool bChanged = false;
  if (HiScore() < nScore) {
    K::HI_SCORE.Set(rSettings, nScore, nLevel);
    bChanged = true;
  }
  if (Stars() < nStars) {
    K::STARS.Set(rSettings, nStars, nLevel);
    bChanged = true;
  }
  // Only a win at the edge of progress unlocks: winning level 4 with highest 4 stores 5, while
  // replaying level 2 then changes nothing. The last level is left out because index 100 does not
  // exist.
  if (nLevel != LastLevel && HighestLevel() < nLevel + 1) {
    K::HIGHEST_LEVEL.Set(rSettings, nLevel + 1);
    bChanged = true;
  }
  if (nLevel == LastLevel && !GameComplete()) {
    K::GAME_COMPLETE.Set(rSettings, 1);
    bChanged = true;
  }
  if (bChanged) rSettings.Save();
}

bool CLevels::GameComplete() { return K::GAME_COMPLETE.Get(engine::GetSettings()) > 0; }

void CLevels::KeepProgressOnSave(engine::Settings& rSettings) {
  rSettings.SetMergePolicy([](const std::string& szKey) { return K::MergeOf(szKey); });
}

// A damaged or hand-edited store must not index past the level table or the section names,
// nor open a level the player never unlocked.
std::int32_t CLevels::CurrentLevel() {
  // Clamped before it serves as the upper bound below, since std::clamp needs low <= high and a
  // negative stored value would break that. With highest 5, a stored current level of 40 reads as
  // 5.
  const std::int32_t nUnlocked = std::clamp(HighestLevel(), 0, nTotalLevels - 1);
  return std::clamp(K::CURRENT_LEVEL.Get(engine::GetSettings()), 0, nUnlocked);
}

void CLevels::SetCurrentLevel(std::int32_t nLevel) {
  engine::Settings& rSettings = engine::GetSettings();
  K::CURRENT_LEVEL.Set(rSettings, nLevel);
  // Without this, CurrentLevel() would clamp the choice back to the old highest level.
  if (HighestLevel() < nLevel) K::HIGHEST_LEVEL.Set(rSettings, nLevel);
  K::CURRENT_SECTION.Set(rSettings, nLevel / 10);
  rSettings.Save();
}

std::int32_t CLevels::CurrentSection() {
  return std::clamp(K::CURRENT_SECTION.Get(engine::GetSettings()), 0, nTotalLevels / 10 - 1);
}

void CLevels::SetCurrentSection(std::int32_t nSection) { WriteAndSave(K::CURRENT_SECTION.Name(), nSection); }

// Returns the stored value unclamped, so it may lie outside 0..99; code that indexes with it must
// limit it as CurrentLevel() does.
std::int32_t CLevels::HighestLevel() { return K::HIGHEST_LEVEL.Get(engine::GetSettings()); }

void CLevels::SetHighestLevel(std::int32_t nLevel) { WriteAndSave(K::HIGHEST_LEVEL.Name(), nLevel); }

std::int32_t CLevels::MusicTrack() { return K::MAP_MUSIC_TRACK.Get(engine::GetSettings()); }

void CLevels::SetMusicTrack(std::int32_t nTrack) { WriteAndSave(K::MAP_MUSIC_TRACK.Name(), nTrack); }

bool CLevels::AutoPlayMessage() { return m_bAutoPlayMessage; }

void CLevels::SetAutoPlayMessage(bool bAutoPlay) { m_bAutoPlayMessage = bAutoPlay; }

}  // namespace Game
