// The kinds of bubble, one record each: everything a kind is that plain data can say (its
// letter, name, colour, art, sound and the flags of its rules) for the layouts, the generator,
// the grid's text, the lab, the board and the scene. What only code can say lives beside the
// record, keyed by its number: its landing rule (game/rules/kind_rules.cpp) and, for a kind
// that leaves the grid unlike the others, its routines (game/pieces/bubble_rules.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Game {

class CBubbleKinds {
 public:
  /// The kinds; the grid, the layouts and the reports all number them so.
  enum TYPE : std::int32_t {
    COLOURED = 0,
    STONE = 1,
    GLASS = 2,
    SWAP = 3,
    MYSTERY = 4,
    EVIL = 5,
    ELECTRIC = 6,
    SPIKES = 7,
    POISON = 8,
    DRIP = 9,
  };
  static constexpr std::int32_t TOTAL = 10;

  /// What a falling bubble drops.
  enum GEM : std::int32_t { NO_GEM = 0, OWN_COLOUR = 1, RED = 2 };

  struct SKind {
    TYPE type;
    /// The kind's name in the lab's reports.
    const char* szName;
    /// The kind's letter. In a layout, a coloured kind's letter starts a run (the digits after
    /// it are bubbles of that kind) and any other kind's letter is one bubble of it. In the
    /// grid's text a bubble is its letter and then its colour digit, or "-" without colour.
    char chLetter;
    /// Carries a colour: the grid counts it per colour and a colour selector draws it.
    bool bColoured = false;
    /// The generator's cell code; 0 for a kind it does not write (a coloured kind other than
    /// COLOURED would need a run letter).
    std::int32_t nGeneratorCode = 0;

    // The scene's part. The template's object name, the kind's own picture (null for the
    // coloured kinds, which their colour selector draws), the picture drawn over the colour
    // (or null), and the name of the kind's own sound effect (or null).
    const char* szTemplate = nullptr;
    const char* szArt = nullptr;
    const char* szMask = nullptr;
    const char* szSound = nullptr;
    /// The collider is a trigger: a shot passes through and breaks the bubble.
    bool bTrigger = false;
    /// The mask glides over to the bubble a swap hands it to.
    bool bSwapMark = false;

    // The board's part; its rule functions are keyed by the kind's number.
    /// Joins a same-colour group.
    bool bJoinsGroup = false;
    /// Pops with any same-colour group beside it, and counts in it.
    bool bPopsBesideGroup = false;
    /// Leaving the grid, however, breaks the pop chain.
    bool bBreaksChain = false;
    GEM gem = OWN_COLOUR;
  };

  /// The records, in the order of their numbers (defined below the class).
  static const std::array<SKind, TOTAL> KINDS;

  /// The record of a kind.
  static constexpr const SKind& Of(TYPE type) { return KINDS[static_cast<std::size_t>(type)]; }

  /// The kind a letter names, or null.
  static constexpr const SKind* FromLetter(char ch) {
    for (const SKind& sKind : KINDS) {
      if (sKind.chLetter == ch) return &sKind;
    }
    return nullptr;
  }

  /// The kind of a generator cell code, or null (0 and unknown codes).
  static constexpr const SKind* FromGeneratorCode(std::int32_t nCode) {
    if (nCode == 0) return nullptr;
    for (const SKind& sKind : KINDS) {
      if (sKind.nGeneratorCode == nCode) return &sKind;
    }
    return nullptr;
  }

  CBubbleKinds() = delete;
};

