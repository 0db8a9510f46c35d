// What each kind of bubble does in a landing that plain data cannot say: its rule functions,
// keyed by the kind's number (kind_rules.cpp). The flags of its rules (joins a group, pops
// beside one, breaks the chain, gem) are in its record in levels/bubble_kinds.h.
#pragma once

#include <cstdint>
#include <vector>

#include "game/rules/board.h"

namespace Game::Rules {

/// The working state of one landing: the board it acts on and the outcome it writes.
class CLanding {
 public:
  CLanding(CBoard& rBoard, SOutcome& rOutcome) : board(rBoard), outcome(rOutcome) {}

  CBoard& board;
  SOutcome& outcome;

  /// Takes the bubble out of s and writes down how it leaves; a kind that breaks the chain
  /// when it leaves breaks it now.
  SCell Leave(SPos s, SAct::WHAT what, float fDelay, std::int32_t nScore);
  /// Writes down an act that takes nothing out.
  void Note(SAct::WHAT what, SPos s, SPos sTo, Colour colour, float fDelay = 0.0f);
};

/// One kind's rule functions; what a record leaves out is what most kinds do: nothing.
struct SKindRule {
  CBubbleKinds::TYPE type = CBubbleKinds::COLOURED;
  /// When a bubble of this kind touches a landed shot, nPhase orders it among the kinds (1
  /// first; 0: it does nothing) and fnTouched acts, once per touching bubble in direction
  /// order; it returns false to look at no further bubble of its kind.
  std::int32_t nPhase = 0;
  bool (*fnTouched)(CLanding& rLanding, SPos sShot, SPos sTouching) = nullptr;
  /// Run once its whole group has left, for each bubble of this kind that popped with it.
  void (*fnPoppedWithGroup)(CLanding& rLanding, SPos sPos, SCell sCell, float fDelay) = nullptr;
  /// Run once after a miss (a landing whose group did not pop and that set off no electric
  /// row), if any bubble of this kind is left.
  void (*fnAfterMiss)(CLanding& rLanding) = nullptr;
};

/// The coloured bubbles a swap mark may go to, in the order it draws from: of those that hang
/// from row 0, the lowest rows taken whole (each left to right) until more than ten are found.
std::vector<SPos> SwapTargets(const CBoard& rBoard);

/// The rule functions of a kind.
const SKindRule& RuleOf(CBubbleKinds::TYPE type);

/// The highest phase any kind acts in.
std::int32_t LastPhase();

}  // namespace Game::Rules
