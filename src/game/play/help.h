// Which levels greet the player with a hint, and what each hint says.
#pragma once

#include <cstdint>
#include <span>

namespace Game {

/// The hints of the help dialog: the first level, and the first level of each section that
/// brings a new kind of bubble. The play scene makes one help dialog per entry.
class CHelpTexts {
 public:
  /// One hint: the level index it belongs to, a short title and the text ("\n" breaks lines).
  struct SEntry {
    std::int32_t nLevel;
    const char* szTitle;
    const char* szText;
  };

  /// Every hint, by ascending level index.
  static std::span<const SEntry> All();
  /// The hint of level index nLevel, or null when that level has none.
  static const SEntry* Find(std::int32_t nLevel);
};

}  // namespace Game
