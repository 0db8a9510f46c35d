/*
 * Waits in a routine for the title's time, then asks for the play scene.
 */
#include "app/flow/title.h"

#include "app/flow/scene_names.h"

namespace Title {

void CTitle::Start() { StartRoutine(CoLoadGame()); }

engine::Routine CTitle::CoLoadGame() {
  co_await engine::Seconds(TITLE_SECONDS);
  App::LoadScene(App::SCENE_GAME);
}

}  // namespace Title
