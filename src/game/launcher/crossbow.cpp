#include "game/launcher/crossbow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/launcher/rope.h"
#include "game/launcher/sights.h"
#include "game/pieces/colour.h"
#include "game/pieces/shooter.h"
#include "game/play/grid_play.h"
#include "game/view/game_camera.h"

namespace Game {
namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kRadians = 0.017453292f;
// Two touch points closer than 0.00001 count as the same.
constexpr float kSamePoint = 9.9999994e-11f;
// Degrees the arms bend per unit of tension (24 at a full pull). Each tip moves back with the
// drawn string: counter-clockwise (positive) for the left arm, clockwise for the right.
constexpr float kArmBend = 30.0f;

bool SamePoint(engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 d = a - b;
  return d.x * d.x + d.y * d.y < kSamePoint;
}

}  // namespace

void CCrossbow::SetShooter(CShooter* value) {
  m_rShooter = value;
  if (value == nullptr) return;
  engine::Transform& rShooter = value->GetTransform();
  rShooter.SetParent(&GetTransform());
  rShooter.SetPosition({0.0f, GetTransform().Position().y, 0.0f});
  value->Float();
}

void CCrossbow::Reset() {
  m_bHeldAim = false;
  m_fTension = 0.0f;
  m_fAngle = 0.0f;
  if (Sights != nullptr) Sights->Object().SetActive(false);
  if (Rope != nullptr) Rope->SetTension(0.0f);
  AimBow();
}

bool CCrossbow::CalculateTensionAndAngle(engine::Vec2 v) {
  m_fTension = 0.0f;
  m_fAngle = 0.0f;
  // A finger above the pivot pulls nothing.
  if (v.y > 0.0f) return false;
  const float fLength = v.Length();
  m_fTension = std::clamp(fLength, 0.0f, MAX_TENSION);
  if (fLength < MIN_TENSION) return false;
  m_fAngle = std::clamp(std::atan2(v.x, -v.y) * kDegrees, -MAX_ANGLE, MAX_ANGLE);
  return std::fabs(m_fAngle) <= MAX_ANGLE;
}

void CCrossbow::AimBow() {
  const float t = std::max(m_fTension, 0.0f);
  if (LeftArm != nullptr) LeftArm->SetLocalRotation(kArmBend * t);
  if (RightArm != nullptr) RightArm->SetLocalRotation(-kArmBend * t);
  if (Guide != nullptr) Guide->SetLocalPosition({0.0f, -0.5f - t, 0.0f});
  GetTransform().SetRotation(m_fAngle);
  if (m_rShooter != nullptr) m_rShooter->GetTransform().SetLocalPosition({0.0f, -m_fTension, 0.0f});
}

void CCrossbow::Start() {
  Reset();
  sLastWorldVector = {0.0f, 0.0f};
}

void CCrossbow::OnPointerDown(const engine::PointerEvent& sEvent) {
  if (m_rShooter == nullptr) return;
  m_bHeldAim = false;  // the pointer takes over from the keys
  m_bAiming = true;
  m_sFinger = TouchWorld(sEvent);
  CalculateTensionAndAngle(m_sFinger - Pivot());
  AimBow();
  ShowSights();
  if (Rope != nullptr) Rope->SetTension(m_fTension);
}

void CCrossbow::ShowSights() {
  if (Sights == nullptr || m_rShooter == nullptr) return;
  Sights->Object().SetActive(true);
  const CColour::COLOUR colour =
      m_rShooter->bubbleColour != nullptr ? m_rShooter->bubbleColour->Colour() : CColour::RED;
  Sights->SetColour(CColour::GetColourRGBA(colour));
  Sights->SetTension(m_fTension);
}

engine::Vec2 CCrossbow::PullPoint(float fAngle, float fTension) const {
  const float fRadians = fAngle * kRadians;
  return Pivot() + engine::Vec2{fTension * std::sin(fRadians), -fTension * std::cos(fRadians)};
}

bool CCrossbow::HoldAim(float fAngle, float fTension) {
  if (m_rShooter == nullptr || m_bAiming) return false;
  m_bHeldAim = true;
  // A finger held at the pull point: the pose, rope and sights follow from it as for a drag.
  m_sHeldFinger = PullPoint(fAngle, fTension);
  CalculateTensionAndAngle(m_sHeldFinger - Pivot());
  // Turning at one pull must not read as pulling harder by a rounding (the rope's sound).
  if (std::fabs(m_fTension - fTension) < 1e-4f) m_fTension = fTension;
  AimBow();
  ShowSights();  // also recolours the sights after a swap
  if (Rope != nullptr) Rope->SetTension(m_fTension);
  return true;
}

bool CCrossbow::ReleaseAim() {
  if (!m_bHeldAim) return false;
  m_bHeldAim = false;
  Release(m_sHeldFinger);
  return true;
}

void CCrossbow::OnPointerDrag(const engine::PointerEvent& sEvent) {
  if (!m_bAiming) return;
  const engine::Vec2 w = TouchWorld(sEvent);
  // The drag arrives every frame while held; only a moved finger re-aims.
  if (SamePoint(w, sLastWorldVector)) return;
  sLastWorldVector = w;
  if (SamePoint(w, m_sFinger)) return;
  CalculateTensionAndAngle(w - Pivot());
  AimBow();
  if (Sights != nullptr) Sights->SetTension(m_fTension);
  if (Rope != nullptr) Rope->SetTension(m_fTension);
}

void CCrossbow::OnPointerUp(const engine::PointerEvent& sEvent) {
  if (!m_bAiming) return;
  m_bAiming = false;
  Release(TouchWorld(sEvent));
}

void CCrossbow::Release(engine::Vec2 sFinger) {
  m_sFinger = sFinger;
  // The pull as last aimed decides whether to try; the release point decides the shot.
  if (m_fTension > MIN_TENSION && CalculateTensionAndAngle(m_sFinger - Pivot())) {
    const float fAngle = m_fAngle * kRadians;
    Fire({m_fTension * std::sin(fAngle), -m_fTension * std::cos(fAngle)});
  }
  m_fTension = 0.0f;
  if (Sights != nullptr) Sights->Object().SetActive(false);
  if (Rope != nullptr) Rope->SetTension(0.0f);
  AimBow();
}

void CCrossbow::CancelPull() {
  if (!m_bAiming && !m_bHeldAim) return;
  m_bAiming = false;
  m_bHeldAim = false;
  m_fTension = 0.0f;
  if (Sights != nullptr) Sights->Object().SetActive(false);
  if (Rope != nullptr) Rope->SetTension(0.0f);
  AimBow();
}

void CCrossbow::Fire(engine::Vec2 f) {
  if (m_rShooter == nullptr) return;
  m_rShooter->Fire(f);
  m_rShooter->GetTransform().SetParent(nullptr);
  m_rShooter = nullptr;
  if (Grid != nullptr) Grid->SetShooterTotal(Grid->ShooterTotal() - 1);
}

engine::Vec2 CCrossbow::TouchWorld(const engine::PointerEvent& sEvent) const {
  if (GameCamera == nullptr) return sEvent.world;
  engine::Vec2 sWorld;
  GameCamera->ScreenToWorldPoint(sWorld);
  return sWorld;
}

engine::Vec2 CCrossbow::Pivot() const { return GetTransform().Position().XY(); }

}  // namespace Game
