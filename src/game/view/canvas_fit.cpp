/*
 * Widens the canvas reference on squat screens, either on waking, from the device's size, or when
 * Fit is called directly.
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

void CCanvas::Fit(engine::PixelSize sScreen) {
  // Rejecting sizes of zero or less also protects the divisions below.
  if (scaler == nullptr || sScreen.width <= 0 || sScreen.height <= 0) return;
  // The true ratio, not clamped: only screens wider than the play field need more width.
  const float q = static_cast<float>(sScreen.height) / static_cast<float>(sScreen.width);
  // A 1000 x 1000 screen has q = 1 and gets 1200 x 1280; at exactly 1.5 nothing changes.
  if (q < kWideRatio) scaler->SetReferenceResolution({kWideWidth / q, kReferenceHeight});
}
