// Which named physics layers meet: a symmetric table, all pairs meeting unless told otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::physics {

/// Named layers and the symmetric table of which pairs of them collide.
class LayerMatrix {
 public:
  /// The index of a layer; a name not seen before gets the next index, meeting every layer.
  int Index(std::string_view name);
  /// Whether colliders on layers a and b meet (both indices from Index).
  bool Meet(int a, int b) const { return meet_[static_cast<std::size_t>(a) * names_.size() + b] != 0; }
  /// Sets whether layers a and b meet, in both directions.
  void Set(int a, int b, bool meet);
  /// Number of layers named so far.
  int Count() const { return static_cast<int>(names_.size()); }

 private:
  std::vector<std::string> names_;
  std::vector<std::uint8_t> meet_;  // names_.size() squared, row-major
};

}  // namespace engine::physics
