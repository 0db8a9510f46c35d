// The play scene, assembled in steps. Each step builds one part, wires it to what the earlier
// steps built and names every reference it promises; CheckWiring then finds a reference left
// unwired once, after building, instead of it being skipped silently wherever it is used.
// The game takes every step (its HUD, messages and dialogs come from the app, which knows
// their art and layout, and add their promises here); the lab, the tests and the benchmarks
// take only the steps they need.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/launcher/launcher_scene.h"
#include "game/pieces/husks_layout.h"

namespace engine {
class Camera;
class Canvas;
class Scene;
class SceneObject;
}  // namespace engine

namespace Game {

class CAnimateNumber;
class CGameManager;
class CGrid;
class CGuage;

/// What the steps built (null or empty: that step was not taken), and the references they
/// promise. Lives on the scene's "Play Scene" object, so that a recipe's steps, run in
/// separate frames, find what the earlier ones made.
class CPlayScene : public engine::Component {
 public:
  CGameManager* Manager = nullptr;
  CGrid* Grid = nullptr;
  SLauncher Launcher;
  /// The camera of the scene: the launcher's, or the plain one of AddCamera.
  engine::Camera* Camera = nullptr;
  /// What the husks hang from: the camera's object.
  engine::SceneObject* CameraObject = nullptr;
  CHusksLayout::SLayout Husks;
  /// The canvases of the HUD and of the messages and dialogs, made by the app's steps.
  engine::Canvas* HudCanvas = nullptr;
  engine::Canvas* MessageCanvas = nullptr;

  /// The scene's assembly, made on a "Play Scene" object the first time it is asked for.
  static CPlayScene& Of(engine::Scene& rScene);

  // --- Steps, in the order the game takes them ------------------------------------------
  /// The physics layers of the pieces (when the engine has physics) and the template
  /// registry with the eight bubble templates.
  CPlayScene& AddRegistry();
  /// Which templates of the other pieces AddPieceTemplates makes.
  struct SPieces {
    bool bEffects = false;
    bool bShooter = false;
    bool bGem = false;
    bool bKnot = false;
  };
  /// The templates asked for, in the order effects, shooter, gem, knot. Needs the registry.
  CPlayScene& AddPieceTemplates(SPieces sPieces);
  /// The grid ("Grid"). Without its level loop, its scene start never runs: the caller
  /// drives the grid's operations itself.
  CPlayScene& AddGrid(bool bLevelLoop);
  /// The launcher with the play camera, background and field edges (BuildLauncher), wired
  /// to the grid. Needs the grid and the knot template.
  CPlayScene& AddLauncher();
  /// A plain camera ("Camera") for a scene without the launcher.
  CPlayScene& AddCamera();
  /// The husks, posts and walls under the camera's view, for the grid. Needs the grid and a
  /// camera (the launcher's or AddCamera's).
  CPlayScene& AddHusks();
  /// A score display ("Score") and a star gauge ("Guage") without art, for a scene without
  /// the HUD. Needs the grid.
  CPlayScene& AddCounters();

  // --- The check --------------------------------------------------------------------------
  /// Adds a reference the check requires, named "CClass.Field".
  template <class T>
  void Promise(std::string szName, T* const* rField) {
    m_rPromises.push_back({std::move(szName), [rField] { return *rField != nullptr; }});
  }
  /// Adds a reference the check requires, read by fnWired.
  void Promise(std::string szName, std::function<bool()> fnWired);
  /// The promised references now null, in the order promised.
  std::vector<std::string> Unwired() const;
  /// Logs each unwired reference ("CGrid.Crossbow is not wired") and throws std::logic_error
  /// with those lines: a scene built without one is a broken recipe.
  void CheckWiring() const;

  std::string TypeName() const override { return "CPlayScene"; }

 private:
  struct SPromise {
    std::string szName;
    std::function<bool()> fnWired;
  };
  std::vector<SPromise> m_rPromises;
};

}  // namespace Game
