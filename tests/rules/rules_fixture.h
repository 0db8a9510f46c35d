// A headless play scene for the rule tests: physics with the game's layers, the registry
// with the bubble, gem and effect templates, a grid with a score display and a gauge, and a
// camera with the husks and walls below its view.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui.h"
#include "game/grid/grid_observer.h"
#include "game/grid/grid_text.h"
#include "game/pieces/bubble.h"
#include "game/pieces/fx_templates.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/gem.h"
#include "game/pieces/husks_layout.h"
#include "game/pieces/templates.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/play/play_scene.h"
#include "levels/bubble_kinds.h"

namespace rulestest {

using Game::CBubble;
using Game::CColour;
using Game::CConst;
using Game::CGrid;

/// Writes down what the rules do, one line per act: "pop 2,0 0.050 10", "electrify 4,1
/// 0.150 0", "fall 0,2", "reveal 3,1", "swap 2,0>5,3", "poison 1,0>2,0", "paint 4,2 1".
class Recorder : public Game::CGridObserver {
 public:
  std::vector<std::string> acts;
  std::vector<std::string> types;  // the type of each leaving bubble, in the same order
  int starPoints = 0;

  void OnBubbleLeaving(CGrid::POS sPos, const CBubble& rBubble, HOW how, float fDelay, std::int32_t nScore) override {
    static const char* const szHow[] = {"pop", "electrify", "fall"};
    char szLine[64];
    if (how == FALL) {
      std::snprintf(szLine, sizeof szLine, "fall %d,%d", sPos.nColumn, sPos.nRow);
    } else {
      std::snprintf(szLine, sizeof szLine, "%s %d,%d %.3f %d", szHow[how], sPos.nColumn, sPos.nRow,
                    static_cast<double>(fDelay), nScore);
    }
    acts.emplace_back(szLine);
    types.emplace_back(Game::CBubbleKinds::Of(rBubble.Type()).szName);
  }
  void OnMysteryRevealStarted(CGrid::POS sPos) override {
    acts.push_back("reveal " + std::to_string(sPos.nColumn) + "," + std::to_string(sPos.nRow));
  }
  void OnSwapPassed(CGrid::POS sFrom, CGrid::POS sTo) override {
    acts.push_back("swap " + std::to_string(sFrom.nColumn) + "," + std::to_string(sFrom.nRow) + ">" +
                   std::to_string(sTo.nColumn) + "," + std::to_string(sTo.nRow));
  }
  void OnPoisonSpread(CGrid::POS sFrom, CGrid::POS sTo) override {
    acts.push_back("poison " + std::to_string(sFrom.nColumn) + "," + std::to_string(sFrom.nRow) + ">" +
                   std::to_string(sTo.nColumn) + "," + std::to_string(sTo.nRow));
  }
  void OnBubblePainted(CGrid::POS sPos, CColour::COLOUR colour) override {
    acts.push_back("paint " + std::to_string(sPos.nColumn) + "," + std::to_string(sPos.nRow) + " " +
                   std::to_string(static_cast<int>(colour)));
  }
  void OnStarPoints(std::int32_t nCount) override { starPoints += nCount; }

  void Clear() {
    acts.clear();
    types.clear();
    starPoints = 0;
  }
};

class RulesTest : public ::testing::Test {
 protected:
  /// The camera rests with its view's bottom edge this far down: 6.4 below a grid of 10 rows.
  static constexpr float kViewBottom = -12.4f;

  RulesTest() {
    engine.physics = &world;
    engine.AddSubsystem(&world);
    engine.SeedRandom(1);
    Game::CPlayScene& rPlay = Game::CPlayScene::Of(Scene());
    rPlay.AddRegistry().AddPieceTemplates({.bEffects = true, .bGem = true});
    manager = rPlay.Manager;
    // The tests drive the grid's operations themselves: no level loop.
    grid = rPlay.AddGrid(false).Grid;
    grid->Observer = &recorder;
    rPlay.AddCounters();
    score = grid->Score;
    guage = grid->Guage;

    rPlay.AddCamera();
    cameraObject = rPlay.CameraObject;
    camera = rPlay.Camera;
    camera->SetOrthographicSize(6.4f);
    cameraObject->GetTransform().SetPosition({0.0f, kViewBottom + 6.4f, 0.0f});
    husks = rPlay.AddHusks().Husks;
    rPlay.CheckWiring();
  }

  engine::Scene& Scene() { return engine.scenes.Active(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
  void RunFor(float fSeconds) { engine.RunFor(fSeconds); }

  /// Fills the grid from rows of the lab's tokens: ".." empty, cK / wK / mK the coloured
  /// kinds of colour K, t- g- v- e- k- p- stone, glass, evil, electric, spikes, poison, dK a drip.
  void Put(const std::vector<std::string>& rRows) {
    for (std::size_t r = 0; r < rRows.size(); ++r) {
      std::istringstream sIn(rRows[r]);
      std::string szToken;
      for (int c = 0; sIn >> szToken; ++c) {
        if (szToken == "..") continue;
        const Game::CBubbleKinds::SKind* rKind = Game::CBubbleKinds::FromLetter(szToken[0]);
        ASSERT_NE(rKind, nullptr) << szToken;
        const CBubble::TYPE type = rKind->type;
        const auto colour = szToken[1] == '-' ? CColour::NO_COLOUR : static_cast<CColour::COLOUR>(szToken[1] - '0');
        ASSERT_NE(grid->CreateBubbleInGrid(type, colour, {c, static_cast<int>(r)}), nullptr);
      }
    }
  }

  /// The grid's rows 0 to the lowest occupied one, in the same tokens.
  std::vector<std::string> Rows() const { return Game::GridRowTexts(*grid); }

  /// A shot of colour nColour lands in the empty cell (nColumn, nRow), in a frame of its own.
  void Land(int nColumn, int nRow, int nColour) {
    Frames(1);
    grid->LandBubble({nColumn, nRow}, static_cast<CColour::COLOUR>(nColour));
  }

  /// Active objects of that name, for counting effects.
  std::vector<engine::SceneObject*> Active(const std::string& szName) {
    std::vector<engine::SceneObject*> found;
    for (const auto& rObject : Scene().Objects()) {
      if (rObject->Name() == szName && rObject->ActiveInHierarchy()) found.push_back(rObject.get());
    }
    return found;
  }

  /// The texts of the active labels of that effect.
  std::vector<std::string> Labels(const std::string& szName) {
    std::vector<std::string> texts;
    for (engine::SceneObject* rObject : Active(szName))
      texts.push_back(rObject->GetComponent<engine::TextLabel>()->Text());
    return texts;
  }

  engine::Engine engine;
  engine::physics::World world;
  Recorder recorder;
  Game::CGameManager* manager = nullptr;
  CGrid* grid = nullptr;
  Game::CAnimateNumber* score = nullptr;
  Game::CGuage* guage = nullptr;
  engine::SceneObject* cameraObject = nullptr;
  engine::Camera* camera = nullptr;
  Game::CHusksLayout::SLayout husks;
};

}  // namespace rulestest
