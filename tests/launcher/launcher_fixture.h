// A small headless play scene: the registry with its templates, a grid and the launcher.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/platform.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/animator.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/launcher_scene.h"
#include "game/launcher/rope.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/effects.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/shooter.h"
#include "game/pieces/templates.h"
#include "game/play/grid_play.h"
#include "game/play/play_scene.h"
#include "game/view/game_camera.h"

namespace launcher_test {

using namespace Game;

/// Builds the platform for a screen size; the scene is built by BuildPlayScene.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override { MakePlatform({540, 960}); }
  void TearDown() override { platform.reset(); }

  void MakePlatform(engine::PixelSize sScreen) {
    platform.reset();
    engine::backend::Options sOptions;
    sOptions.headless = true;
    sOptions.screen = sScreen;
    std::string szError;
    platform = engine::backend::Platform::Create(sOptions, szError);
    ASSERT_TRUE(platform) << szError;
    engine::SortingLayers::Define(engine::SortingLayers::DefaultNames());
    CPhysicsLayers::SetUp(platform->GetPhysics());
  }

  engine::Scene& Scene() { return platform->GetEngine().scenes.Active(); }
  engine::Input& Input() { return platform->GetInput(); }

  /// The registry with every bubble, shooter and knot template, a grid whose own scene start
  /// is kept out of the way (its routines still run), and the launcher wired to it.
  void BuildPlayScene() {
    Game::CPlayScene& rPlay = Game::CPlayScene::Of(Scene());
    manager = rPlay.AddRegistry().AddPieceTemplates({.bShooter = true, .bKnot = true}).Manager;
    // The tests drive the level themselves instead of the level introduction.
    grid = rPlay.AddGrid(false).Grid;
    grid->m_fLowestBubblePositionAbsolute = CGameCamera::AspectRatio() * 4.0f - 10.5f;
    launcher = rPlay.AddLauncher().Launcher;
    rPlay.CheckWiring();
    Frames(1);
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) platform->RunFrame();
  }
  void Seconds(float fSeconds) { Frames(static_cast<int>(fSeconds * 60.0f + 0.5f)); }

  /// Puts a coloured bubble into a cell.
  CBubble* Bubble(std::int32_t nColumn, std::int32_t nRow, CColour::COLOUR colour = CColour::RED) {
    return grid->CreateBubbleInGrid(CBubble::COLOURED, colour, {nColumn, nRow});
  }

  /// The counters of a level in play with nTotal shooters, of which the squirrel has handed
  /// out nTotal - nCounter.
  void Counters(std::int32_t nTotal, std::int32_t nCounter) {
    grid->SetShooterTotal(nTotal);
    grid->SetShooterCounter(nCounter);
  }

  /// A shooter of that colour loaded into the crossbow directly.
  CShooter* Load(CColour::COLOUR colour) {
    CShooter* rShooter = CShooter::SpawnShooterColoured(nullptr, {0.0f, 0.0f, 0.0f}, colour);
    rShooter->Grid = grid;
    launcher.rCrossbow->SetShooter(rShooter);
    return rShooter;
  }

  engine::Vec2 Pivot() const { return launcher.rCrossbow->GetTransform().Position().XY(); }

  /// Press on the crossbow, drag to pivot + sPull over a few frames, release there.
  void Pull(engine::Vec2 sPull) {
    const engine::Vec2 sPivot = Pivot();
    Input().ScriptPressWorld(sPivot + engine::Vec2{0.0f, -0.2f});
    Frames(1);
    Input().ScriptDragWorld(sPivot + sPull * 0.5f);
    Frames(1);
    Input().ScriptDragWorld(sPivot + sPull);
    Frames(1);
    Input().ScriptReleaseWorld(sPivot + sPull);
    Frames(1);
  }

  std::unique_ptr<engine::backend::Platform> platform;
  CGameManager* manager = nullptr;
  CGrid* grid = nullptr;
  SLauncher launcher;
};

}  // namespace launcher_test
