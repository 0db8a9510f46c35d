// The kinds of bubble, one record each: what the layouts, the generator, the grid's text and
// the lab call a kind. Play keeps its own part of each record (game/pieces/bubble_rules.h).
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

  struct SKind {
    TYPE type;
    /// The kind's name in the lab's reports.
    const char* szName;
    /// The kind's letter. In a layout, a coloured kind's letter starts a run (the digits after
    /// it are bubbles of that kind) and any other kind's letter is one bubble of it. In the
    /// grid's text a bubble is its letter and then its colour digit, or "-" without colour.
    char chLetter;
    /// Carries a colour: the grid counts it per colour and a colour selector draws it.
    bool bColoured;
    /// The generator's cell code; 0 for a kind it does not write (a coloured kind other than
    /// COLOURED would need a run letter).
    std::int32_t nGeneratorCode;
  };

  static constexpr std::array<SKind, TOTAL> KINDS = {{
      {COLOURED, "COLOURED", 'c', true, 1},
      {STONE, "STONE", 't', false, 2},
      {GLASS, "GLASS", 'g', false, 4},
      {SWAP, "SWAP", 'w', true, 0},
      {MYSTERY, "MYSTERY", 'm', true, 0},
      {EVIL, "EVIL", 'v', false, 5},
      {ELECTRIC, "ELECTRIC", 'e', false, 7},
      {SPIKES, "SPIKES", 'k', false, 6},
      {POISON, "POISON", 'p', false, 0},
      {DRIP, "DRIP", 'd', true, 0},
  }};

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

// What the readers rely on: records in the order of their numbers, and letters and codes that
// name one kind each and never clash with a layout's digits, separators or gaps.
static_assert(
    [] {
      const auto& rKinds = CBubbleKinds::KINDS;
      for (std::size_t n = 0; n < rKinds.size(); ++n) {
        const CBubbleKinds::SKind& s = rKinds[n];
        if (static_cast<std::size_t>(s.type) != n || s.nGeneratorCode < 0) return false;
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
    "every kind needs its own letter and generator code, in the order of its number");

}  // namespace Game
