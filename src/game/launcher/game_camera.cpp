/*
 * Fits an orthographic camera to the screen's shape and later moves it vertically. Awake turns the
 * clamped height-to-width ratio into a visible height and a centre offset; the scroll routine
 * subtracts that stored offset, so Awake has to run first. The ratio and offset helpers are
 * static, which lets code without a camera object work out the same placement.
 */
#include "game/launcher/game_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/grid/const.h"

namespace Game {
namespace {

constexpr float kScrollStep = 0.08f;
constexpr float kScrollWait = 0.01f;
constexpr float kMinRatio = 1.5f;
constexpr float kMaxRatio = 2.0f;
constexpr engine::PixelSize kNoDeviceScreen{540, 960};

}  // namespace

float CGameCamera::AspectRatio(engine::PixelSize sScreen) {
  if (sScreen.width <= 0 || sScreen.height <= 0) return kMinRatio;
  const float fRatio = static_cast<float>(sScreen.height) / static_cast<float>(sScreen.width);
  return std::clamp(fRatio, kMinRatio, kMaxRatio);
}

float CGameCamera::AspectRatio() {
  const engine::Device* rDevice = engine::Engine::Exists() ? engine::GetDevice() : nullptr;
  return AspectRatio(rDevice != nullptr ? rDevice->ScreenSize() : kNoDeviceScreen);
}

// A ratio of 2.0 gives (12.8 - 16) / 2 = -1.6, and 1.5 gives 0.4.
float CGameCamera::PositionOffset(float fRatio) {
  return (CConst::SCREEN_SIZEY - CConst::SCREEN_SIZEX * fRatio) * 0.5f;
}

void CGameCamera::Awake() {
  const float fRatio = AspectRatio();
  m_fVisibleHeight = CConst::SCREEN_SIZEX * fRatio;
  m_fPositionOffset = PositionOffset(fRatio);
  camera = Object().GetComponent<engine::Camera>();
  if (camera != nullptr) camera->SetOrthographicSize(m_fVisibleHeight * 0.5f);
}

void CGameCamera::ScreenToWorldPoint(engine::Vec2& sVector) const {
  engine::Input* rInput = engine::Engine::Exists() ? engine::Engine::Current().input : nullptr;
  const engine::Vec2 sScreen = rInput != nullptr ? rInput->PointerPosition() : engine::Vec2{};
  // An orthographic view: the depth changes nothing, so the camera's own mapping is the answer.
  sVector = camera != nullptr ? camera->ScreenToWorld(sScreen) : sScreen;
}

engine::Routine CGameCamera::CoScrollToBottomBubble(float fPosition) {
  // At ratio 2.0 the target is fPosition + 1.6; the half-height of 8 then puts the bottom edge at
  // fPosition - 6.4.
  const float fTarget = fPosition - m_fPositionOffset;
  engine::Transform& rTransform = GetTransform();
  for (;;) {
    const float fY = rTransform.Position().y;
    // Snapping inside one step ends the loop; without it the view could swing back and forth
    // around the target.
    if (std::fabs(fY - fTarget) < kScrollStep) {
      rTransform.SetPosition({0.0f, fTarget, 0.0f});
      co_return;
    }
    // A step never passes the target: the gap is at least one step here.
    rTransform.SetPosition({0.0f, fY < fTarget ? fY + kScrollStep : fY - kScrollStep, 0.0f});
    co_await engine::Seconds(kScrollWait);
  }
}

}  // namespace Game
