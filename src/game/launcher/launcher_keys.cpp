/*
 * Reads the keyboard and gamepad on each Update and turns them into a stored angle and tension,
 * which go to the crossbow through HoldAim and ReleaseAim. Keys change the stored aim by speed
 * times frame time, while the stick replaces it outright and so wins when both are used. The aim
 * is kept between shots, which lets a later frame show it again on a new shooter.
 */
#include "game/launcher/launcher_keys.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/squirrel.h"
#include "game/play/dialog_back.h"

namespace Game {

namespace {
constexpr float kDegrees = 57.29578f;

bool KeyOn(const engine::Input& rInput, engine::Key key) { return rInput.KeyHeld(key) || rInput.KeyPressed(key); }
}  // namespace

void CLauncherKeys::Update() {
  using engine::Key;
  using engine::PadAxis;
  using engine::PadButton;
  engine::Input& rInput = engine::GetInput();
  const float fStickX = rInput.PadAxisValue(PadAxis::LeftX);
  float fStickUp = -rInput.PadAxisValue(PadAxis::LeftY);
  const bool bStick = std::hypot(fStickX, fStickUp) > STICK_DEADZONE;
  const bool bFire = rInput.KeyPressed(Key::Space) || rInput.KeyPressed(Key::Enter) || rInput.PadPressed(PadButton::A);
  const bool bSwap = rInput.KeyPressed(Key::Tab) || rInput.PadPressed(PadButton::X);
  const int nTurn = (KeyOn(rInput, Key::Left) ? 1 : 0) - (KeyOn(rInput, Key::Right) ? 1 : 0);
  const int nPull = (KeyOn(rInput, Key::Down) ? 1 : 0) - (KeyOn(rInput, Key::Up) ? 1 : 0);
  const engine::Engine& rEngine = engine::Engine::Current();
  // Leaving here drops the hold time, so turning starts slow again afterwards. The null test has
  // to stay ahead of IsAiming, which is called on the same pointer.
  if (Crossbow == nullptr || CDialogBack::Newest() != nullptr || rInput.KeysConsumed() || rInput.ModalActive() ||
      Crossbow->IsAiming() || rEngine.time.Scale() <= 0.0f) {
    m_fTurnHeld = 0.0f;
    return;
  }
  const float fDelta = rEngine.time.Delta();
  bool bAimed = false;
  if (nTurn != 0) {
    m_fTurnHeld += fDelta;
    const float fRamp = std::min(m_fTurnHeld / TURN_RAMP, 1.0f);
    // Held for 0.4 s, the ramp is 0.5 and the speed 40 * (1 + 0.5 * 2) = 80 degrees a second; from
    // 0.8 s on it stays at 120.
    const float fSpeed = TURN_SPEED * (1.0f + fRamp * (TURN_FAST - 1.0f));
    m_fAngle =
        std::clamp(m_fAngle + static_cast<float>(nTurn) * fSpeed * fDelta, -CCrossbow::MAX_ANGLE, CCrossbow::MAX_ANGLE);
    bAimed = true;
  } else {
    m_fTurnHeld = 0.0f;
  }
  if (nPull != 0) {
    m_fTension =
        std::clamp(m_fTension + static_cast<float>(nPull) * PULL_SPEED * fDelta, MIN_PULL, CCrossbow::MAX_TENSION);
    bAimed = true;
  }
  if (bStick) {
    // The stick points where the shot goes; a stick pushed below level aims along the level.
    fStickUp = std::max(fStickUp, 0.0f);
    // Straight up is 0 degrees and left is positive, the same sign as the Left key: before the
    // clamp, a stick at (-0.5, 0.5) gives 45.
    m_fAngle = std::clamp(std::atan2(-fStickX, fStickUp) * kDegrees, -CCrossbow::MAX_ANGLE, CCrossbow::MAX_ANGLE);
    m_fTension = std::clamp(std::min(std::hypot(fStickX, fStickUp), 1.0f) * CCrossbow::MAX_TENSION, MIN_PULL,
                            CCrossbow::MAX_TENSION);
    bAimed = true;
  }
  if (bSwap && Squirrel != nullptr) {
    Squirrel->Swap();
    bAimed = bAimed || Crossbow->IsHoldingAim();  // the new shooter sits on the drawn string
  }
  // A player still on the keys or the pad sees the aim again on each new shooter.
  const engine::InputDevice eDevice = rInput.LastDevice();
  const bool bOnKeys = eDevice == engine::InputDevice::Keys || eDevice == engine::InputDevice::Pad;
  if (bAimed) m_bAimedByKeys = true;
  if (!bAimed && m_bAimedByKeys && bOnKeys && !Crossbow->IsHoldingAim() && Crossbow->Shooter() != nullptr) {
    bAimed = true;
  }
  if (bAimed || bFire) Crossbow->HoldAim(m_fAngle, m_fTension);
  // HoldAim has run just above even when only fire was pressed, so the release uses the stored
  // aim.
  if (bFire) Crossbow->ReleaseAim();
}

}  // namespace Game
