// The start-up scene: the splash picture stays while the run's persistent objects are made.
#include "app/flow/scene_names.h"
#include "app/flow/startup.h"
#include "app/scenes/persistent.h"
#include "app/scenes/shell_scenes.h"
#include "app/scenes/shell_ui.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace App {

void BuildStartupScene(engine::Scene& rScene) {
  BuildView(rScene, {1.0f, 0.78f, 0.25f, 1.0f});
  AddBackdrop(rScene, "splash", "Background");
  // Seeded first: the managers made next may draw from the random source.
  rScene.CreateObject("Startup")->AddComponent<CStartup>();
  std::string szError;
  if (!CreatePersistentObjects(rScene, szError)) FailApplication(szError);
}

}  // namespace App
