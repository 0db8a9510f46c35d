// What each kind of bubble does in a landing: one record per kind, its rule functions beside
// it (kind_rules.cpp). A new kind is its record in levels/bubble_kinds.h, its record and rule
// here, and its template record in game/pieces/bubble_rules.cpp.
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

/// One kind's part in the rules; what a record leaves out is what most kinds do.
struct SKindRule {
  /// What a falling bubble drops.
  enum GEM : std::int32_t { NO_GEM = 0, OWN_COLOUR = 1, RED = 2 };

  CBubbleKinds::TYPE type = CBubbleKinds::COLOURED;
  /// Joins a same-colour group.
  bool bJoinsGroup = false;
  /// Pops with any same-colour group beside it, and counts in it.
  bool bPopsBesideGroup = false;
  /// Leaving the grid, however, breaks the pop chain.
  bool bBreaksChain = false;
  GEM gem = OWN_COLOUR;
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

/// The rules of a kind.
const SKindRule& RuleOf(CBubbleKinds::TYPE type);

/// The highest phase any kind acts in.
std::int32_t LastPhase();

}  // namespace Game::Rules