// A swap or evil bubble leaves like the kind it resembles (coloured, stone): left in place
// it would still be hit. The kinds without colour drop a red gem; an electric bubble none.
inline constexpr std::array<CBubbleKinds::SKind, CBubbleKinds::TOTAL> CBubbleKinds::KINDS = {{
    {.type = COLOURED,
     .szName = "COLOURED",
     .chLetter = 'c',
     .bColoured = true,
     .nGeneratorCode = 1,
     .szTemplate = "Bubble Colour",
     .bJoinsGroup = true},
    {.type = STONE,
     .szName = "STONE",
     .chLetter = 't',
     .nGeneratorCode = 2,
     .szTemplate = "Bubble Stone",
     .szArt = "bubble_stone",
     .gem = RED},
    {.type = GLASS,
     .szName = "GLASS",
     .chLetter = 'g',
     .nGeneratorCode = 4,
     .szTemplate = "Bubble Glass",
     .szArt = "bubble_glass",
     .bTrigger = true,
     .gem = RED},
    {.type = SWAP,
     .szName = "SWAP",
     .chLetter = 'w',
     .bColoured = true,
     .szTemplate = "Bubble Swap",
     .szMask = "mask_swap",
     .bSwapMark = true},
    {.type = MYSTERY,
     .szName = "MYSTERY",
     .chLetter = 'm',
     .bColoured = true,
     .szTemplate = "Bubble Mystery",
     .szMask = "mask_mystery",
     .bJoinsGroup = true},
    {.type = EVIL,
     .szName = "EVIL",
     .chLetter = 'v',
     .nGeneratorCode = 5,
     .szTemplate = "Bubble Evil",
     .szArt = "bubble_evil",
     .bBreaksChain = true,
     .gem = RED},
    {.type = ELECTRIC,
     .szName = "ELECTRIC",
     .chLetter = 'e',
     .nGeneratorCode = 7,
     .szTemplate = "Bubble Electric",
     .szArt = "bubble_electric",
     .gem = NO_GEM},
    {.type = SPIKES,
     .szName = "SPIKES",
     .chLetter = 'k',
     .nGeneratorCode = 6,
     .szTemplate = "Bubble Spikes",
     .szArt = "bubble_spikes",
     .gem = RED},
    {.type = POISON,
     .szName = "POISON",
     .chLetter = 'p',
     .szTemplate = "Bubble Poison",
     .szArt = "bubble_poison",
     .szSound = "Poison",
     .bPopsBesideGroup = true,
     .gem = RED},
    {.type = DRIP,
     .szName = "DRIP",
     .chLetter = 'd',
     .bColoured = true,
     .szTemplate = "Bubble Drip",
     .szMask = "mask_drip",
     .szSound = "Drip",
     .bJoinsGroup = true},
}};

// What the readers rely on: records in the order of their numbers, and letters and codes that
// name one kind each and never clash with a layout's digits, separators or gaps, a template
// for each, and a picture for each kind no colour selector draws.
static_assert(
    [] {
      const auto& rKinds = CBubbleKinds::KINDS;
      for (std::size_t n = 0; n < rKinds.size(); ++n) {
        const CBubbleKinds::SKind& s = rKinds[n];
        if (static_cast<std::size_t>(s.type) != n || s.nGeneratorCode < 0 || s.szTemplate == nullptr) return false;
        if (s.bColoured == (s.szArt != nullptr)) return false;
        // A same-colour group is made of coloured bubbles.
        if (s.bJoinsGroup && !s.bColoured) return false;
        // The generator writes a coloured cell as a bare digit, which reads as the run a layout starts in.
        if (s.bColoured && s.nGeneratorCode != 0 && s.type != CBubbleKinds::COLOURED) return false;
        if ((s.chLetter >= '0' && s.chLetter <= '9') || s.chLetter == ' ' || s.chLetter == '.' || s.chLetter == '-') {
          return false;
        }
        for (std::size_t m = 0; m < n; ++m) {
          if (rKinds[m].chLetter == s.chLetter) return false;
          if (s.nGeneratorCode != 0 && rKinds[m].nGeneratorCode == s.nGeneratorCode) return false;
        }
      }
      return true;
    }(),
    "every kind needs its own letter and generator code, its template and art, in the order of its number");

}  // namespace Game
