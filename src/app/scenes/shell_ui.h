// Building blocks of the interface of every scene (the shell's, the map and the play scene's
// HUD, messages and dialogs): a camera and canvas fitted to the play field, and interface
// images, texts and buttons made in one line each. A scene sets the sorting layer of a built
// tree at once with SetSortingLayerTree.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/services/device.h"

namespace engine {
class Camera;
class Canvas;
class Scene;
class SceneObject;
class SpriteRenderer;
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace App {

/// The colours of the shell's lettering.
inline constexpr engine::Color TEXT_DARK{0.24f, 0.14f, 0.40f, 1.0f};
inline constexpr engine::Color TEXT_LIGHT{1.0f, 1.0f, 1.0f, 1.0f};
/// The dark edge of lettering drawn straight over the sky or art (the art's ink).
inline constexpr engine::Color TEXT_INK{0.17f, 0.11f, 0.24f, 1.0f};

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

/// An object on the canvas at a local position (canvas units).
engine::SceneObject* AddUiObject(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                                 engine::Vec2 sAt);
/// A picture of Sprites/sprites/ at its own size; presses pass through it unless bRaycast.
engine::UiImage* AddImage(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                          const std::string& szSprite, engine::Vec2 sAt, bool bRaycast = false);
/// A text of fFontSize canvas units on a sSize rectangle.
engine::UiText* AddText(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                        const std::string& szText, float fFontSize, engine::Vec2 sSize, engine::Vec2 sAt,
                        engine::Color sColor = TEXT_DARK);
/// A text with a dark edge, readable over any picture: four dark copies a few units off to each
/// corner, under the text itself (the last child, which the function returns). The copies are
/// children of an object named szName, so tweens on it reach them all.
engine::UiText* AddOutlinedText(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                                const std::string& szText, float fFontSize, engine::Vec2 sSize, engine::Vec2 sAt,
                                engine::Color sColor, float fEdge);
/// A button: a picture of Sprites/sprites/ that calls onClick when clicked. Its object's name
/// is what scripts tap.
engine::UiButton* AddButton(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                            const std::string& szSprite, engine::Vec2 sAt, std::function<void()> onClick);
/// Moves every drawable of the object and its descendants to a sorting layer.
void SetSortingLayerTree(engine::SceneObject& rRoot, const std::string& szLayer);
/// Keeps a dialog's veil over the whole screen of every shape, wherever the dialog has slid to,
/// and shows it while the dialog is open (while it is active, for a dialog that does not say).
class CScreenVeil : public engine::Component {
 public:
  void Start() override { LateUpdate(); }
  void LateUpdate() override;
  std::string TypeName() const override { return "CScreenVeil"; }
};

/// A dark veil over the whole screen, child of a dialog: it dims what lies behind the dialog
/// and keeps presses from reaching it.
engine::UiImage* AddVeil(engine::Scene& rScene, engine::SceneObject* rDialog);

}  // namespace App
