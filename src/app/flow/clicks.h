// Small reusable reactions: the back key, and buttons that load a scene, quit or open a page.
#pragma once

#include <string>

#include "engine/core/component.h"

/// On the back key's release: loads SceneName, or quits the application when it is empty.
class CBackButtonClicked : public engine::Component {
 public:
  explicit CBackButtonClicked(std::string szSceneName = {}) : SceneName(std::move(szSceneName)) {}

  std::string SceneName;

  /// Polls the back key.
  void Update() override;
  std::string TypeName() const override { return "CBackButtonClicked"; }
};

/// Bound to a button: loads a scene.
class CClickToScene : public engine::Component {
 public:
  /// Loads SceneName; an empty name does nothing.
  void Clicked(const std::string& SceneName);
  std::string TypeName() const override { return "CClickToScene"; }
};

/// Bound to a button: quits the application.
class CClickToQuitApplication : public engine::Component {
 public:
  /// Quits.
  void Clicked();
  std::string TypeName() const override { return "CClickToQuitApplication"; }
};

/// Opens the developer's page of the store in the browser when its object is pressed. The
/// address is a setting of the build (HEXPOP_DEVELOPER_URL); with none set it does nothing.
class CClickToWeb : public engine::Component {
 public:
  static constexpr const char* DEVELOPER_URL = HEXPOP_DEVELOPER_URL;

  /// Opens the page.
  void OnPointerDown(const engine::PointerEvent& sEvent) override;
  std::string TypeName() const override { return "CClickToWeb"; }
};
