/*
 * Scene changes go to the scene manager and quitting goes through App::QuitApplication.
 */
#include "app/flow/clicks.h"

#include "app/flow/scene_names.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/services/device.h"

void CBackButtonClicked::Update() {
  // Must precede GetInput: without an engine or its input there is no key to poll.
  if (!engine::Engine::Exists() || engine::Engine::Current().input == nullptr) return;
  if (!engine::GetInput().BackReleased()) return;
  if (SceneName.empty()) {
    App::QuitApplication();
  } else {
    engine::GetScenes().Load(SceneName);
  }
}

void CClickToScene::Clicked(const std::string& SceneName) {
  // Unlike the back key, an empty name here does not quit.
  if (SceneName.empty()) return;
  engine::GetScenes().Load(SceneName);
}

void CClickToQuitApplication::Clicked() { App::QuitApplication(); }

void CClickToWeb::OnPointerDown(const engine::PointerEvent& sEvent) {
  (void)sEvent;
  const std::string szUrl = DEVELOPER_URL;
  if (szUrl.empty()) return;
  if (engine::Device* rDevice = engine::GetDevice()) rDevice->OpenWebAddress(szUrl);
}
