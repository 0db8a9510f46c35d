#include "app/scenes/shell_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui.h"
#include "game/play/dialog_back.h"

namespace App {

namespace {

constexpr float FIELD_WIDTH = 8.0f;
constexpr float FIELD_HEIGHT = 12.8f;
constexpr engine::Vec2 CANVAS_REFERENCE{800.0f, 1280.0f};

engine::Sprite UiSprite(const std::string& szSprite) { return engine::Sprite::Load("Sprites/sprites/" + szSprite); }

}  // namespace

void CFitView::Awake() { Fit(engine::CurrentScreenSize()); }

void CFitView::Update() {
  const engine::PixelSize sScreen = engine::CurrentScreenSize();
  if (!(sScreen == m_sFitted)) Fit(sScreen);
}

void CFitView::Fit(engine::PixelSize sScreen) {
  if (sScreen.width <= 0 || sScreen.height <= 0) return;
  m_sFitted = sScreen;
  const float fAspect = static_cast<float>(sScreen.width) / static_cast<float>(sScreen.height);
  const bool bNarrow = fAspect < FIELD_WIDTH / FIELD_HEIGHT;
  if (m_rCamera != nullptr)
    m_rCamera->SetOrthographicSize(bNarrow ? FIELD_WIDTH * 0.5f / fAspect : FIELD_HEIGHT * 0.5f);
  if (m_rCanvas != nullptr) m_rCanvas->SetMatchWidthOrHeight(bNarrow ? 0.0f : 1.0f);
}

SView BuildView(engine::Scene& rScene, engine::Color sBackground) {
  SView sView;
  engine::SceneObject* rCameraObject = rScene.CreateObject("Main Camera");
  rCameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
  sView.rCamera = rCameraObject->AddComponent<engine::Camera>();
  sView.rCamera->SetBackgroundColor(sBackground);

  sView.rCanvasObject = rScene.CreateObject("Canvas");
  sView.rCanvas = sView.rCanvasObject->AddComponent<engine::Canvas>();
  sView.rCanvas->SetReferenceResolution(CANVAS_REFERENCE);
  sView.rCanvas->SetCamera(sView.rCamera);
  rCameraObject->AddComponent<CFitView>(sView.rCamera, sView.rCanvas);
  // Until the first frame syncs it, place the canvas as the fitted view will.
  sView.rCanvasObject->GetTransform().SetLocalScale({0.01f, 0.01f, 1.0f});
  return sView;
}

engine::SpriteRenderer* AddBackdrop(engine::Scene& rScene, const std::string& szPicture, const std::string& szName) {
  engine::SceneObject* rObject = rScene.CreateObject(szName);
  auto* rSprite = rObject->AddComponent<engine::SpriteRenderer>(engine::Sprite::Load("Backgrounds/" + szPicture));
  rSprite->SetSortingLayer("Background");
  return rSprite;
}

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
  for (const engine::Vec2 sOff : {engine::Vec2{-fEdge, -fEdge}, engine::Vec2{fEdge, -fEdge},
                                  engine::Vec2{-fEdge, fEdge}, engine::Vec2{fEdge, fEdge}}) {
    AddText(rScene, "Edge", rObject, szText, fFontSize, sSize, sOff, TEXT_INK);
  }
  return AddText(rScene, "Text", rObject, szText, fFontSize, sSize, {0.0f, 0.0f}, sColor);
}

engine::UiButton* AddButton(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent,
                            const std::string& szSprite, engine::Vec2 sAt, std::function<void()> onClick) {
  engine::UiImage* rImage = AddImage(rScene, szName, rParent, szSprite, sAt, true);
  auto* rButton = rImage->Object().AddComponent<engine::UiButton>();
  rButton->SetOnClick(std::move(onClick));
  return rButton;
}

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
  const auto* rBack = rDialog != nullptr ? rDialog->GetComponent<Game::CDialogBack>() : nullptr;
  const bool bShown = rBack == nullptr || rBack->IsOpen();
  rVeil->SetVisible(bShown);
  rVeil->SetRaycastTarget(bShown);
  // Centred on the screen, not on the dialog. Three screens across and up: the dialog's slide
  // may still move it after this within the frame, and the veil must never show an edge.
  const engine::Transform& rCanvasTransform = rCanvas->GetTransform();
  const engine::Vec3 sCentre = rCanvasTransform.Position();
  engine::Transform& rTransform = GetTransform();
  const engine::Vec3 sAt = rTransform.Position();
  if (sAt.x != sCentre.x || sAt.y != sCentre.y) rTransform.SetPosition({sCentre.x, sCentre.y, sAt.z});
  const engine::Vec2 sScreen = rCanvas->Size(engine::CurrentScreenSize());
  const float fCanvasScale = std::abs(rCanvasTransform.LossyScale().x);
  const float fOwnScale = std::max(std::abs(rTransform.LossyScale().x), 1e-6f);
  const float fUnits = fCanvasScale / fOwnScale;
  rVeil->SetSize({sScreen.x * fUnits * 3.0f, sScreen.y * fUnits * 3.0f});
}

engine::UiImage* AddVeil(engine::Scene& rScene, engine::SceneObject* rDialog) {
  engine::SceneObject* rObject = AddUiObject(rScene, "Veil", rDialog, {0.0f, 0.0f});
  auto* rVeil = rObject->AddComponent<engine::UiImage>();
  rVeil->SetSize({1000.0f, 2000.0f});  // until it first fits itself to the screen
  rVeil->SetColor({0.05f, 0.02f, 0.12f, 0.45f});
  rVeil->SetRaycastTarget(true);
  rObject->AddComponent<CScreenVeil>();
  return rVeil;
}

}  // namespace App
