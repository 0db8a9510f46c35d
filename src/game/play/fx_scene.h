// Effects placed on scene objects and set up by the scene: each starts from its object's own
// life events (becoming active, starting, a release of a press) and animates the object with
// the tween facility. Tweens that name no curve are linear; waits count game time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace Game {

/// Each time its object becomes active: fades the object in while it grows to GrowShrinkSize,
/// holds, then fades it out while it shrinks to nothing. The object stays active, invisible.
class CLTGrowDelayShrink : public engine::Component {
 public:
  explicit CLTGrowDelayShrink(float fGrowShrinkSize = 1.0f, float fFadeUpTime = 0.2f, float fFadeShowTime = 1.0f,
                              float fFadeDownTime = 0.3f)
      : GrowShrinkSize(fGrowShrinkSize),
        FadeUpTime(fFadeUpTime),
        FadeShowTime(fFadeShowTime),
        FadeDownTime(fFadeDownTime) {}

  float GrowShrinkSize;
  float FadeUpTime;
  float FadeShowTime;
  float FadeDownTime;

  /// Starts the sequence from the beginning.
  void OnEnable() override;

 private:
  engine::Routine CoGrowDelayShrink();
};

/// Destroys its whole object Delay seconds after it starts.
class CFxDeleteAfter : public engine::Component {
 public:
  explicit CFxDeleteAfter(float fDelay = 1.0f) : Delay(fDelay) {}

  float Delay;

  /// Schedules the destruction.
  void Start() override;
};

/// When a press on its object is released, the object shrinks to nothing over Time after Delay.
class CFxMouseUpZoomOut : public engine::Component {
 public:
  explicit CFxMouseUpZoomOut(float fTime = 0.3f, float fDelay = 0.0f) : Time(fTime), Delay(fDelay) {}

  float Time;
  float Delay;

  /// Starts the shrink.
  void OnPointerUp(const engine::PointerEvent& sEvent) override;
};

/// When its object starts, it moves to the world point To over Time after Delay.
class CFxMoveTo : public engine::Component {
 public:
  CFxMoveTo(float fDelay = 0.0f, float fTime = 1.0f, engine::Vec3 sTo = {}) : Delay(fDelay), Time(fTime), To(sTo) {}

  float Delay;
  float Time;
  engine::Vec3 To;

  /// Starts the move.
  void Start() override;
};

/// When its object starts, it turns to the angles Amount (degrees; the view axis is z) over Time
/// after Delay.
class CFxShake : public engine::Component {
 public:
  CFxShake(float fDelay = 0.0f, float fTime = 0.5f, engine::Vec3 sAmount = {})
      : Delay(fDelay), Time(fTime), Amount(sAmount) {}

  float Delay;
  float Time;
  engine::Vec3 Amount;

  /// Starts the turn.
  void Start() override;
};

/// The same as CFxShake, with its fields in another order.
class CFxShakeRotation : public engine::Component {
 public:
  CFxShakeRotation(float fTime = 0.5f, float fDelay = 0.0f, engine::Vec3 sAmount = {})
      : Time(fTime), Delay(fDelay), Amount(sAmount) {}

  float Time;
  float Delay;
  engine::Vec3 Amount;

  /// Starts the turn.
  void Start() override;
};

}  // namespace Game
