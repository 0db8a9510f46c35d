#include "lab_scene.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/physics/world.h"
#include "engine/render/camera.h"
#include "engine/render/ui.h"
#include "game/pieces/fx_templates.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/gem.h"
#include "game/pieces/husks_layout.h"
#include "game/pieces/templates.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/view/game_camera.h"

namespace Game {

void CLabScene::Register() { engine::GetScenes().Register(SCENE_NAME, &CLabScene::Build); }

void CLabScene::Build(engine::Scene& rScene) {
  engine::SceneObject* rManagerObject = rScene.CreateObject("GameManager");
  auto* rManager = rManagerObject->AddComponent<CGameManager>();
  MakeBubbleTemplates(*rManager, rScene);
  MakeGemTemplate(*rManager, rScene);
  MakeFxTemplates(*rManager, rScene);
  // Gems meet walls, husks and each other only, as in play.
  if (engine::physics::World* rWorld = engine::physics::TryGetPhysics()) CPhysicsLayers::SetUp(*rWorld);

  engine::SceneObject* rGridObject = rScene.CreateObject("Grid");
  auto* rGrid = rGridObject->AddComponent<CGrid>();
  // The lab drives the grid's operations itself: the level loop that starts with the play
  // scene must not run here.
  rGrid->SetEnabled(false);

  engine::SceneObject* rCameraObject = rScene.CreateObject("Camera");
  auto* rCamera = rCameraObject->AddComponent<engine::Camera>();
  rCamera->SetBackgroundColor({0.11f, 0.16f, 0.30f, 1.0f});
  // The play camera: the loader waits for it to scroll down after every row, as in play.
  rGrid->GameCamera = rCameraObject->AddComponent<CGameCamera>();
  // What the scene start of play sets: the highest camera target after a shot.
  rGrid->m_fLowestBubblePositionAbsolute = CGameCamera::AspectRatio() * 8.0f * 0.5f - 10.5f;
  // The husks and walls hang from the camera and move with it.
  const CHusksLayout::SLayout sHusks = CHusksLayout::Build(rScene, rCameraObject, rGrid);

  engine::SceneObject* rScoreObject = rScene.CreateObject("Score");
  auto* rScore = rScoreObject->AddComponent<CAnimateNumber>();
  rScore->text = rScoreObject->AddComponent<engine::UiText>();
  rScore->SetNumber(0);
  rGrid->Score = rScore;

  engine::SceneObject* rGuageObject = rScene.CreateObject("Guage");
  auto* rGuage = rGuageObject->AddComponent<CGuage>();
  rGuage->Level = &rScene.CreateObject("Level", rGuageObject)->GetTransform();
  rGrid->Guage = rGuage;

  engine::SceneObject* rLabObject = rScene.CreateObject("Lab");
  auto* rLab = rLabObject->AddComponent<CLabScene>();
  rLab->Grid = rGrid;
  rLab->GameManager = rManager;
  rLab->Camera = rCamera;
  rLab->Score = rScore;
  rLab->Guage = rGuage;
  rLab->Husks = sHusks.rHusks;
  rLab->HusksRoot = sHusks.rRoot;
}

}  // namespace Game
