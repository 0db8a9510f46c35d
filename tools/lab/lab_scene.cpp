#include "lab_scene.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/play/play_scene.h"
#include "game/view/game_camera.h"

namespace Game {

void CLabScene::Register() { engine::GetScenes().Register(SCENE_NAME, &CLabScene::Build); }

void CLabScene::Build(engine::Scene& rScene) {
  CPlayScene& rPlay = CPlayScene::Of(rScene);
  // The registry with the bubble, effect and gem templates; the pieces meet as in play.
  rPlay.AddRegistry().AddPieceTemplates({.bEffects = true, .bGem = true});
  // The lab drives the grid's operations itself: the level loop that starts with the play
  // scene must not run here.
  rPlay.AddGrid(false).AddCamera();
  CGrid* rGrid = rPlay.Grid;
  rPlay.Camera->SetBackgroundColor({0.11f, 0.16f, 0.30f, 1.0f});
  // The play camera: the loader waits for it to scroll down after every row, as in play.
  rGrid->GameCamera = rPlay.CameraObject->AddComponent<CGameCamera>();
  rPlay.Promise("CGrid.GameCamera", &rGrid->GameCamera);
  // What the scene start of play sets: the highest camera target after a shot.
  rGrid->m_fLowestBubblePositionAbsolute = CGameCamera::AspectRatio() * 8.0f * 0.5f - 10.5f;
  // The husks and walls hang from the camera and move with it.
  rPlay.AddHusks().AddCounters();
  rGrid->Score->SetNumber(0);

  engine::SceneObject* rLabObject = rScene.CreateObject("Lab");
  auto* rLab = rLabObject->AddComponent<CLabScene>();
  rLab->Grid = rGrid;
  rLab->GameManager = rPlay.Manager;
  rLab->Camera = rPlay.Camera;
  rLab->Score = rGrid->Score;
  rLab->Guage = rGrid->Guage;
  rLab->Husks = rPlay.Husks.rHusks;
  rLab->HusksRoot = rPlay.Husks.rRoot;
  rPlay.CheckWiring();
}

}  // namespace Game
