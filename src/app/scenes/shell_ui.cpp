/*
 * Builds the camera and canvas that the shell's scenes share and keeps them fitted to the screen.
 * BuildView makes both, then attaches CFitView, which holds plain pointers to them and compares
 * the current screen size with the last one fitted on every update. AddBackdrop puts a picture on
 * the Background sorting layer.
 */
#include "app/scenes/shell_ui.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace App {

namespace {

constexpr float FIELD_WIDTH = 8.0f;
constexpr float FIELD_HEIGHT = 12.8f;
constexpr engine::Vec2 CANVAS_REFERENCE{800.0f, 1280.0f};

}  // namespace

void CFitView::Awake() { Fit(engine::CurrentScreenSize()); }

void CFitView::Update() {
  const engine::PixelSize sScreen = engine::CurrentScreenSize();
  if (!(sScreen == m_sFitted)) Fit(sScreen);
}

void CFitView::Fit(engine::PixelSize sScreen) {
  // An empty size would divide by zero below; it is not recorded either, so the last good fit
  // stands.
  if (sScreen.width <= 0 || sScreen.height <= 0) return;
  m_sFitted = sScreen;
  const float fAspect = static_cast<float>(sScreen.width) / static_cast<float>(sScreen.height);
  const bool bNarrow = fAspect < FIELD_WIDTH / FIELD_HEIGHT;
  // The orthographic size is half the view's height. At aspect 0.5, under the 0.625 limit, it is 8
  // * 0.5 / 0.5 = 8, which shows 8 x 16 units; wider screens get 6.4.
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
  // Added once both exist, because the component takes their pointers when it is made.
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

}  // namespace App
