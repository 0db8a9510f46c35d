// Which levels greet the player with a hint, and what each hint says.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Game {

/// The hints of the help dialog, each named by a key that level files give after "help": the
/// first level's, and one for the first level of each section that brings a new kind of bubble.
/// The play scene makes one help dialog per level that names a hint.
class CHelpTexts {
 public:
  /// One hint: the key a level file names it by, a short title and the text ("\n" breaks
  /// lines).
  struct SEntry {
    const char* szKey;
    const char* szTitle;
    const char* szText;
  };

  /// Every hint.
  static std::span<const SEntry> All();
  /// The hint of key szKey, or null when there is none.
  static const SEntry* Find(std::string_view szKey);
};

}  // namespace Game
