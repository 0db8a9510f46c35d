// The text file of one level: its shooters, star total, goal, help and layout.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Game {

/// One level as its file gives it.
///
/// A level file is read line by line; "#" starts a comment line (the first says the level's
/// number and what it shows), blank lines are skipped, and the keys come one to a line:
///   shooters N      shots the player gets, 1..999
///   stars N         star points that fill the star gauge, 0..1000000
///   goal G          "pop-the-top" or "pop-in-time"
///   help KEY        optional: the key of the hint shown when the level starts
///   layout          last: every line after it is one row of the grid, 22 characters of the
///                   layout format (levels/level_format.h) holding 11 cells, the last space
///                   of a row may be left out
/// Each key comes once; an unknown key, a missing one, a number out of range, a row that is not
/// exactly 11 cells, a character the layout format does not know or a layout without a coloured
/// bubble (nothing to shoot at) makes the file malformed. A UTF-8 byte order mark is skipped.
struct SLevelFile {
  /// Goal kinds.
  static constexpr std::int32_t POP_THE_TOP = 0;
  static constexpr std::int32_t POP_IN_TIME = 1;
  /// The shots a level may give and the star points it may ask for.
  static constexpr std::int32_t MIN_SHOOTERS = 1;
  static constexpr std::int32_t MAX_SHOOTERS = 999;
  static constexpr std::int32_t MAX_STARS = 1000000;

  std::int32_t nShooters = 0;
  std::int32_t nStars = 0;
  std::int32_t nGoal = POP_THE_TOP;
  /// The help key, empty for none.
  std::string szHelp;
  /// The rows joined, as the layout reader takes them.
  std::string szLayout;
  /// Rows of the layout.
  std::int32_t nRows = 0;

  /// Reads a file's text; nullopt on a fault, with szError saying which line and what is wrong.
  static std::optional<SLevelFile> Parse(std::string_view szText, std::string& szError);
  /// Reads the file sFile; nullopt when it cannot be read (only a regular file of at most
  /// 64 KiB is) or is malformed, with szError naming the file and the fault in one line.
  static std::optional<SLevelFile> Load(const std::filesystem::path& sFile, std::string& szError);
  /// The file name of level index nLevel (0..99): "001.level" for the first.
  static std::string FileName(std::int32_t nLevel);
};

}  // namespace Game
