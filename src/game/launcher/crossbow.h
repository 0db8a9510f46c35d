// The crossbow: press on it, drag back to aim like a slingshot, release to fire.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace Game {

class CGrid;
class CGameCamera;
class CSights;
class CRope;
class CShooter;

/// Aims and fires the loaded shooter. The pull is measured from the crossbow's pivot to the
/// finger: its length (0 to 0.8) is the tension, its direction the aim (-85 to 85 degrees, 0
/// straight up for the shot); the shot leaves opposite to the finger.
class CCrossbow : public engine::Component {
 public:
  static constexpr float MAX_TENSION = 0.8f;
  static constexpr float MIN_TENSION = 0.1f;
  static constexpr float MAX_ANGLE = 85.0f;

  CGrid* Grid = nullptr;
  CGameCamera* GameCamera = nullptr;
  engine::Transform* LeftArm = nullptr;
  engine::Transform* RightArm = nullptr;
  engine::Transform* Guide = nullptr;
  CSights* Sights = nullptr;
  CRope* Rope = nullptr;

  /// The loaded shooter, or null.
  CShooter* Shooter() const { return m_rShooter; }
  /// Loads a shooter: it becomes the crossbow's child at the pivot and floats there.
  void SetShooter(CShooter* value);

  /// Puts the bow at rest: no tension, no angle, sights off, string straight.
  void Reset();
  /// Sets tension and angle from v, the finger minus the pivot; false when no shot is possible.
  bool CalculateTensionAndAngle(engine::Vec2 v);
  /// Poses arms, guide, the bow's rotation and the loaded shooter for the tension and angle.
  void AimBow();

  /// Ends a pull in progress (the pointer's, or an aim the keys hold) without a shot: the bow
  /// goes to rest with the shooter still loaded, and the press's drags and release are
  /// ignored from then on.
  void CancelPull();

  /// Aims as a pointer held at a pull of fTension at fAngle degrees would: the keys' and the
  /// gamepad's aim, with the same pose, rope and sights. False (and nothing changes) when no
  /// shooter is loaded or the pointer is pulling.
  bool HoldAim(float fAngle, float fTension);
  /// Lets go of that aim with the very release a pointer makes at that pull. False without one.
  bool ReleaseAim();
  /// Whether the keys or the gamepad hold an aim.
  bool IsHoldingAim() const { return m_bHeldAim; }
  /// The world point a finger pulls to for fTension at fAngle degrees.
  engine::Vec2 PullPoint(float fAngle, float fTension) const;

  /// Whether a press on the loaded crossbow is in progress.
  bool IsAiming() const { return m_bAiming; }
  /// Pull strength, 0 to 0.8.
  float Tension() const { return m_fTension; }
  /// Aim in degrees, -85 to 85 (positive: finger to the right, shot to the left).
  float Angle() const { return m_fAngle; }

  void Start() override;
  void OnPointerDown(const engine::PointerEvent& sEvent) override;
  void OnPointerDrag(const engine::PointerEvent& sEvent) override;
  void OnPointerUp(const engine::PointerEvent& sEvent) override;

 private:
  void Fire(engine::Vec2 f);
  void Release(engine::Vec2 sFinger);
  void ShowSights();
  engine::Vec2 TouchWorld(const engine::PointerEvent& sEvent) const;
  engine::Vec2 Pivot() const;

  CShooter* m_rShooter = nullptr;
  bool m_bAiming = false;
  bool m_bHeldAim = false;
  engine::Vec2 m_sHeldFinger{};
  float m_fTension = 0.0f;
  float m_fAngle = 0.0f;
  engine::Vec2 m_sFinger{};
  engine::Vec2 sLastWorldVector{};
};

}  // namespace Game
