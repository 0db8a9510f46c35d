// A listener to what the grid's rules do in a landing: the lab reports it, tests check it.
#pragma once

#include <cstdint>

#include "game/grid/grid.h"

namespace Game {

/// Set as CGridRules::Observer. Each call comes at the moment the rule acts, in the order the
/// rules act; a listener only records, it never changes the grid.
class CGridObserver {
 public:
  /// How a bubble taken out of the grid is asked to leave.
  enum HOW : std::int32_t { POP = 0, ELECTRIFY = 1, FALL = 2 };

  virtual ~CGridObserver() = default;

  /// rBubble was just taken out of cell sPos and is about to be asked to leave, with the
  /// delay and score its behaviour gets (0 and 0 for a fall).
  virtual void OnBubbleLeaving(CGridRules::POS sPos, const CBubble& rBubble, HOW how, float fDelay,
                               std::int32_t nScore) {
    (void)sPos, (void)rBubble, (void)how, (void)fDelay, (void)nScore;
  }
  /// The reveal of the mystery bubble in sPos was started.
  virtual void OnMysteryRevealStarted(CGridRules::POS sPos) { (void)sPos; }
  /// The swap bubble in sFrom passed its mark to the bubble in sTo.
  virtual void OnSwapPassed(CGridRules::POS sFrom, CGridRules::POS sTo) { (void)sFrom, (void)sTo; }
  /// The poison bubble in sFrom turned the coloured bubble in sTo into poison.
  virtual void OnPoisonSpread(CGridRules::POS sFrom, CGridRules::POS sTo) { (void)sFrom, (void)sTo; }
  /// A drip's paint gave the bubble in sPos the colour `colour`.
  virtual void OnBubblePainted(CGridRules::POS sPos, CColour::COLOUR colour) { (void)sPos, (void)colour; }
  /// A landed shot settled into the empty cell sPos, about to become a grid bubble there.
  virtual void OnShotSettled(CGridRules::POS sPos) { (void)sPos; }
  /// A popped group handed nCount star points to the star counter.
  virtual void OnStarPoints(std::int32_t nCount) { (void)nCount; }
};

}  // namespace Game
