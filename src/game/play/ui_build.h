// Building blocks of the interface of every scene (the shell's, the map and the play scene's
// HUD, messages and dialogs): interface images, texts and buttons made in one line each, and
// the frame every dialog starts from. A scene sets the sorting layer of a built tree at once
// with SetSortingLayerTree.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {
class Scene;
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace engine

namespace Game {

/// The colours of the interface's lettering.
inline constexpr engine::Color TEXT_DARK{0.24f, 0.14f, 0.40f, 1.0f};
inline constexpr engine::Color TEXT_LIGHT{1.0f, 1.0f, 1.0f, 1.0f};
/// The dark edge of lettering drawn straight over the sky or art (the art's ink).
inline constexpr engine::Color TEXT_INK{0.17f, 0.11f, 0.24f, 1.0f};

/// A picture of Sprites/sprites/.
engine::Sprite UiSprite(const std::string& szSprite);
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

// --- Dialogs ---------------------------------------------------------------------------------
//
// Every dialog is made inactive from the start, resting off screen, on an object named after
// its class without the C; every button is named after its operation without On, Button, Click
// and Clicked. Each carries a CDialogBack that gives the back key to its close or cancel button
// while it is open. The result dialogs of a level rest off the left edge (they slide in and the
// scene ends); the others off the right edge, where they slide back to. Each dialog's class
// builds its own look (a static Build beside its behaviour).

/// The sorting layer every dialog draws on, over the other messages of its canvas.
inline constexpr const char* DIALOG_LAYER = "Messages";

/// Where a hidden dialog rests, in canvas units (one is 0.01 world units on the canvases of
/// the play scene and the map): well off the left edge, or at world x = 10 on the right.
inline constexpr float DIALOG_HIDDEN_LEFT = -1200.0f;
inline constexpr float DIALOG_HIDDEN_RIGHT = 1000.0f;

/// A dialog's object, inactive from the start (so that what reacts to being shown waits for
/// it to open), resting at fHiddenX on rCanvas and carrying its panel picture, which takes
/// presses, so that nothing under an open dialog can be aimed at; with bVeil (every dialog that
/// stops play), a veil under the panel dims the whole screen behind it while it is open.
engine::SceneObject* MakeDialog(engine::Scene& rScene, engine::SceneObject* rCanvas, const std::string& szName,
                                const char* szPanel, float fHiddenX, bool bVeil);
/// A dialog's title on its ribbon, the ribbon's centre at height fY.
engine::UiText* AddRibbon(engine::Scene& rScene, engine::SceneObject* rDialog, float fY, const std::string& szTitle,
                          float fFontSize = 54.0f, engine::Vec2 sSize = {560.0f, 90.0f});
/// A small caption under a dialog's button.
void AddCaption(engine::Scene& rScene, engine::SceneObject* rParent, const std::string& szText, engine::Vec2 sAt);
/// Makes rButton the one the keys start on when the dialog opens.
void FocusFirst(engine::SceneObject& rDialog, engine::UiButton* rButton);

}  // namespace Game
