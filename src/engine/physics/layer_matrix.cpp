/*
 * Numbers layer names in order of first use and keeps a flat row-major table of which pairs meet;
 * names are never removed, so an index stays valid while the table grows.
 */
#include "engine/physics/layer_matrix.h"

namespace engine::physics {

int LayerMatrix::Index(std::string_view name) {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  // Grow the square table by one row and column; the newcomer meets everyone.
  const std::size_t oldCount = names_.size();
  const std::size_t newCount = oldCount + 1;
  std::vector<std::uint8_t> grown(newCount * newCount, 1);
  for (std::size_t row = 0; row < oldCount; ++row) {
    // The row length changes, so cells move: going from 2 to 3 layers, cell (1, 0) moves from 2 to
    // 3.
    for (std::size_t col = 0; col < oldCount; ++col) grown[row * newCount + col] = meet_[row * oldCount + col];
  }
  meet_ = std::move(grown);
  names_.emplace_back(name);
  return static_cast<int>(oldCount);
}

void LayerMatrix::Set(int a, int b, bool meet) {
  const std::size_t n = names_.size();
  meet_[static_cast<std::size_t>(a) * n + b] = meet ? 1 : 0;
  meet_[static_cast<std::size_t>(b) * n + a] = meet ? 1 : 0;
}

}  // namespace engine::physics
