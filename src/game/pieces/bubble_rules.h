// Play's part of the kind table: for each kind, the recipe of its template and how it leaves
// the grid. The letters, tokens and the coloured flag are the levels' part of the same record
// (levels/bubble_kinds.h); what it does in a landing, the board's (game/rules/kind_rules.cpp).
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/pieces/bubble_behaviour.h"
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

  /// One kind's rules; what a record leaves out is what most kinds do.
  struct SRules {
    CBubbleKinds::TYPE type = CBubbleKinds::COLOURED;
    // The template: its object name, the kind's own picture (null for the coloured kinds,
    // which their colour selector draws), the picture drawn over the colour (or null).
    const char* szTemplate = nullptr;
    const char* szArt = nullptr;
    const char* szMask = nullptr;
    /// The collider is a trigger: a shot passes through and breaks the bubble.
    bool bTrigger = false;
    /// The mask glides over to the bubble a swap hands it to.
    bool bSwapMark = false;
    Pop fnPop = &CBubbleBehaviour::CoStandardPop;
    Fall fnFall = &CBubbleBehaviour::CoGemFall;
    Electrify fnElectrify = &CBubbleBehaviour::CoStandardElectrify;
  };

  /// The rules of a kind.
  static const SRules& Of(CBubbleKinds::TYPE type);

  CBubbleRules() = delete;
};

}  // namespace Game
