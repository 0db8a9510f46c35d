// Builds the launcher part of the play scene: the camera, the background, the field's side
// edges, the crossbow with its bow, rope and sights, the squirrel and the shots-left display.
#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace Game {

class CGrid;
class CGameCamera;
class CCrossbow;
class CSquirrel;
class CShooterNumber;
class CBackground;

/// The main components of what BuildLauncher made.
struct SLauncher {
  CGameCamera* rGameCamera = nullptr;
  CCrossbow* rCrossbow = nullptr;
  CSquirrel* rSquirrel = nullptr;
  CShooterNumber* rShooterNumber = nullptr;
  CBackground* rBackground = nullptr;
  /// The view's bottom edge: a child of the camera, so whatever hangs from it scrolls with the view.
  engine::SceneObject* rViewBottom = nullptr;
  /// The drawn side edges of the play field, left and right (children of the view's bottom).
  engine::SceneObject* rFieldEdges[2] = {nullptr, nullptr};
};

/// Builds the launcher into the scene and wires it to rGrid, including the grid's GameCamera,
/// Crossbow, Squirrel and ShooterNumber references. The registry's knot template must exist
/// already: the rope takes its knots from it as it is built. CPlayScene::AddLauncher calls it
/// and promises every reference it wires.
SLauncher BuildLauncher(engine::Scene& rScene, CGrid& rGrid);

}  // namespace Game
