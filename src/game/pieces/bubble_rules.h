// The routines by which a kind of bubble leaves the grid, keyed by the kind's number. Only a
// kind that leaves unlike the others has a record; everything else a kind is (its template,
// art, sound and the flags of its rules) is its record in levels/bubble_kinds.h.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/pieces/bubble_behaviour.h"
#include "game/ports/sound.h"
#include "levels/bubble_kinds.h"

namespace Game {

class CBubble;

class CBubbleRules {
 public:
  /// How a bubble leaves the grid (the routines of CBubbleBehaviour). Each runs on the bubble
  /// and ends by returning it to its pool.
  using Pop = engine::Routine (*)(CBubble* rBubble, float fDelay, std::int32_t nScore);
  using Fall = engine::Routine (*)(CBubble* rBubble, engine::Vec3 sVector);
  using Electrify = engine::Routine (*)(CBubble* rBubble, float fDelay);

  /// One kind's routines; what a record leaves out is what most kinds do.
  struct SRules {
    CBubbleKinds::TYPE type = CBubbleKinds::COLOURED;
    Pop fnPop = &CBubbleBehaviour::CoStandardPop;
    Fall fnFall = &CBubbleBehaviour::CoGemFall;
    Electrify fnElectrify = &CBubbleBehaviour::CoStandardElectrify;
  };

  /// The routines of a kind.
  static const SRules& Of(CBubbleKinds::TYPE type);

  /// Plays the kind's own sound effect, if its record names one.
  static void PlayKindSound(CBubbleKinds::TYPE type);

  CBubbleRules() = delete;
};

}  // namespace Game
