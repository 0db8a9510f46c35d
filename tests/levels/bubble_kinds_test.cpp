// The kind table as the layout reader and the generator use it: every kind is written and read
// back by its own letter, so a new record needs nothing more in either.
#include <gtest/gtest.h>

#include <string>

#include "levels/bubble_kinds.h"
#include "levels/generate.h"
#include "levels/level_format.h"
#include "levels/levels.h"

namespace {

using Game::CBubbleKinds;
using Game::CLevelFormat;
using COLOUR = CLevelFormat::COLOUR;

CLevelFormat::SLayout Read(const std::string& szLayout) {
  return CLevelFormat::Read(szLayout, Game::CLevels::SectionColourMap(0));
}

TEST(BubbleKinds, EveryKindReadsBackFromItsLetter) {
  for (const CBubbleKinds::SKind& sKind : CBubbleKinds::KINDS) {
    // A coloured kind's letter starts a run, so it takes a digit to make a bubble; any other
    // letter is a bubble itself and leaves the run the layout started in (COLOURED).
    const std::string szLayout = std::string(1, sKind.chLetter) + "3";
    const CLevelFormat::SLayout sLayout = Read(szLayout);
    if (sKind.bColoured) {
      ASSERT_EQ(sLayout.rCells.size(), 1u) << sKind.szName;
      EXPECT_EQ(sLayout.rCells[0], (CLevelFormat::SCell{0, 0, sKind.type, COLOUR::BROWN})) << sKind.szName;
    } else {
      ASSERT_EQ(sLayout.rCells.size(), 2u) << sKind.szName;
      EXPECT_EQ(sLayout.rCells[0], (CLevelFormat::SCell{0, 0, sKind.type, COLOUR::NO_COLOUR})) << sKind.szName;
      EXPECT_EQ(sLayout.rCells[1], (CLevelFormat::SCell{1, 0, CBubbleKinds::COLOURED, COLOUR::BROWN})) << sKind.szName;
    }
    EXPECT_EQ(CLevelFormat::IsColoured(sKind.type), sKind.bColoured) << sKind.szName;
    EXPECT_EQ(CBubbleKinds::FromLetter(sKind.chLetter), &sKind) << sKind.szName;
  }
}

TEST(BubbleKinds, WhatTheGeneratorWritesReadsAsTheSameKind) {
  for (const CBubbleKinds::SKind& sKind : CBubbleKinds::KINDS) {
    if (sKind.nGeneratorCode == 0) continue;
    const char ch = Game::CGenerate::CellCharacter({sKind.nGeneratorCode, 3});
    const CLevelFormat::SLayout sLayout = Read(std::string(" ") + ch);
    ASSERT_EQ(sLayout.rCells.size(), 1u) << sKind.szName << " written as '" << ch << "'";
    EXPECT_EQ(sLayout.rCells[0].type, sKind.type) << sKind.szName;
    EXPECT_EQ(sLayout.rCells[0].colour, sKind.bColoured ? COLOUR::BROWN : COLOUR::NO_COLOUR) << sKind.szName;
  }
}

TEST(BubbleKinds, UnknownLettersAndCodesNameNoKind) {
  for (const char ch : {'0', '9', ' ', '.', '-', '#'}) EXPECT_EQ(CBubbleKinds::FromLetter(ch), nullptr) << ch;
  for (const int nCode : {0, 3, 8, -1}) EXPECT_EQ(CBubbleKinds::FromGeneratorCode(nCode), nullptr) << nCode;
}

}  // namespace
