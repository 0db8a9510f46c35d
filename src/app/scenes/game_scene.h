// The play scene "Game": one level with its grid, pieces, launcher, HUD and messages.
#pragma once

#include <vector>

#include "engine/core/scene.h"

namespace App {

/// Builds the play scene. Its recipe has several steps (templates, play field, HUD, messages
/// and dialogs, wiring), so that its asynchronous load reports honest progress.
///
/// Every button's object is named after its operation ("Pause", "Volume", "Replay", "Next",
/// "Previous", "TryAgain", "QuitLevel"), every dialog's object after its class ("MessageWon",
/// "MessageLost").
class CGameScene {
 public:
  /// The name the scene is registered and loaded under.
  static constexpr const char* SCENE_NAME = "Game";
  /// Sorting layers of the play scene, bottom first; the launcher draws on "Foreground".
  static const std::vector<std::string>& SortingLayers();

  /// The build steps, in order.
  static std::vector<engine::SceneStep> Recipe();
  /// Registers the recipe with rScenes under SCENE_NAME.
  static void Register(engine::Scenes& rScenes);
};

}  // namespace App
