#include "game/play/fx_scene.h"

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/tween/tweens.h"

namespace Game {
namespace {

// The opacity of every drawable of the object and its descendants, as an alpha tween sets it.
void SetAlpha(engine::SceneObject& rObject, float fAlpha) {
  for (const auto& rComponent : rObject.Components()) {
    if (auto* rTarget = dynamic_cast<engine::AlphaTarget*>(rComponent.get())) rTarget->SetAlpha(fAlpha);
  }
  for (engine::Transform* rChild : rObject.GetTransform().Children()) SetAlpha(rChild->Object(), fAlpha);
}

}  // namespace

// --- Grow, hold, shrink -------------------------------------------------------------------

void CLTGrowDelayShrink::OnEnable() { StartRoutine(CoGrowDelayShrink()); }

engine::Routine CLTGrowDelayShrink::CoGrowDelayShrink() {
  engine::Tweens& rTweens = engine::GetTweens();
  // Out of sight at once, then in and up together.
  rTweens.Alpha(Object(), 0.0f, 0.0001f);
  rTweens.Alpha(Object(), 1.0f, FadeUpTime).SetDelay(0.0001f);
  rTweens.Scale(Object(), {GrowShrinkSize, GrowShrinkSize, 1.0f}, FadeUpTime);
  co_await engine::Seconds(FadeUpTime);
  co_await engine::Seconds(FadeShowTime);
  rTweens.Alpha(Object(), 0.0f, FadeDownTime);
  rTweens.Scale(Object(), {0.0f, 0.0f, 0.0f}, FadeDownTime);
  co_await engine::Seconds(FadeDownTime);
  // The tweens' last step would come after this routine in the frame; cancelled here, their
  // end values are set by hand.
  rTweens.Cancel(Object());
  SetAlpha(Object(), 0.0f);
  GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
}

// --- The others -----------------------------------------------------------------------------

void CFxDeleteAfter::Start() {
  Invoke([this] { Object().Destroy(); }, Delay);
}

void CFxMouseUpZoomOut::OnPointerUp(const engine::PointerEvent& sEvent) {
  (void)sEvent;
  engine::GetTweens().Scale(Object(), {0.0f, 0.0f, 0.0f}, Time).SetDelay(Delay);
}

void CFxMoveTo::Start() { engine::GetTweens().Move(Object(), To, Time).SetDelay(Delay); }

void CFxShake::Start() { engine::GetTweens().RotateZ(Object(), Amount.z, Time).SetDelay(Delay); }

void CFxShakeRotation::Start() { engine::GetTweens().RotateZ(Object(), Amount.z, Time).SetDelay(Delay); }

}  // namespace Game
