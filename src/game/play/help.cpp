#include "game/play/help.h"

#include <array>

#include "base/texts.h"

namespace Game {
namespace {

// Level indexes: 0 is level 1; 10, 20, 30, 40, 60 and 80 open the stone, glass, mystery,
// spikes, evil and poison sections.
constexpr std::array<CHelpTexts::SEntry, 7> kEntries{{
    {0, TrNoop("How to play"),
     TrNoop("Press on the crossbow, pull back to aim\n"
            "and let go to shoot.\n"
            "Match three of a colour to pop them!")},
    {10, TrNoop("Stone bubbles"),
     TrNoop("Stones never pop.\n"
            "Pop the bubbles they hang from\n"
            "and down they go!")},
    {20, TrNoop("Glass bubbles"),
     TrNoop("Glass is fragile:\n"
            "a shot flies straight through it\n"
            "and shatters it.")},
    {30, TrNoop("Mystery bubbles"),
     TrNoop("Mystery bubbles hide their colour.\n"
            "Land a shot beside one to reveal it,\n"
            "they match their hidden colour too.")},
    {40, TrNoop("Spiky bubbles"),
     TrNoop("Watch out for spikes!\n"
            "A shot that lands beside them bursts\n"
            "unless it pops a group first.")},
    {60, TrNoop("Evil bubbles"),
     TrNoop("Evil bubbles never pop.\n"
            "Cut them loose to drop them,\n"
            "but each one resets your bonus!")},
    {80, TrNoop("Poison bubbles"),
     TrNoop("A shot that pops nothing\n"
            "lets the poison spread.\n"
            "Pop a group beside it to clear it!")},
}};

}  // namespace

std::span<const CHelpTexts::SEntry> CHelpTexts::All() { return kEntries; }

const CHelpTexts::SEntry* CHelpTexts::Find(std::int32_t nLevel) {
  for (const SEntry& sEntry : kEntries) {
    if (sEntry.nLevel == nLevel) return &sEntry;
  }
  return nullptr;
}

}  // namespace Game
