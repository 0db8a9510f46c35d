// The game's half of the kind table: one record per kind, in the order of CBubble::TYPE.
#include "game/pieces/bubble_rules.h"

#include <array>
#include <cstddef>

namespace Game {
namespace {

using K = CBubbleKinds;
using B = CBubbleBehaviour;
using R = CBubbleRules;

// A swap or evil bubble leaves like the kind it resembles (coloured, stone): left in place it
// would still be hit.
constexpr std::array<R::SRules, K::TOTAL> kRules = {{
    {.type = K::COLOURED, .szTemplate = "Bubble Colour"},
    {.type = K::STONE, .szTemplate = "Bubble Stone", .szArt = "bubble_stone"},
    {.type = K::GLASS,
     .szTemplate = "Bubble Glass",
     .szArt = "bubble_glass",
     .bTrigger = true,
     .fnPop = &B::CoPopGlass},
    {.type = K::SWAP, .szTemplate = "Bubble Swap", .szMask = "mask_swap", .bSwapMark = true},
    {.type = K::MYSTERY, .szTemplate = "Bubble Mystery", .szMask = "mask_mystery"},
    {.type = K::EVIL, .szTemplate = "Bubble Evil", .szArt = "bubble_evil"},
    {.type = K::ELECTRIC,
     .szTemplate = "Bubble Electric",
     .szArt = "bubble_electric",
     .fnPop = &B::CoPopElectric,
     .fnFall = &B::CoFallElectric,
     .fnElectrify = &B::CoElectrifyElectric},
    {.type = K::SPIKES, .szTemplate = "Bubble Spikes", .szArt = "bubble_spikes"},
    {.type = K::POISON, .szTemplate = "Bubble Poison", .szArt = "bubble_poison"},
    // Its paint is the board's rule; it leaves like a coloured bubble.
    {.type = K::DRIP, .szTemplate = "Bubble Drip", .szMask = "mask_drip"},
}};

static_assert(
    [] {
      for (std::size_t n = 0; n < kRules.size(); ++n) {
        const R::SRules& s = kRules[n];
        if (static_cast<std::size_t>(s.type) != n || s.szTemplate == nullptr) return false;
        // A colour selector draws the coloured kinds; every other kind needs its own picture.
        if (K::KINDS[n].bColoured == (s.szArt != nullptr)) return false;
      }
      return true;
    }(),
    "every kind needs its rules, in the order of its number");

}  // namespace

const CBubbleRules::SRules& CBubbleRules::Of(CBubbleKinds::TYPE type) { return kRules[static_cast<std::size_t>(type)]; }

}  // namespace Game
