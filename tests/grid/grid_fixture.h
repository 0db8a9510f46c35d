// A headless play scene for the grid tests: physics, the registry with the eight bubble
// templates, and a grid whose level loop is kept from starting (the play scene's first steps).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "game/pieces/bubble.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/templates.h"
#include "game/play/grid_play.h"
#include "game/play/play_scene.h"
#include "levels/bubble_kinds.h"
#include "levels/levels.h"

namespace gridtest {

using Game::CBubble;
using Game::CColour;
using Game::CConst;
using Game::CGrid;

class GridTest : public ::testing::Test {
 protected:
  GridTest() {
    engine.physics = &world;
    engine.AddSubsystem(&world);
    Game::CPlayScene& rPlay = Game::CPlayScene::Of(Scene());
    manager = rPlay.AddRegistry().Manager;
    // The tests drive the grid's operations themselves.
    grid = rPlay.AddGrid(false).Grid;
    rPlay.CheckWiring();
  }

  engine::Scene& Scene() { return engine.scenes.Active(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }

  /// Starts the loader for level nLevel and runs frames until it ends (at most nMaxFrames).
  /// Returns the frames it took.
  int LoadLevel(std::int32_t nLevel, int nMaxFrames = 20000) {
    Game::CLevels::SetCurrentLevel(nLevel);
    const engine::RoutineHandle hLoad = grid->StartRoutine(grid->CoLoadLevel());
    int nFrames = 0;
    while (!hLoad.Done() && nFrames < nMaxFrames) {
      engine.RunFrame();
      ++nFrames;
    }
    EXPECT_TRUE(hLoad.Done()) << "the loader did not end";
    return nFrames;
  }

  /// Loads a layout of our own in place of the first level of a section; the table entry is
  /// put back once the loader has taken its copy.
  int LoadLayout(const std::string& szLayout, std::int32_t nSection = 0) {
    std::string& rEntry = Game::CLevels::LevelData()[static_cast<std::size_t>(nSection * 10)];
    const std::string szKept = rEntry;
    rEntry = szLayout;
    Game::CLevels::SetCurrentLevel(nSection * 10);
    const engine::RoutineHandle hLoad = grid->StartRoutine(grid->CoLoadLevel());
    rEntry = szKept;
    int nFrames = 0;
    while (!hLoad.Done() && nFrames < 20000) {
      engine.RunFrame();
      ++nFrames;
    }
    return nFrames;
  }

  /// The grid's rows 0 to the lowest occupied one as the lab writes them: ".." empty, c/w/m
  /// and the colour for the coloured kinds, t- g- v- e- k- for the others.
  std::vector<std::string> Rows() const {
    int nLowest = -1;
    for (int r = 0; r < CConst::TOTAL_ARENA_ROWS; ++r) {
      for (int c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
        if (grid->GetBubbleInGridAtPos(c, r) != nullptr) nLowest = r;
      }
    }
    std::vector<std::string> rows;
    for (int r = 0; r <= nLowest; ++r) {
      std::string row;
      for (int c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
        if (c > 0) row += ' ';
        const CBubble* b = grid->GetBubbleInGridAtPos(c, r);
        if (b == nullptr) {
          row += "..";
          continue;
        }
        row += Game::CBubbleKinds::Of(b->Type()).chLetter;
        row += b->IsBubbleColoured() ? std::to_string(static_cast<int>(b->Colour())) : "-";
      }
      rows.push_back(row);
    }
    return rows;
  }

  /// Counts by type in kind order, the kinds past the list 0: what TypeCounts gives.
  static std::vector<int> KindCounts(std::vector<int> counts) {
    counts.resize(Game::CBubbleKinds::TOTAL, 0);
    return counts;
  }

  /// Bubbles of each type now in the grid.
  std::vector<int> TypeCounts() const {
    std::vector<int> counts(Game::CBubbleKinds::TOTAL, 0);
    for (int c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
      for (int r = 0; r < CConst::TOTAL_ARENA_ROWS; ++r) {
        if (const CBubble* b = grid->GetBubbleInGridAtPos(c, r)) counts[static_cast<std::size_t>(b->Type())] += 1;
      }
    }
    return counts;
  }

  engine::Engine engine;
  engine::physics::World world;
  Game::CGameManager* manager = nullptr;
  CGrid* grid = nullptr;
};

}  // namespace gridtest
