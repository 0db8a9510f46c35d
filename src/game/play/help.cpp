#include "game/play/help.h"

#include <array>

#include "base/texts.h"

namespace Game {
namespace {

// Level indexes: 0 is level 1; 10, 20, 30 and 40 open the stone, glass, mystery and spikes
// sections.
constexpr std::array<CHelpTexts::SEntry, 5> kEntries{{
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
