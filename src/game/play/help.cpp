#include "game/play/help.h"

#include <array>

#include "base/texts.h"

namespace Game {
namespace {

constexpr std::array<CHelpTexts::SEntry, 10> kEntries{{
    {"how-to-play", TrNoop("How to play"),
     TrNoop("Press on the crossbow, pull back to aim\n"
            "and let go to shoot.\n"
            "Match three of a colour to pop them!"),
     nullptr},
    {"stone", TrNoop("Stone bubbles"),
     TrNoop("Stones never pop.\n"
            "Pop the bubbles they hang from\n"
            "and down they go!"),
     "bubble_stone"},
    {"glass", TrNoop("Glass bubbles"),
     TrNoop("Glass is fragile:\n"
            "a shot flies straight through it\n"
            "and shatters it."),
     "bubble_glass"},
    {"mystery", TrNoop("Mystery bubbles"),
     TrNoop("Mystery bubbles hide their colour.\n"
            "Land a shot beside one to reveal it,\n"
            "they match their hidden colour too."),
     "mask_mystery"},
    {"spikes", TrNoop("Spiky bubbles"),
     TrNoop("Watch out for spikes!\n"
            "A shot that lands beside them bursts\n"
            "unless it pops a group first."),
     "bubble_spikes"},
    {"electric", TrNoop("Electric bubbles"),
     TrNoop("Land a shot beside an electric bubble\n"
            "and it sweeps its whole row away,\n"
            "stones and all!"),
     "bubble_electric"},
    {"evil", TrNoop("Evil bubbles"),
     TrNoop("Evil bubbles never pop.\n"
            "Cut them loose to drop them,\n"
            "but each one resets your bonus!"),
     "bubble_evil"},
    {"poison", TrNoop("Poison bubbles"),
     TrNoop("A shot that pops nothing\n"
            "lets the poison spread.\n"
            "Pop a group beside it to clear it!"),
     "bubble_poison"},
    {"swap", TrNoop("Swap bubbles"),
     TrNoop("A swap bubble never matches.\n"
            "Land a shot beside it and its mark\n"
            "jumps to a bubble further down."),
     "bubble_turquoise", "mask_swap"},
    {"drip", TrNoop("Drip bubbles"),
     TrNoop("Pop a drip bubble with its colour\n"
            "and its paint runs down onto\n"
            "the two bubbles below it."),
     "bubble_red", "mask_drip"},
}};

}  // namespace

std::span<const CHelpTexts::SEntry> CHelpTexts::All() { return kEntries; }

const CHelpTexts::SEntry* CHelpTexts::Find(std::string_view szKey) {
  for (const SEntry& sEntry : kEntries) {
    if (sEntry.szKey == szKey) return &sEntry;
  }
  return nullptr;
}

}  // namespace Game
