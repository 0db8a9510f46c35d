// The level table and the player's progress.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "levels/level_file.h"
#include "levels/level_format.h"

namespace engine {
class Settings;
}

namespace Game {

/// The 100 levels (read from their files: layout, shooters, star total, goal, help; and the
/// per-section colours) and the progress kept
/// in the settings store: best score and stars per level, current and highest level, map section.
///
/// Levels are addressed by their index 0..99 (the player sees index + 1); a level's section is
/// index / 10. The properties that take no level read the current level afresh from the store.
class CLevels {
 private:
  static constexpr std::int32_t nTotalLevels = 100;

  // Colour letters of the colour map, the values of CLevelFormat::COLOUR.
  static constexpr std::int32_t R = 0;
  static constexpr std::int32_t M = 1;
  static constexpr std::int32_t O = 2;
  static constexpr std::int32_t B = 3;
  static constexpr std::int32_t T = 4;
  static constexpr std::int32_t Y = 5;
  static constexpr std::int32_t C = 6;
  static constexpr std::int32_t G = 7;
  static constexpr std::int32_t P = 8;

 public:
  /// Goal kinds.
  static constexpr std::int32_t PopTheTop = SLevelFile::POP_THE_TOP;
  static constexpr std::int32_t PopInTime = SLevelFile::POP_IN_TIME;

  /// Index of the last level: winning it ends the game.
  static constexpr std::int32_t LastLevel = nTotalLevels - 1;

  /// Colour of each layout digit, per section: entry section * 9 + digit.
  static constexpr std::array<std::int32_t, 90> LevelColourMap{
      R, M, O, B, T, Y, C, G, P,  // section 0
      Y, M, O, B, T, R, C, G, P,  // section 1
      M, R, T, G, O, B, C, Y, P,  // section 2
      R, M, O, B, T, Y, C, G, P,  //
      R, M, O, B, T, Y, C, G, P,  //
      R, M, O, B, T, Y, C, G, P,  //
      R, M, O, B, T, Y, C, G, P,  //
      R, M, O, B, T, Y, C, G, P,  //
      R, M, O, B, T, Y, C, G, P,  //
      R, M, O, B, T, Y, C, G, P,  // section 9
  };

  /// Layout string of each level, from the level files read on first use (empty for a level
  /// whose file is missing or malformed); the level generator and the lab may overwrite entries.
  static std::array<std::string, nTotalLevels>& LevelData();
  /// Reads every level file (SLevelFile::FileName) from sFolder in place of the table, logging
  /// one error line for each file missing or malformed; returns those lines.
  static std::vector<std::string> LoadLevels(const std::filesystem::path& sFolder);
  /// Puts sFile in place of level nLevel (0..99) of the table, for this run only: a level from
  /// a code is played and searched in a slot of the table.
  static void SetLevelFile(std::int32_t nLevel, const SLevelFile& sFile);
  /// Plays sFile, a level from a code, in the slot of the current level for this run: its best
  /// score and stars are stored under szKey (the code's checksum) and a win unlocks nothing.
  static void SetSharedLevel(const SLevelFile& sFile, const std::string& szKey);
  /// Puts the current level's own file back: the shared level is over.
  static void EndSharedLevel();
  /// Whether a shared level is being played.
  static bool PlayingShared() { return !m_szSharedKey.empty(); }
  /// The folder the table is read from on first use: "levels" in the asset folder.
  static std::filesystem::path LevelFolder();

  /// Whether level nLevel (0..99) can be played: its file was read and its layout holds a
  /// coloured bubble (stone or glass alone give the crossbow nothing to shoot). The map shows
  /// any other level locked.
  static bool IsPlayable(std::int32_t nLevel);
  /// Why level nLevel cannot be played, for the log; empty when it can.
  static std::string WhyUnplayable(std::int32_t nLevel);
  /// Shooters the player gets in level nLevel; 0 for a level whose file was not read.
  static std::int32_t LevelShooters(std::int32_t nLevel);
  /// Star points that fill the star gauge in level nLevel.
  static std::int32_t LevelStarDifficulty(std::int32_t nLevel);
  /// Goal kind of level nLevel.
  static std::int32_t LevelGoal(std::int32_t nLevel);
  /// The key of the hint level nLevel starts with (CHelpTexts), empty for none.
  static const std::string& LevelHelp(std::int32_t nLevel);

  /// The nine digit colours of section nSection (0..9).
  static std::span<const std::int32_t, CLevelFormat::TOTAL_COLOURS> SectionColourMap(std::int32_t nSection);
  /// Reads the layout of level nLevel (0..99) with its section's colours.
  static CLevelFormat::SLayout ReadLayout(std::int32_t nLevel);

  /// Layout of the current level.
  static const std::string& Data();
  /// Shooters of the current level.
  static std::int32_t Shooters();
  /// Goal kind of the current level.
  static std::int32_t Message();

  /// Best score of the current level ("HiScore_" + index), 0 when none.
  static std::int32_t HiScore();
  /// Stores the best score of the current level and saves.
  static void SetHiScore(std::int32_t nScore);
  /// Most stars earned on the current level ("Stars_" + index), 0 when none.
  static std::int32_t Stars();
  /// Stores the stars of the current level and saves.
  static void SetStars(std::int32_t nStars);
  /// Most stars earned on level nLevel, whichever level is current.
  static std::int32_t GetStars(std::int32_t nLevel);
  /// Whether level nLevel was ever won: a win stores its best score ("HiScore_"), or stars.
  static bool IsWon(std::int32_t nLevel);
  /// Records a won level's result in one save: the stored best score and stars only ever rise,
  /// the next level is unlocked, and a win of the last level marks the game complete.
  static void StoreBestResult(std::int32_t nScore, std::int32_t nStars);
  /// Whether the player has won the last level ("GameComplete"); it stays so.
  static bool GameComplete();
  /// Makes every save of rSettings keep the higher of the stored and the new "HighestLevel",
  /// "GameComplete", "HiScore_" and "Stars_" values, so that two games on one store never lower progress.
  static void KeepProgressOnSave(engine::Settings& rSettings);

  /// The level being played or last chosen, 0..99 and at most the highest level unlocked (a
  /// stored value outside reads as the nearest).
  static std::int32_t CurrentLevel();
  /// Chooses a level: also unlocks it (raises HighestLevel) and moves the map to its section.
  static void SetCurrentLevel(std::int32_t nLevel);
  /// The map section on show, 0..9 (a stored value outside reads as the nearest).
  static std::int32_t CurrentSection();
  /// Stores the map section and saves.
  static void SetCurrentSection(std::int32_t nSection);
  /// The highest level unlocked; level n is locked while this is below n.
  static std::int32_t HighestLevel();
  /// Stores the highest level unlocked and saves.
  static void SetHighestLevel(std::int32_t nLevel);
  /// The stored "MusicTrack" value (the music manager keeps its own "Music Track").
  static std::int32_t MusicTrack();
  /// Stores "MusicTrack" and saves.
  static void SetMusicTrack(std::int32_t nTrack);

  /// Asks the map to open the current level's play dialog when it starts; memory only.
  static bool AutoPlayMessage();
  static void SetAutoPlayMessage(bool bAutoPlay);

  CLevels() = delete;

 private:
  static inline bool m_bAutoPlayMessage = false;
  static inline std::string m_szSharedKey;
};

}  // namespace Game
