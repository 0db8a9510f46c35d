#include "game/anim/ju_alpha.h"

#include "engine/core/scene_object.h"
#include "engine/engine.h"

namespace Game {

void CJuAlpha::CreateComponent(engine::SceneObject* rTarget, float fDelay, float fTime, float fAlphaFrom,
                               float fAlphaTo) {
  if (rTarget == nullptr) return;
  auto* rAnimator = rTarget->AddComponent<CJuAlpha>();
  rAnimator->StartRoutine(rAnimator->CoRun(fDelay, fTime, fAlphaFrom, fAlphaTo));
}

void CJuAlpha::OnDisable() { Object().RemoveComponent(this); }

engine::Routine CJuAlpha::CoRun(float fDelay, float fTime, float fAlphaFrom, float fAlphaTo) {
  engine::Tweens& rTweens = engine::GetTweens();
  rTweens.Alpha(Object(), fAlphaFrom, 0.001f);
  co_await engine::Seconds(fDelay);
  const engine::TweenId nTween = rTweens.Alpha(Object(), fAlphaTo, fTime).Id();
  co_await engine::Seconds(fTime);
  // Tweens advance after routines resume: one more frame lets the tween land on its end value
  // before it is cancelled.
  co_await engine::NextFrame();
  // Only its own tween: other animators on the object run on.
  rTweens.Cancel(nTween);
  Object().RemoveComponent(this);
}

}  // namespace Game
