// The start-up scene's controller: seeds the random source, then goes on to the title.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

/// Seeds the engine's random source when it is created, from the device's local time (the
/// low 32 bits of its ticks of 100 ns since the start of year 1), or with the seed given on
/// the command line (--seed); loads "Title" when the scene starts.
class CStartup : public engine::Component {
 public:
  /// The seed the start-up uses now: the command line's, else the clock's.
  static std::uint64_t StartupSeed();

  /// Seeds the random source.
  void Awake() override;
  /// Loads "Title".
  void Start() override;
  std::string TypeName() const override { return "CStartup"; }
};
