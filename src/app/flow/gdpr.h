// The consent screen's controller.
#pragma once

#include "engine/core/component.h"

namespace engine {
class SceneObject;
class UiText;
}  // namespace engine

namespace App {

/// Asks players whose device language is a consent language, once, whether adverts may be
/// personalised. Everyone else, anyone who has answered, and every run without adverts goes
/// straight on to "Splash".
class CGDPR : public engine::Component {
 public:
  /// The label that shows the product name; `rScreen` is the consent panel, hidden when the
  /// screen is skipped so that it is never drawn.
  explicit CGDPR(engine::UiText* rTextAppName = nullptr, engine::SceneObject* rScreen = nullptr)
      : _textAppName(rTextAppName), m_rScreen(rScreen) {}

  engine::UiText* _textAppName = nullptr;

  /// Shows the product name, then loads "Splash" unless the question must be asked.
  void Awake() override;
  /// Stores "Yes" and goes on.
  void OnClickYes();
  /// Stores "No" and goes on.
  void OnClickNo();
  std::string TypeName() const override { return "CGDPR"; }

 private:
  void Answer(const char* szAnswer);
  void GoOn();
  engine::SceneObject* m_rScreen = nullptr;
};

}  // namespace App
