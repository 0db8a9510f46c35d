/*
 * Keeps a fixed table of hint texts and hands out views into it, either the whole table or the one
 * entry whose key matches. Nothing is copied, and the table lives as long as the program, so
 * callers may keep the pointers.
 */
#include "game/play/help.h"

#include <array>

#include "base/texts.h"

namespace Game {
namespace {

// The array size must match the rows: a missing row would leave null strings for Find to compare.
constexpr std::array<CHelpTexts::SEntry, 5> kEntries{{
    {"how-to-play", TrNoop("How to play"),
     TrNoop("Press on the crossbow, pull back to aim\n"
            "and let go to shoot.\n"
            "Match three of a colour to pop them!")},
    {"stone", TrNoop("Stone bubbles"),
     TrNoop("Stones never pop.\n"
            "Pop the bubbles they hang from\n"
            "and down they go!")},
    {"glass", TrNoop("Glass bubbles"),
     TrNoop("Glass is fragile:\n"
            "a shot flies straight through it\n"
            "and shatters it.")},
    {"mystery", TrNoop("Mystery bubbles"),
     TrNoop("Mystery bubbles hide their colour.\n"
            "Land a shot beside one to reveal it,\n"
            "they match their hidden colour too.")},
    {"spikes", TrNoop("Spiky bubbles"),
     TrNoop("Watch out for spikes!\n"
            "A shot that lands beside them bursts\n"
            "unless it pops a group first.")},
}};

}  // namespace

std::span<const CHelpTexts::SEntry> CHelpTexts::All() { return kEntries; }

const CHelpTexts::SEntry* CHelpTexts::Find(std::string_view szKey) {
  for (const SEntry& sEntry : kEntries) {
    // Compares characters, not addresses, so the match is exact and case-sensitive.
    if (sEntry.szKey == szKey) return &sEntry;
  }
  return nullptr;
}

}  // namespace Game
