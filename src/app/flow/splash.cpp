/*
 * Sets the frame rate if there is a device, and loads start-up either way.
 */
#include "app/flow/splash.h"

#include "app/flow/scene_names.h"
#include "engine/services/device.h"

void CSplash::Start() {
  if (engine::Device* rDevice = engine::GetDevice()) rDevice->SetTargetFrameRate(60);
  App::LoadScene(App::SCENE_STARTUP);
}
