#include "app/flow/title.h"

#include "app/flow/scene_names.h"
#include "engine/engine.h"
#include "engine/input/input.h"

namespace Title {

void CTitle::Start() { StartRoutine(CoLoadGame()); }

engine::Routine CTitle::CoLoadGame() {
  co_await engine::Seconds(TITLE_SECONDS);
  LoadGame();
}

void CTitle::Update() {
  if (!engine::Engine::Exists() || engine::Engine::Current().input == nullptr) return;
  if (engine::GetInput().PointerPressedThisFrame()) LoadGame();
}

void CTitle::LoadGame() {
  // Once only: the wait's end and a tap may meet in one frame.
  if (m_bLoading) return;
  m_bLoading = true;
  App::LoadScene(App::SCENE_GAME);
}

}  // namespace Title
