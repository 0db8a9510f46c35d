// The lab's play scene: a grid with its template registry and a camera, built in code.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Camera;
class Scene;
class SceneObject;
}  // namespace engine

namespace Game {

class CGrid;
class CGameManager;
class CAnimateNumber;
class CGuage;
class CHusk;

/// The object of the lab scene that holds what the lab's commands reach. The rules and
/// effects that later commands drive (score display, gauge, husks and walls) hang their
/// references here too.
class CLabScene : public engine::Component {
 public:
  /// The name the scene is registered under.
  static constexpr const char* SCENE_NAME = "Lab";

  CGrid* Grid = nullptr;
  CGameManager* GameManager = nullptr;
  engine::Camera* Camera = nullptr;
  /// The score display the pops and caught gems add to.
  CAnimateNumber* Score = nullptr;
  /// The star gauge.
  CGuage* Guage = nullptr;
  /// The husks along the bottom of the camera's view, left to right.
  std::vector<CHusk*> Husks;
  /// The object the husks and walls hang from (a child of the camera's object).
  engine::SceneObject* HusksRoot = nullptr;

  /// Registers the scene's recipe with the current engine (once is enough).
  static void Register();
  /// Builds the scene: registry with its templates, the grid, the camera with the husks and
  /// walls, the score display and the gauge.
  static void Build(engine::Scene& rScene);
};

}  // namespace Game
