/*
 * Ends the run through the device or, without one, the engine, and keeps a failure reason that can
 * be read afterwards.
 */
#include "app/flow/scene_names.h"

#include "engine/engine.h"
#include "engine/services/device.h"

namespace App {

void QuitApplication() {
  if (engine::Device* rDevice = engine::GetDevice()) {
    rDevice->Quit();
  } else if (engine::Engine::Exists()) {
    engine::Engine::Current().Quit();
  }
}

namespace {
std::string& Failure() {
  static std::string szFailure;
  return szFailure;
}
}  // namespace

void FailApplication(const std::string& szReason) {
  // The first non-empty reason is kept until cleared; later calls still quit but do not overwrite
  // it.
  if (Failure().empty()) Failure() = szReason;
  QuitApplication();
}

const std::string& ApplicationFailure() { return Failure(); }

void ClearApplicationFailure() { Failure().clear(); }

bool LoadScene(const char* szName) {
  if (!engine::Engine::Exists() || szName == nullptr) return false;
  return engine::GetScenes().Load(szName);
}

}  // namespace App
