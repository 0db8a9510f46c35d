// The view of every scene of the shell: a camera and canvas fitted to the play field, and a
// backdrop behind it all.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/services/device.h"
#include "game/play/ui_build.h"

namespace engine {
class Camera;
class Canvas;
class Scene;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace App {

/// Keeps the 8 x 12.8 play field in view whatever the screen's shape: the camera shows at
/// least that much, and its canvas (800 x 1280 reference) matches width on narrow screens and
/// height on wide ones, so one canvas unit is always 0.01 world units. Refits when the screen
/// changes size.
class CFitView : public engine::Component {
 public:
  CFitView(engine::Camera* rCamera, engine::Canvas* rCanvas) : m_rCamera(rCamera), m_rCanvas(rCanvas) {}

  /// Fits at once, so that what the scene builds next sees the fitted view.
  void Awake() override;
  /// Refits after a change of screen size.
  void Update() override;
  /// Fits to a screen of this size.
  void Fit(engine::PixelSize sScreen);
  std::string TypeName() const override { return "CFitView"; }

 private:
  engine::Camera* m_rCamera;
  engine::Canvas* m_rCanvas;
  engine::PixelSize m_sFitted{};
};

/// What BuildView makes.
struct SView {
  engine::Camera* rCamera = nullptr;
  engine::Canvas* rCanvas = nullptr;
  engine::SceneObject* rCanvasObject = nullptr;
};

/// A camera ("Main Camera") clearing to sBackground, and a canvas ("Canvas") on it.
SView BuildView(engine::Scene& rScene, engine::Color sBackground);

/// A full-screen picture of Backgrounds/ (1000 x 2400 px, drawn to cover every screen shape)
/// behind everything, centred on the view.
engine::SpriteRenderer* AddBackdrop(engine::Scene& rScene, const std::string& szPicture, const std::string& szName);

// The interface's building blocks and the dialogs' frame live in game/play/ui_build.h, where
// the play scene's own dialogs build with them; the shell's scenes use them as their own.
using Game::AddButton;
using Game::AddImage;
using Game::AddOutlinedText;
using Game::AddRibbon;
using Game::AddText;
using Game::AddUiObject;
using Game::AddVeil;
using Game::DIALOG_HIDDEN_LEFT;
using Game::DIALOG_HIDDEN_RIGHT;
using Game::DIALOG_LAYER;
using Game::FocusFirst;
using Game::MakeDialog;
using Game::SetSortingLayerTree;
using Game::TEXT_DARK;
using Game::TEXT_INK;
using Game::TEXT_LIGHT;

}  // namespace App
