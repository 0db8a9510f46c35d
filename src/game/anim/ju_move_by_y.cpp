#include "game/anim/ju_move_by_y.h"

#include "engine/core/scene_object.h"
#include "engine/engine.h"

namespace Game {

void CJuMoveByY::CreateComponent(engine::SceneObject* rTarget, float fDelay, float fTime, float fMoveYFrom,
                                 float fMoveYTo, engine::Ease ease) {
  if (rTarget == nullptr) return;
  auto* rAnimator = rTarget->AddComponent<CJuMoveByY>();
  rAnimator->StartRoutine(rAnimator->CoRun(fDelay, fTime, fMoveYFrom, fMoveYTo, ease));
}

void CJuMoveByY::OnDisable() { Object().RemoveComponent(this); }

engine::Routine CJuMoveByY::CoRun(float fDelay, float fTime, float fMoveYFrom, float fMoveYTo, engine::Ease ease) {
  engine::Transform& rTransform = GetTransform();
  engine::Vec3 sPos = rTransform.Position();
  sPos.y += fMoveYFrom;
  rTransform.SetPosition(sPos);
  co_await engine::Seconds(fDelay);
  // Both values are offsets: the end is taken from where the object is now.
  const float fTo = rTransform.Position().y + fMoveYTo;
  engine::Tweens& rTweens = engine::GetTweens();
  const engine::TweenId nTween = rTweens.MoveY(Object(), fTo, fTime).SetEase(ease).Id();
  co_await engine::Seconds(fTime);
  // Tweens advance after routines resume: one more frame lets the tween land on its end value
  // before it is cancelled.
  co_await engine::NextFrame();
  rTweens.Cancel(nTween);
  Object().RemoveComponent(this);
}

}  // namespace Game
