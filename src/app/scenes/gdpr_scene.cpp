// The consent screen.
#include "app/flow/clicks.h"
#include "app/flow/gdpr.h"
#include "app/scenes/shell_scenes.h"
#include "app/scenes/shell_ui.h"
#include "base/texts.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/ui.h"
#include "game/play/button_focus.h"

namespace App {

namespace {

// The untranslated wording, turned into the player's language by Tr when the scene is built. The
// line breaks are part of the text that Tr receives, so a change to them changes that text too.
constexpr const char* CONSENT_WORDING = TrNoop(
    "Hexpop is free to play because\n"
    "it shows adverts.\n"
    "\n"
    "May our advertising partner use\n"
    "data from this device to choose\n"
    "adverts that suit you?\n"
    "\n"
    "You will see adverts either way.\n"
    "Your answer is kept on this device.");

// szAnswer serves twice: as it stands it names the button's object, and through Tr it becomes the
// label, so the name is the same in every language. The click handler starts empty because the
// controller it must call is built later.
engine::UiButton* AddAnswer(engine::Scene& rScene, engine::SceneObject* rParent, const char* szAnswer,
                            const char* szSprite, engine::Vec2 sAt) {
  engine::UiButton* rButton = AddButton(rScene, szAnswer, rParent, szSprite, sAt, {});
  AddText(rScene, "Label", &rButton->Object(), Tr(szAnswer), 52.0f, {260.0f, 80.0f}, {0.0f, 6.0f}, TEXT_LIGHT);
  return rButton;
}

}  // namespace

void BuildGdprScene(engine::Scene& rScene) {
  const SView sView = BuildView(rScene, {0.56f, 0.83f, 1.0f, 1.0f});
  AddBackdrop(rScene, "gdpr", "Background");

  engine::SceneObject* rScreen = AddUiObject(rScene, "Consent", sView.rCanvasObject, {0.0f, 0.0f});
  engine::UiText* rAppName =
      AddText(rScene, "AppName", rScreen, "", 72.0f, {640.0f, 100.0f}, {0.0f, 225.0f}, TEXT_DARK);
  AddText(rScene, "Wording", rScreen, Tr(CONSENT_WORDING), 33.0f, {680.0f, 420.0f}, {0.0f, -45.0f}, TEXT_DARK);
  engine::UiButton* rYes = AddAnswer(rScene, rScreen, TrNoop("Yes"), "button_wide_green", {-170.0f, -375.0f});
  engine::UiButton* rNo = AddAnswer(rScene, rScreen, TrNoop("No"), "button_wide_red", {170.0f, -375.0f});
  rScreen->AddComponent<Game::CButtonFocus>();

  engine::SceneObject* rController = rScene.CreateObject("GDPR");
  rController->AddComponent<CBackButtonClicked>();  // the back key leaves the game
  auto* rGdpr = rController->AddComponent<CGDPR>(rAppName, rScreen);
  // The handlers are set last because they capture the controller's component, which is itself
  // built from the name text and the screen object. They hold a bare pointer, so that component
  // must live as long as the buttons can be clicked.
  rYes->SetOnClick([rGdpr] { rGdpr->OnClickYes(); });
  rNo->SetOnClick([rGdpr] { rGdpr->OnClickNo(); });
}

}  // namespace App
