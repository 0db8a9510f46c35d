// The seedable random source: the only one game code may use.
#pragma once

#include <cstdint>

namespace engine {

/// A deterministic generator: the same seed gives the same sequence on every machine.
class Random {
 public:
  /// A generator started from `seed`.
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }
  /// Restarts the sequence from `seed` (xoshiro256**, its state filled by splitmix64).
  void Seed(std::uint64_t seed);

  /// An integer from a to b - 1, each equally likely; a when b <= a.
  int Range(int a, int b);
  /// A float from a to b, both ends possible.
  float Range(float a, float b);
  /// A float in [0, 1], both ends possible.
  float Value();
  /// 64 raw bits.
  std::uint64_t Next();

 private:
  std::uint64_t state_[4] = {};
};

}  // namespace engine
