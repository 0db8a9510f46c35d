#include "game/view/game_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/grid/const.h"
#include "game/ports/adverts.h"

namespace Game {
namespace {

constexpr float kScrollStep = 0.08f;
constexpr float kScrollWait = 0.01f;
constexpr engine::PixelSize kNoDeviceScreen{540, 960};
// The interface canvas is widened on screens squatter than this (CCanvas).
constexpr float kWideRatio = 1.5f;
constexpr float kWideWidth = 1200.0f;

}  // namespace

CGameCamera::SFit CGameCamera::Fit(engine::PixelSize sScreen, int nBannerHeight) {
  SFit sFit;
  if (sScreen.width <= 0 || sScreen.height <= 0) sScreen = kNoDeviceScreen;
  const auto fWidth = static_cast<float>(sScreen.width);
  const auto fHeight = static_cast<float>(sScreen.height);
  // A banner taller than half the screen is not a banner the play can give room to.
  sFit.nBottomInset = std::clamp(nBannerHeight, 0, sScreen.height / 2);
  const float fArea = fHeight - static_cast<float>(sFit.nBottomInset);
  // The HUD hangs from the top of the interface canvas, which matches the screen's width.
  const float fRatio = fHeight / fWidth;
  const float fCanvasWidth = fRatio < kWideRatio ? kWideWidth / fRatio : CANVAS_WIDTH;
  const float fHud = HUD_ROOM * fWidth / fCanvasWidth;
  const float fByWidth = fWidth / VIEW_WIDTH;
  const float fByHeight = std::max(fArea - fHud, 1.0f) / CConst::SCREEN_SIZEY;
  sFit.fPixelsPerUnit = std::min(fByWidth, fByHeight);
  sFit.fVisibleHeight = fArea / sFit.fPixelsPerUnit;
  sFit.fFieldHeight = fArea / std::min(fWidth / CConst::SCREEN_SIZEX, fByHeight);
  return sFit;
}

engine::PixelSize CGameCamera::CurrentScreen() {
  const engine::Device* rDevice = engine::Engine::Exists() ? engine::GetDevice() : nullptr;
  return rDevice != nullptr ? rDevice->ScreenSize() : kNoDeviceScreen;
}

int CGameCamera::CurrentBanner() {
  const CAdvertsPort* rAdverts = CAdvertsPort::Get();
  return rAdverts != nullptr ? rAdverts->BannerHeight() : 0;
}

CGameCamera::SFit CGameCamera::Fit() { return Fit(CurrentScreen(), CurrentBanner()); }

float CGameCamera::AspectRatio(engine::PixelSize sScreen, int nBannerHeight) {
  return Fit(sScreen, nBannerHeight).fVisibleHeight / CConst::SCREEN_SIZEX;
}

float CGameCamera::AspectRatio() { return Fit().fVisibleHeight / CConst::SCREEN_SIZEX; }

float CGameCamera::PositionOffset(float fRatio) {
  return (CConst::SCREEN_SIZEY - CConst::SCREEN_SIZEX * fRatio) * 0.5f;
}

void CGameCamera::Awake() {
  camera = Object().GetComponent<engine::Camera>();
  m_sFittedScreen = CurrentScreen();
  m_nFittedBanner = CurrentBanner();
  Apply(Fit(m_sFittedScreen, m_nFittedBanner));
}

void CGameCamera::Apply(const SFit& sFit) {
  m_fVisibleHeight = sFit.fVisibleHeight;
  m_fFieldHeight = sFit.fFieldHeight;
  m_fPositionOffset = PositionOffset(m_fVisibleHeight / CConst::SCREEN_SIZEX);
  if (camera != nullptr) {
    camera->SetOrthographicSize(m_fVisibleHeight * 0.5f);
    camera->SetBottomInset(sFit.nBottomInset);
  }
}

void CGameCamera::Update() {
  const engine::PixelSize sScreen = CurrentScreen();
  const int nBanner = CurrentBanner();
  if (sScreen.width == m_sFittedScreen.width && sScreen.height == m_sFittedScreen.height &&
      nBanner == m_nFittedBanner) {
    return;
  }
  m_sFittedScreen = sScreen;
  m_nFittedBanner = nBanner;
  // The view's target, the y its bottom edge is kept 6.4 below, stays where it was.
  const float fOldOffset = m_fPositionOffset;
  Apply(Fit(sScreen, nBanner));
  engine::Transform& rTransform = GetTransform();
  const engine::Vec3 sAt = rTransform.Position();
  rTransform.SetPosition({sAt.x, sAt.y + fOldOffset - m_fPositionOffset, sAt.z});
  for (const std::function<void()>& fnRefit : m_rOnRefit) fnRefit();
}

void CGameCamera::ScreenToWorldPoint(engine::Vec2& sVector) const {
  engine::Input* rInput = engine::Engine::Exists() ? engine::Engine::Current().input : nullptr;
  const engine::Vec2 sScreen = rInput != nullptr ? rInput->PointerPosition() : engine::Vec2{};
  // An orthographic view: the depth changes nothing, so the camera's own mapping is the answer.
  sVector = camera != nullptr ? camera->ScreenToWorld(sScreen) : sScreen;
}

engine::Routine CGameCamera::CoScrollToBottomBubble(float fPosition) {
  engine::Transform& rTransform = GetTransform();
  for (;;) {
    // Taken afresh each step: a refit while scrolling moves the target with the view.
    const float fTarget = fPosition - m_fPositionOffset;
    const float fY = rTransform.Position().y;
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
