// Hexpop's program: the game, and the engine's own test scene (--scene EngineTest).
#include "app/script/game_run.h"
#include "engine/core/scene.h"
#include "engine/demo/test_scene.h"

int main(int argc, char** argv) {
  return App::RunGame(argc, argv,
                      [](engine::Scenes& rScenes) { rScenes.Register("EngineTest", engine::BuildTestScene); });
}
