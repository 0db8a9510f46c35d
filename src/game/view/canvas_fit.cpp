/*
 * Widens the canvas reference on squat screens: Awake makes the first fit, then Update compares
 * the device's size with the last one fitted and calls Fit on a difference.
 */
#include "game/view/canvas_fit.h"

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/canvas.h"

namespace {
constexpr float kWideRatio = 1.5f;
constexpr float kWideWidth = 1200.0f;
constexpr float kReferenceHeight = 1280.0f;
}  // namespace

void CCanvas::Awake() {
  if (scaler == nullptr) scaler = Object().GetComponent<engine::Canvas>();
  const engine::Device* rDevice = engine::Engine::Exists() ? engine::GetDevice() : nullptr;
  if (rDevice != nullptr) Fit(rDevice->ScreenSize());
}

void CCanvas::Update() {
  const engine::Device* rDevice = engine::Engine::Exists() ? engine::GetDevice() : nullptr;
  if (rDevice == nullptr) return;
  const engine::PixelSize sScreen = rDevice->ScreenSize();
  if (sScreen.width != m_sFitted.width || sScreen.height != m_sFitted.height) Fit(sScreen);
}

void CCanvas::Fit(engine::PixelSize sScreen) {
  // Returning before m_sFitted is set lets Update try again while the sizes differ.
  if (scaler == nullptr || sScreen.width <= 0 || sScreen.height <= 0) return;
  // Must be read before the first SetReferenceResolution, or a widened value would pass for the
  // scene's.
  if (m_sSceneReference.x <= 0.0f) m_sSceneReference = scaler->ReferenceResolution();
  m_sFitted = sScreen;
  // The true ratio, not clamped: only screens wider than the play field need more width.
  const float q = static_cast<float>(sScreen.height) / static_cast<float>(sScreen.width);
  // 1920 x 1080 gives q = 0.5625 and a width of about 2133; at q = 1.5 the scene's reference
  // stays.
  scaler->SetReferenceResolution(q < kWideRatio ? engine::Vec2{kWideWidth / q, kReferenceHeight} : m_sSceneReference);
}
