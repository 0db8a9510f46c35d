/*
 * Attaches a component whose coroutine sets a start scale, waits, runs a scale tween and then
 * removes the component, with OnDisable as the early way out.
 */
#include "game/anim/ju_scale.h"

#include "engine/core/scene_object.h"
#include "engine/engine.h"

namespace Game {

void CJuScale::CreateComponent(engine::SceneObject* rTarget, float fDelay, float fTime, float fScaleFrom,
                               float fScaleTo, engine::Ease ease) {
  if (rTarget == nullptr) return;
  auto* rAnimator = rTarget->AddComponent<CJuScale>();
  rAnimator->StartRoutine(rAnimator->CoRun(fDelay, fTime, fScaleFrom, fScaleTo, ease));
}

void CJuScale::OnDisable() { Object().RemoveComponent(this); }

engine::Routine CJuScale::CoRun(float fDelay, float fTime, float fScaleFrom, float fScaleTo, engine::Ease ease) {
  engine::Transform& rTransform = GetTransform();
  // The tween writes all three axes, so z is read before the first write and passed along
  // unchanged.
  fScaleZ = rTransform.LocalScale().z;
  rTransform.SetLocalScale({fScaleFrom, fScaleFrom, fScaleZ});
  co_await engine::Seconds(fDelay);
  engine::Tweens& rTweens = engine::GetTweens();
  const engine::TweenId nTween = rTweens.Scale(Object(), {fScaleTo, fScaleTo, fScaleZ}, fTime).SetEase(ease).Id();
  co_await engine::Seconds(fTime);
  // Tweens advance after routines resume: one more frame lets the tween land on its end value
  // before it is cancelled.
  co_await engine::NextFrame();
  // Cancelled by id, so other tweens of the object keep running; a tween that has already
  // completed is simply not found.
  rTweens.Cancel(nTween);
  Object().RemoveComponent(this);
}

}  // namespace Game
