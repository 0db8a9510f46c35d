// Sorting layers: the named bands that decide what is drawn over what.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The ordered list of sorting layer names, bottom to top. A drawable names its layer; a
/// name that is not in the list sorts as "Default".
class SortingLayers {
 public:
  /// The list in force until Define is called.
  static const std::vector<std::string>& DefaultNames();
  /// Replaces the list (bottom first). "Default" is added at the bottom when missing.
  static void Define(std::vector<std::string> names);
  /// The list in force.
  static const std::vector<std::string>& Names();
  /// The position of a layer in the list; unknown names give the position of "Default".
  static int IndexOf(std::string_view name);
  /// Bumped by every Define, so drawables know when to look their layer up again.
  static unsigned Version();
};

}  // namespace engine
