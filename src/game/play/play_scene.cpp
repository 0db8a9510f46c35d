/*
 * Assembles the play scene on one component whose steps return it, so that calls chain. The steps
 * share the pointers stored there: the registry receives the piece templates, the grid is handed
 * to the launcher, husks and counters, and the husks hang from the camera's object. A step that
 * depends on another tests those pointers first and throws if one is null. Steps also record named
 * checks on the fields they expect to be filled, and CheckWiring runs these once building is done.
 */
#include "game/play/play_scene.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/ui.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/rope.h"
#include "game/launcher/shooter_number.h"
#include "game/launcher/sights.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/fx_templates.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/gem.h"
#include "game/pieces/husk.h"
#include "game/pieces/shooter.h"
#include "game/pieces/templates.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/view/background.h"
#include "game/view/game_camera.h"
#include "levels/bubble_kinds.h"

namespace Game {
namespace {

// A step taken before the one it needs is a broken recipe, found at once.
void Need(bool bBuilt, const char* szStep, const char* szNeeds) {
  // The message reads, for example, "play scene: AddHusks needs AddGrid first". It starts from a
  // std::string because two plain character pointers cannot be joined with +.
  if (!bBuilt) throw std::logic_error(std::string("play scene: ") + szStep + " needs " + szNeeds + " first");
}

}  // namespace

// Looks for the component itself, not the object's name. A later call therefore gets the same
// instance, with the pointers and promises the earlier steps left in it.
CPlayScene& CPlayScene::Of(engine::Scene& rScene) {
  for (const auto& rObject : rScene.Objects()) {
    if (auto* rPlay = rObject->GetComponent<CPlayScene>()) return *rPlay;
  }
  return *rScene.CreateObject("Play Scene")->AddComponent<CPlayScene>();
}

CPlayScene& CPlayScene::AddRegistry() {
  // Which pieces meet: shots meet grid bubbles only, gems meet gems, walls and husks.
  if (engine::physics::World* rWorld = engine::physics::TryGetPhysics()) CPhysicsLayers::SetUp(*rWorld);
  engine::Scene& rScene = Object().GetScene();
  Manager = rScene.CreateObject("GameManager")->AddComponent<CGameManager>();
  MakeBubbleTemplates(*Manager, rScene);
  for (const CBubbleKinds::SKind& sKind : CBubbleKinds::KINDS) {
    // The promise keeps the address of the slot, not its present value:
    // "CGameManager.bubbles[STONE]" watches bubbles[1] and reads it when checked. The manager must
    // still be alive then.
    Promise(std::string("CGameManager.bubbles[") + sKind.szName + "]",
            &Manager->bubbles[static_cast<std::size_t>(sKind.type)]);
  }
  return *this;
}

CPlayScene& CPlayScene::AddPieceTemplates(SPieces sPieces) {
  Need(Manager != nullptr, "AddPieceTemplates", "AddRegistry");
  engine::Scene& rScene = Object().GetScene();
  // Templates are promised only when asked for, so a scene without gems is not reported for
  // lacking the gem template.
  if (sPieces.bEffects) {
    MakeFxTemplates(*Manager, rScene);
    Promise("CGameManager.fxPlasma", &Manager->fxPlasma);
    Promise("CGameManager.fxPop", &Manager->fxPop);
    Promise("CGameManager.fxSmokePuffs", &Manager->fxSmokePuffs);
    Promise("CGameManager.fxMiscHitA", &Manager->fxMiscHitA);
    Promise("CGameManager.fxSparks", &Manager->fxSparks);
    Promise("CGameManager.fxFlash", &Manager->fxFlash);
    Promise("CGameManager.fxFairyDust", &Manager->fxFairyDust);
    Promise("CGameManager.fxHitFlower", &Manager->fxHitFlower);
    Promise("CGameManager.fxFirework", &Manager->fxFirework);
    Promise("CGameManager.fxBubbleScore", &Manager->fxBubbleScore);
    Promise("CGameManager.fxBubbleLevel", &Manager->fxBubbleLevel);
  }
  if (sPieces.bShooter) {
    MakeShooterTemplate(*Manager, rScene);
    Promise("CGameManager.shooterColour", &Manager->shooterColour);
  }
  if (sPieces.bGem) {
    MakeGemTemplate(*Manager, rScene);
    Promise("CGameManager.gem", &Manager->gem);
  }
  // AddLauncher refuses to run until this template exists, so a recipe with the launcher has to
  // set bKnot.
  if (sPieces.bKnot) {
    MakeKnotTemplate(*Manager, rScene);
    Promise("CGameManager.knot", &Manager->knot);
  }
  return *this;
}

CPlayScene& CPlayScene::AddGrid(bool bLevelLoop) {
  Grid = Object().GetScene().CreateObject("Grid")->AddComponent<CGrid>();
  // The disabled grid still exists, so later steps can point at it and pass their own test for a
  // grid.
  if (!bLevelLoop) Grid->SetEnabled(false);
  return *this;
}

CPlayScene& CPlayScene::AddLauncher() {
  Need(Grid != nullptr, "AddLauncher", "AddGrid");
  // Manager is tested before its knot is read; the other order would dereference null before Need
  // could report the missing step.
  Need(Manager != nullptr && Manager->knot != nullptr, "AddLauncher", "the knot template");
  Launcher = BuildLauncher(Object().GetScene(), *Grid);
  // Replaces a camera stored by an earlier AddCamera, so husks built after this hang from the
  // launcher's camera. Camera copies the field as it stands now, whereas the CGameCamera.camera
  // promise below reads the field itself at check time.
  CameraObject = &Launcher.rGameCamera->Object();
  Camera = Launcher.rGameCamera->camera;
  CGrid* rGrid = Grid;
  Promise("CGrid.GameCamera", &rGrid->GameCamera);
  Promise("CGrid.Crossbow", &rGrid->Crossbow);
  Promise("CGrid.Squirrel", &rGrid->Squirrel);
  Promise("CGrid.ShooterNumber", &rGrid->ShooterNumber);
  CCrossbow* rCrossbow = Launcher.rCrossbow;
  Promise("CCrossbow.Grid", &rCrossbow->Grid);
  Promise("CCrossbow.GameCamera", &rCrossbow->GameCamera);
  Promise("CCrossbow.LeftArm", &rCrossbow->LeftArm);
  Promise("CCrossbow.RightArm", &rCrossbow->RightArm);
  Promise("CCrossbow.Guide", &rCrossbow->Guide);
  Promise("CCrossbow.Sights", &rCrossbow->Sights);
  Promise("CCrossbow.Rope", &rCrossbow->Rope);
  // The address is taken through Sights at this moment, so BuildLauncher must already have set it;
  // the CCrossbow.Sights promise is only evaluated later.
  Promise("CSights.Grid", &rCrossbow->Sights->Grid);
  CSquirrel* rSquirrel = Launcher.rSquirrel;
  Promise("CSquirrel.animationController", &rSquirrel->animationController);
  Promise("CSquirrel.Crossbow", &rSquirrel->Crossbow);
  Promise("CSquirrel.Grid", &rSquirrel->Grid);
  Promise("CSquirrel.Grasp", &rSquirrel->Grasp);
  CShooterNumber* rNumber = Launcher.rShooterNumber;
  Promise("CShooterNumber.Crossbow", &rNumber->Crossbow);
  Promise("CShooterNumber.Grid", &rNumber->Grid);
  Promise("CShooterNumber.label", &rNumber->label);
  Promise("CBackground.SpriteComponent", &Launcher.rBackground->SpriteComponent);
  Promise("CGameCamera.camera", &Launcher.rGameCamera->camera);
  return *this;
}

CPlayScene& CPlayScene::AddCamera() {
  CameraObject = Object().GetScene().CreateObject("Camera");
  Camera = CameraObject->AddComponent<engine::Camera>();
  return *this;
}

CPlayScene& CPlayScene::AddHusks() {
  Need(Grid != nullptr, "AddHusks", "AddGrid");
  Need(CameraObject != nullptr, "AddHusks", "a camera");
  Husks = CHusksLayout::Build(Object().GetScene(), CameraObject, Grid);
  // All husks are promised under one name, so two unwired husks give two identical lines in the
  // report.
  for (CHusk* rHusk : Husks.rHusks) Promise("CHusk.Grid", &rHusk->Grid);
  return *this;
}

CPlayScene& CPlayScene::AddCounters() {
  Need(Grid != nullptr, "AddCounters", "AddGrid");
  engine::Scene& rScene = Object().GetScene();
  engine::SceneObject* rScoreObject = rScene.CreateObject("Score");
  auto* rScore = rScoreObject->AddComponent<CAnimateNumber>();
  rScore->text = rScoreObject->AddComponent<engine::UiText>();
  Grid->Score = rScore;

  engine::SceneObject* rGuageObject = rScene.CreateObject("Guage");
  auto* rGuage = rGuageObject->AddComponent<CGuage>();
  rGuage->Level = &rScene.CreateObject("Level", rGuageObject)->GetTransform();
  Grid->Guage = rGuage;

  Promise("CGrid.Score", &Grid->Score);
  Promise("CAnimateNumber.text", &rScore->text);
  Promise("CGrid.Guage", &Grid->Guage);
  Promise("CGuage.Level", &rGuage->Level);
  return *this;
}

void CPlayScene::Promise(std::string szName, std::function<bool()> fnWired) {
  // The function is stored here and not called. Whatever it captures must outlive the last call to
  // Unwired or CheckWiring.
  m_rPromises.push_back({std::move(szName), std::move(fnWired)});
}

// Evaluates the promises afresh on each call, so a field filled after its step counts as wired,
// and one set back to null counts as missing.
std::vector<std::string> CPlayScene::Unwired() const {
  std::vector<std::string> rMissing;
  for (const SPromise& sPromise : m_rPromises) {
    if (!sPromise.fnWired()) rMissing.push_back(sPromise.szName);
  }
  return rMissing;
}

void CPlayScene::CheckWiring() const {
  std::string szLines;
  // Goes through the whole list before throwing, so a single run shows all the missing references.
  // The line break goes before each line but the first, leaving none at the end.
  for (const std::string& szName : Unwired()) {
    const std::string szLine = szName + " is not wired";
    engine::Log(engine::LogLevel::Error, szLine);
    if (!szLines.empty()) szLines += '\n';
    szLines += szLine;
  }
  if (!szLines.empty()) throw std::logic_error(szLines);
}

}  // namespace Game
