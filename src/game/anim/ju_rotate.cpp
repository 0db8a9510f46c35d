#include "game/anim/ju_rotate.h"

#include "engine/core/scene_object.h"
#include "engine/engine.h"

namespace Game {

void CJuRotate::CreateComponent(engine::SceneObject* rTarget, float fDelay, float fTime, float fRotateFrom,
                                float fRotateTo) {
  if (rTarget == nullptr) return;
  auto* rAnimator = rTarget->AddComponent<CJuRotate>();
  rAnimator->StartRoutine(rAnimator->CoRun(fDelay, fTime, fRotateFrom, fRotateTo));
}

void CJuRotate::OnDisable() { Object().RemoveComponent(this); }

engine::Routine CJuRotate::CoRun(float fDelay, float fTime, float fRotateFrom, float fRotateTo) {
  engine::Transform& rTransform = GetTransform();
  rTransform.SetLocalRotation(fRotateFrom);
  co_await engine::Seconds(fDelay);
  // fRotateTo is an angle added to wherever the object stands when the turn begins.
  const float fTo = rTransform.LocalRotation() + fRotateTo;
  engine::Tweens& rTweens = engine::GetTweens();
  const engine::TweenId nTween = rTweens.RotateZ(Object(), fTo, fTime).SetEase(engine::Ease::OutBounce).Id();
  co_await engine::Seconds(fTime);
  // Tweens advance after routines resume: one more frame lets the tween land on its end value
  // before it is cancelled.
  co_await engine::NextFrame();
  rTweens.Cancel(nTween);
  Object().RemoveComponent(this);
}

}  // namespace Game
