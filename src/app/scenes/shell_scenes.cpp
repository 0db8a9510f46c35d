/*
 * Ties the name of each shell scene to the function that builds it, so scenes can be loaded by
 * name; the editor registers itself.
 */
#include "app/scenes/shell_scenes.h"

#include "app/flow/scene_names.h"
#include "app/scenes/editor_scene.h"
#include "engine/core/scene.h"

namespace App {

void RegisterShellScenes(engine::Scenes& rScenes) {
  rScenes.Register(SCENE_GDPR, BuildGdprScene);
  rScenes.Register(SCENE_SPLASH, BuildSplashScene);
  rScenes.Register(SCENE_STARTUP, BuildStartupScene);
  rScenes.Register(SCENE_TITLE, BuildTitleScene);
  rScenes.Register(SCENE_MAP, BuildMapScene);
  CEditorScene::Register(rScenes);
}

}  // namespace App
