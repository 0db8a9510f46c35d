/*
 * Turns game values into what the play screen shows. The counter is a routine that moves Start
 * towards Number; its public setters stop a running count first, so two counts never write the
 * same label. The gauge passes one fill value on to its bar and stars, and the row of small stars
 * is built once at start. Label and bar pointers may be null, in which case only the drawing is
 * skipped.
 */
#include "game/play/hud.h"

#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui.h"
#include "game/pieces/template.h"

namespace Game {

// --- CAnimateNumber --------------------------------------------------------------------

void CAnimateNumber::SetNumber(std::int32_t nNumber) {
  StopCount();
  Number = nNumber;
  // Start moves along with Number, so a later count begins from this value and not from an older
  // one.
  Start = nNumber;
  Show(nNumber);
}

void CAnimateNumber::CycleToNumber(std::int32_t nNumber) {
  StopCount();
  Number = nNumber;
  m_sCount = StartRoutine(CoUpdate(nNumber));
}

void CAnimateNumber::AddThenCycleToNumber(std::int32_t nNumber) {
  StopCount();
  // The target is taken from the value, not from what is shown: nothing added is lost, even
  // while the display is off and no count can run.
  Number += nNumber;
  m_sCount = StartRoutine(CoUpdate(Number));
}

engine::Routine CAnimateNumber::CoUpdate(std::int32_t nNumber) {
  // Repeats what the callers set, so the value also holds when this routine is started directly.
  Number = nNumber;
  engine::Tweens& rTweens = engine::GetTweens();
  while (Start < Number) {
    // The added 1 keeps the count moving once the share truncates to 0: with Speed 0.1, 0 to 100
    // goes 11, 20 and so on, and the last few steps are 1 each.
    Start = Start + static_cast<std::int32_t>(std::trunc(static_cast<float>(Number - Start) * Speed)) + 1;
    Show(Start);
    // Half the delay squashes the label and half restores it, so a step lasts about as long as the
    // plain wait used without a label.
    const float fHalf = Delay * 0.5f;
    if (text != nullptr) {
      const float fZ = text->GetTransform().LocalScale().z;
      m_nPulse = rTweens.Scale(text->Object(), {1.15f, 0.85f, fZ}, fHalf).Id();
      co_await engine::Seconds(fHalf);
      m_nPulse = rTweens.Scale(text->Object(), {1.0f, 1.0f, fZ}, fHalf).Id();
      co_await engine::Seconds(fHalf);
    } else {
      co_await engine::Seconds(Delay);
    }
  }
  // Counting down (or arriving) shows the target at once.
  Start = Number;
  Show(Number);
}

void CAnimateNumber::StopCount() {
  if (m_sCount.Done()) return;
  m_sCount.Stop();
  // A count stopped in the middle of a pulse would leave the label squashed.
  engine::GetTweens().Cancel(m_nPulse);
  if (text != nullptr) {
    const float fZ = text->GetTransform().LocalScale().z;
    text->GetTransform().SetLocalScale({1.0f, 1.0f, fZ});
  }
}

void CAnimateNumber::Show(std::int32_t n) {
  if (text != nullptr) text->SetText(std::to_string(n));
}

// --- CStar, CGuage ---------------------------------------------------------------------

void CStar::SetState(bool bOn) {
  const engine::Sprite& sSprite = bOn ? StarOnTexture : StarOffTexture;
  // A null picture fails both casts, so the call then does nothing.
  if (auto* rImage = dynamic_cast<engine::UiImage*>(ImageComponent)) {
    rImage->SetSprite(sSprite);
  } else if (auto* rSprite = dynamic_cast<engine::SpriteRenderer*>(ImageComponent)) {
    rSprite->SetSprite(sSprite);
  }
}

void CGuage::SetPercentage(float fValue) {
  // The value is stored unclamped; callers keep it within 0..1.
  m_fPercentage = fValue;
  if (Level != nullptr) {
    const engine::Vec3 sScale = Level->LocalScale();
    Level->SetLocalScale({fValue, sScale.y, sScale.z});
  }
  // The third star lights just before the gauge is full; it is earned only at full.
  if (Star1 != nullptr) Star1->SetState(fValue > 0.33f);
  if (Star2 != nullptr) Star2->SetState(fValue > 0.66f);
  if (Star3 != nullptr) Star3->SetState(fValue > 0.99f);
}

std::int32_t CGuage::StarsAt(float fPercentage) {
  // The test is for exactly 1.0f: a fill of 0.995 lights the third star in SetPercentage but still
  // earns 2 here.
  if (fPercentage == 1.0f) return 3;
  if (fPercentage > 0.66f) return 2;
  if (fPercentage > 0.33f) return 1;
  return 0;
}

// --- CTopStars -------------------------------------------------------------------------

void CTopStars::Start() {
  engine::Scene& rScene = Object().GetScene();
  for (std::size_t n = 0; n < TOTAL_STARS; ++n) {
    engine::SceneObject* rStar = nullptr;
    if (Star) {
      rStar = Star(rScene);
    } else {
      rStar = rScene.CreateObject("Top Star");
      auto* rSprite = rStar->AddComponent<engine::SpriteRenderer>(CTemplate::FindSprite("star_small"));
      rSprite->SetSortingLayer("Bubbles");
      rSprite->SetSortingOrder(-1);
    }
    // A builder may return null; that slot of m_rStars then stays null, and the other stars keep
    // their places.
    if (rStar == nullptr) continue;
    engine::Transform& rTransform = rStar->GetTransform();
    // The row is centred on x = 0: star 0 sits at -4 and star 32 at -4 + 0.25 * 32 = 4.
    rTransform.SetPosition({-4.0f + 0.25f * static_cast<float>(n), 0.525f, 0.0f});
    rTransform.SetRotation(0.0f);
    rTransform.SetParent(&GetTransform(), true);
    m_rStars[n] = rStar;
  }
}

// --- Plain labels ----------------------------------------------------------------------

void CHiScore::UpdateScore(std::int32_t nHiScore) {
  if (label != nullptr) label->SetText(std::to_string(nHiScore));
}

void CScore::UpdateScore(std::int32_t nScore) {
  if (label != nullptr) label->SetText(std::to_string(nScore));
}

void CLevel::UpdateLevel(std::int32_t nLevel) {
  // Shown as given, with no 1 added, so the caller passes the number the player should read and
  // not an index.
  if (label != nullptr) label->SetText(std::to_string(nLevel));
}

}  // namespace Game
