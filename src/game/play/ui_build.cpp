/*
 * Builds interface objects in layers: a bare object under a parent, then an image or text on it,
 * then buttons, outlined lettering, ribbons and whole dialogs made from those. MakeDialog gives an
 * inactive dialog with its panel, its button focus and, if asked, a veil, and the caller then
 * hangs ribbon, captions and buttons on it. While the veil is updated, CScreenVeil refits it to
 * the screen and matches it to the dialog's open state. Positions are local to the parent, so
 * whatever is added to a dialog slides with it.
 */
#include "game/play/ui_build.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/ui.h"
#include "engine/services/device.h"
#include "game/play/button_focus.h"
#include "game/play/dialog_back.h"

namespace Game {

namespace {

// Canvas units: one is 0.01 world units on the fitted view.
constexpr float RIBBON_TEXT_RAISE = 13.0f;

}  // namespace

// The name goes in without its folder: "dialog_ribbon" loads "Sprites/sprites/dialog_ribbon".
engine::Sprite UiSprite(const std::string& szSprite) { return engine::Sprite::Load("Sprites/sprites/" + szSprite); }

engine::SceneObject* AddUiObject(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                                 engine::Vec2 sAt) {
  engine::SceneObject* rObject = rScene.CreateObject(szName, rParent);
  rObject->GetTransform().SetLocalPosition({sAt.x, sAt.y, 0.0f});
  return rObject;
}

engine::UiImage* AddImage(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                          const std::string& szSprite, engine::Vec2 sAt, bool bRaycast) {
  engine::SceneObject* rObject = AddUiObject(rScene, szName, rParent, sAt);
  auto* rImage = rObject->AddComponent<engine::UiImage>();
  rImage->SetSprite(UiSprite(szSprite));
  // Comes after SetSprite, because the native size is that of the sprite already set.
  rImage->SetNativeSize();
  rImage->SetRaycastTarget(bRaycast);
  return rImage;
}

engine::UiText* AddText(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                        const std::string& szText, float fFontSize, engine::Vec2 sSize, engine::Vec2 sAt,
                        engine::Color sColor) {
  engine::SceneObject* rObject = AddUiObject(rScene, szName, rParent, sAt);
  auto* rText = rObject->AddComponent<engine::UiText>();
  rText->SetText(szText);
  rText->SetFontSize(fFontSize);
  rText->SetSize(sSize);
  rText->SetColor(sColor);
  return rText;
}

engine::UiText* AddOutlinedText(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                                const std::string& szText, float fFontSize, engine::Vec2 sSize, engine::Vec2 sAt,
                                engine::Color sColor, float fEdge) {
  engine::SceneObject* rObject = AddUiObject(rScene, szName, rParent, sAt);
  // The copies share the string, font size and rectangle of the text above them, so they line up
  // with it; with fEdge 3 the first sits at -3, -3. Only the top text is returned, and setting a
  // new string on it leaves these four unchanged.
  for (const engine::Vec2 sOff : {engine::Vec2{-fEdge, -fEdge}, engine::Vec2{fEdge, -fEdge},
                                  engine::Vec2{-fEdge, fEdge}, engine::Vec2{fEdge, fEdge}}) {
    AddText(rScene, "Edge", rObject, szText, fFontSize, sSize, sOff, TEXT_INK);
  }
  return AddText(rScene, "Text", rObject, szText, fFontSize, sSize, {0.0f, 0.0f}, sColor);
}

engine::UiButton* AddButton(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                            const std::string& szSprite, engine::Vec2 sAt, std::function<void()> onClick) {
  // The image must take presses, unlike AddImage's default, and the button goes on that same
  // object.
  engine::UiImage* rImage = AddImage(rScene, szName, rParent, szSprite, sAt, true);
  auto* rButton = rImage->Object().AddComponent<engine::UiButton>();
  rButton->SetOnClick(std::move(onClick));
  return rButton;
}

// Reaches only what exists at the time of the call, so run it once the tree is complete.
void SetSortingLayerTree(engine::SceneObject& rRoot, const std::string& szLayer) {
  for (const auto& rComponent : rRoot.Components()) {
    if (auto* rDrawable = dynamic_cast<engine::Drawable*>(rComponent.get())) rDrawable->SetSortingLayer(szLayer);
  }
  for (engine::Transform* rChild : rRoot.GetTransform().Children()) SetSortingLayerTree(rChild->Object(), szLayer);
}

void CScreenVeil::LateUpdate() {
  auto* rVeil = Object().GetComponent<engine::UiImage>();
  const engine::Canvas* rCanvas = engine::Canvas::Of(Object());
  if (rVeil == nullptr || rCanvas == nullptr) return;
  const engine::SceneObject* rDialog = Object().Parent();
  // Without a CDialogBack on the parent, the veil counts as shown whenever it is updated.
  const auto* rBack = rDialog != nullptr ? rDialog->GetComponent<CDialogBack>() : nullptr;
  const bool bShown = rBack == nullptr || rBack->IsOpen();
  rVeil->SetVisible(bShown);
  // Follows the visibility, so an unseen veil does not swallow presses while its dialog is closed
  // but still active.
  rVeil->SetRaycastTarget(bShown);
  // Centred on the screen, not on the dialog. Three screens across and up: the dialog's slide
  // may still move it after this within the frame, and the veil must never show an edge.
  const engine::Transform& rCanvasTransform = rCanvas->GetTransform();
  const engine::Vec3 sCentre = rCanvasTransform.Position();
  engine::Transform& rTransform = GetTransform();
  const engine::Vec3 sAt = rTransform.Position();
  // Only x and y are corrected; z stays as it was, to leave the depth alone.
  if (sAt.x != sCentre.x || sAt.y != sCentre.y) rTransform.SetPosition({sCentre.x, sCentre.y, sAt.z});
  const engine::Vec2 sScreen = rCanvas->Size(engine::CurrentScreenSize());
  const float fCanvasScale = std::abs(rCanvasTransform.LossyScale().x);
  // The floor keeps the division below finite when a dialog is scaled down to zero.
  const float fOwnScale = std::max(std::abs(rTransform.LossyScale().x), 1e-6f);
  // Cancels the dialog's own scaling. With a canvas scale of 0.01 and a dialog at half size, the
  // veil's scale is 0.005 and fUnits is 2, so the doubled size covers the same area.
  const float fUnits = fCanvasScale / fOwnScale;
  rVeil->SetSize({sScreen.x * fUnits * 3.0f, sScreen.y * fUnits * 3.0f});
}

engine::UiImage* AddVeil(engine::Scene& rScene, engine::SceneObject* rDialog) {
  engine::SceneObject* rObject = AddUiObject(rScene, "Veil", rDialog, {0.0f, 0.0f});
  auto* rVeil = rObject->AddComponent<engine::UiImage>();
  rVeil->SetSize({1000.0f, 2000.0f});  // until it first fits itself to the screen
  rVeil->SetColor({0.05f, 0.02f, 0.12f, 0.45f});
  rVeil->SetRaycastTarget(true);
  // Must share the object with the image, which it looks up there on each update.
  rObject->AddComponent<CScreenVeil>();
  return rVeil;
}

engine::SceneObject* MakeDialog(engine::Scene& rScene, engine::SceneObject* rCanvas, const std::string& szName,
                                const char* szPanel, float fHiddenX, bool bVeil) {
  engine::SceneObject* rDialog = AddUiObject(rScene, szName, rCanvas, {fHiddenX, 0.0f});
  // Switched off before the panel, veil and focus are attached, so the dialog is not active while
  // it is being built.
  rDialog->SetActive(false);
  // The panel is on the dialog's own object, so that a press on it reaches the dialog's
  // components; the veil draws under it.
  auto* rPanel = rDialog->AddComponent<engine::UiImage>();
  rPanel->SetSprite(UiSprite(szPanel));
  rPanel->SetNativeSize();
  if (bVeil) {
    engine::UiImage* rVeil = AddVeil(rScene, rDialog);
    // The veil is a child of the panel's object, so it needs the lower order to draw beneath it.
    rVeil->SetSortingOrder(-1);
    rVeil->Object().AddComponent<CDialogVeil>()->veil = rVeil;
  }
  rDialog->AddComponent<CButtonFocus>();  // the keys and the pad work its buttons
  return rDialog;
}

engine::UiText* AddRibbon(engine::Scene& rScene, engine::SceneObject* rDialog, float fY, const std::string& szTitle,
                          float fFontSize, engine::Vec2 sSize) {
  AddImage(rScene, "Ribbon", rDialog, "dialog_ribbon", {0.0f, fY});
  // The title is a sibling of the ribbon, not its child, so both heights count from the dialog: a
  // ribbon at 300 puts the text at 313.
  return AddText(rScene, "Title", rDialog, szTitle, fFontSize, sSize, {0.0f, fY + RIBBON_TEXT_RAISE}, TEXT_LIGHT);
}

void AddCaption(engine::Scene& rScene, engine::SceneObject* rParent, const std::string& szText, engine::Vec2 sAt) {
  AddText(rScene, "Caption", rParent, szText, 32.0f, {240.0f, 50.0f}, sAt);
}

void FocusFirst(engine::SceneObject& rDialog, engine::UiButton* rButton) {
  // Does nothing on an object without CButtonFocus. The pointer is captured by value and handed
  // out whenever Default is called, so the button must live as long as the focus component may ask
  // for it.
  if (auto* rFocus = rDialog.GetComponent<CButtonFocus>()) rFocus->Default = [rButton] { return rButton; };
}

}  // namespace Game
