#include "app/flow/gdpr.h"

#include <string>

#include "app/adverts/adverts.h"
#include "app/flow/consent.h"
#include "app/flow/scene_names.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/ui.h"
#include "engine/services/device.h"

namespace App {

void CGDPR::Awake() {
  if (_textAppName != nullptr) _textAppName->SetText(engine::Device::ProductName());
  const engine::Device* rDevice = engine::GetDevice();
  const std::string szLanguage = rDevice != nullptr ? rDevice->Language() : std::string("en");
  // The question is about an advertising partner: a run without adverts has none to ask about.
  if (!CAdverts::Served() || !IsConsentLanguage(szLanguage)) {
    GoOn();
    return;
  }
  if (IsConsentAnswer(engine::GetSettings().GetString(GDPR_KEY, ""))) GoOn();
}

void CGDPR::OnClickYes() { Answer(GDPR_YES); }

void CGDPR::OnClickNo() { Answer(GDPR_NO); }

void CGDPR::Answer(const char* szAnswer) {
  engine::Settings& rSettings = engine::GetSettings();
  rSettings.SetString(GDPR_KEY, szAnswer);
  rSettings.Save();
  LoadScene(SCENE_SPLASH);
}

void CGDPR::GoOn() {
  // The screen still lives for the frame in which the next scene is built: nothing of it is
  // drawn, not its panel nor its backdrop, so the first picture a player sees is the next
  // scene's.
  if (m_rScreen != nullptr) m_rScreen->SetActive(false);
  for (const auto& rObject : Object().GetScene().Objects()) {
    if (rObject.get() != &Object() && rObject->Parent() == nullptr) rObject->SetActive(false);
  }
  LoadScene(SCENE_SPLASH);
}

}  // namespace App
