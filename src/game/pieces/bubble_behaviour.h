// The ways a bubble leaves the grid, shared by the kinds: each kind's rules name one pop, one
// fall and one electrify routine of these.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace Game {

class CBubble;

class CBubbleBehaviour {
 public:
  /// Plasma, fDelay seconds, then the burst with its score label, effects and the pop sound.
  static engine::Routine CoStandardPop(CBubble* rBubble, float fDelay, std::int32_t nScore);
  /// The burst at once, without delay, score label or smoke; fDelay and nScore are not used.
  static engine::Routine CoPopGlass(CBubble* rBubble, float fDelay, std::int32_t nScore);
  /// fDelay seconds, then a silent burst with sparks; no plasma.
  static engine::Routine CoPopElectric(CBubble* rBubble, float fDelay, std::int32_t nScore);
  /// Drops the gem the kind's rules name, pushed away from the landing x (sVector.x).
  static engine::Routine CoGemFall(CBubble* rBubble, engine::Vec3 sVector);
  /// A flash and no gem.
  static engine::Routine CoFallElectric(CBubble* rBubble, engine::Vec3 sVector);
  /// Plasma, fDelay seconds, then the burst with a flash and sparks; no score label, no sound.
  static engine::Routine CoStandardElectrify(CBubble* rBubble, float fDelay);
  /// fDelay seconds, then the burst with sparks; no plasma, no shrinking, no flash.
  static engine::Routine CoElectrifyElectric(CBubble* rBubble, float fDelay);
  /// A coloured bubble the poison took, already out of the grid: it shrinks under a green
  /// puff with the poison's hiss and goes back to its pool.
  static engine::Routine CoPoisoned(CBubble* rBubble);

  CBubbleBehaviour() = delete;
};

}  // namespace Game
