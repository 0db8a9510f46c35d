// A level as a short code for a link: its shooters, stars, goal, help and layout in URL-safe
// characters, with a version and a checksum.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/level_file.h"
#include "levels/level_format.h"

namespace Game {

/// The code of a level file's content.
///
/// A code is characters of "A"-"Z", "a"-"z", "0"-"9", "-" and "_" (6 bits each): one for the
/// version, then the level as bits (rows, shooters, stars, goal, help key, and each row's cells
/// as one number in base 43, so any row costs the same), then four of checksum. A level of 20
/// rows takes at most 220 characters. Colours are the layout's digits, so a code played in
/// another section shows that section's colours.
class CLevelCode {
 public:
  /// Help keys a code carries are at most this long (the game's are shorter).
  static constexpr std::size_t HELP_LIMIT = 12;
  /// Longest code read: one of 200 full rows fits.
  static constexpr std::size_t CODE_LIMIT = 2100;

  /// The code of sFile; nullopt with szError saying why when it has no code (a help key longer
  /// than HELP_LIMIT or a layout the level reader would refuse).
  static std::optional<std::string> Encode(const SLevelFile& sFile, std::string& szError);
  /// The level of szCode, as the level reader takes it; nullopt with szError giving one reason
  /// for a code that is empty, damaged, cut short, too long or of another version.
  static std::optional<SLevelFile> Decode(std::string_view szCode, std::string& szError);
  /// The checksum of a sound code (its last four characters), naming it in the store.
  static std::string Checksum(std::string_view szCode);
  /// The text of a level file with sFile's content, the layout one line a row.
  static std::string FileText(const SLevelFile& sFile);
  /// The layout text of nRows rows holding rCells (their colours are layout digits, 0..8), as
  /// the level files write it.
  static std::string LayoutText(const std::vector<CLevelFormat::SCell>& rCells, std::int32_t nRows);

  CLevelCode() = delete;
};

}  // namespace Game
