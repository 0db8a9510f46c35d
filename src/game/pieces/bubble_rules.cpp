// The routines of the kinds that leave the grid unlike the others.
#include "game/pieces/bubble_rules.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace Game {
namespace {

using K = CBubbleKinds;
using B = CBubbleBehaviour;
using R = CBubbleRules;

// A field left out keeps its default from SRules: glass replaces only the pop, so it still falls
// by CoGemFall and electrifies by CoStandardElectrify.
constexpr R::SRules kOwnWays[] = {
    {.type = K::GLASS, .fnPop = &B::CoPopGlass},
    {.type = K::ELECTRIC,
     .fnPop = &B::CoPopElectric,
     .fnFall = &B::CoFallElectric,
     .fnElectrify = &B::CoElectrifyElectric},
};

// Filled at compile time and indexed by kind number. Every entry first gets the default routines
// and its own number, then a record of kOwnWays replaces its entry whole, so the second loop must
// follow the first.
constexpr std::array<R::SRules, K::TOTAL> kRules = [] {
  std::array<R::SRules, K::TOTAL> rRules{};
  for (std::size_t n = 0; n < rRules.size(); ++n) rRules[n].type = static_cast<K::TYPE>(n);
  for (const R::SRules& s : kOwnWays) rRules[static_cast<std::size_t>(s.type)] = s;
  return rRules;
}();

// The clip a kind's record names, by the name the player makes it under.
constexpr std::optional<CSoundPort::CLIP> ClipNamed(const char* szName) {
  // Tested first because comparing a string_view with a null pointer is undefined.
  if (szName == nullptr) return std::nullopt;
  for (std::size_t n = 0; n < CSoundPort::TOTAL; ++n) {
    if (std::string_view(CSoundPort::NAMES[n]) == szName) return static_cast<CSoundPort::CLIP>(n);
  }
  return std::nullopt;
}

// Without the first check, a second record for a kind would silently overwrite the earlier one in
// kRules.
static_assert(
    [] {
      for (std::size_t n = 0; n < std::size(kOwnWays); ++n) {
        for (std::size_t m = 0; m < n; ++m) {
          if (kOwnWays[m].type == kOwnWays[n].type) return false;
        }
      }
      for (const K::SKind& s : K::KINDS) {
        if (s.szSound != nullptr && !ClipNamed(s.szSound)) return false;
      }
      return true;
    }(),
    "every kind needs one record of routines at most, and a sound the player makes");

}  // namespace

// The index is not range-checked, so type must be from 0 to TOTAL - 1.
const CBubbleRules::SRules& CBubbleRules::Of(CBubbleKinds::TYPE type) { return kRules[static_cast<std::size_t>(type)]; }

void CBubbleRules::PlayKindSound(CBubbleKinds::TYPE type) {
  // A kind without a sound name yields an empty optional and stays silent.
  if (const std::optional<CSoundPort::CLIP> clip = ClipNamed(K::Of(type).szSound)) PlaySound(*clip);
}

}  // namespace Game
