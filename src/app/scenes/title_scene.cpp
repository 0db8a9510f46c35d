// The title screen.
#include "app/flow/clicks.h"
#include "app/flow/title.h"
#include "app/scenes/shell_scenes.h"
#include "app/scenes/shell_ui.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace App {

// Builds the title picture and puts the screen's controller and its back button handler on one
// object, so both are active, and are destroyed, together with it.
void BuildTitleScene(engine::Scene& rScene) {
  BuildView(rScene, {0.56f, 0.83f, 1.0f, 1.0f});
  AddBackdrop(rScene, "title", "Background");
  engine::SceneObject* rController = rScene.CreateObject("Title");
  rController->AddComponent<Title::CTitle>();
  rController->AddComponent<CBackButtonClicked>();
}

}  // namespace App
