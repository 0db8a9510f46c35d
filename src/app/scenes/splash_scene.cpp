// The splash screen.
#include "app/flow/splash.h"
#include "app/scenes/shell_scenes.h"
#include "app/scenes/shell_ui.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace App {

// Uses the same view colour and backdrop picture as the start-up scene, so the two look alike when
// they follow each other.
void BuildSplashScene(engine::Scene& rScene) {
  BuildView(rScene, {1.0f, 0.78f, 0.25f, 1.0f});
  AddBackdrop(rScene, "splash", "Background");
  rScene.CreateObject("Splash")->AddComponent<CSplash>();
}

}  // namespace App
