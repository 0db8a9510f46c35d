#include "game/play/dialogs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/ui.h"
#include "engine/services/device.h"
#include "engine/tween/tweens.h"
#include "game/play/dialog_back.h"
#include "game/play/messages.h"
#include "game/ports/music.h"
#include "game/ports/sound.h"
#include "game/ports/volume.h"

namespace Game {

namespace {

constexpr float SLIDE_SECONDS = 0.3f;
constexpr float SETTLE_SECONDS = 0.5f;

void Slide(engine::SceneObject& rObject, float fX, float fSeconds, engine::Ease ease) {
  engine::GetTweens().MoveX(rObject, fX, fSeconds).SetEase(ease);
}

// Volumes are kept in tenths.
float RoundedToTenth(float fValue) { return static_cast<float>(std::lround(fValue * 10.0f)) / 10.0f; }

void PlayPop() { PlaySound(CSoundPort::POP); }

// Open: the back key works the dialog's close button; closed: it is on its way out.
void MarkOpen(engine::Component& rDialog, bool bOpen) { CDialogBack::SetOpen(rDialog.Object(), bOpen); }

engine::UiElement* RectOf(const engine::Component* rComponent) {
  return rComponent != nullptr ? rComponent->Object().GetComponent<engine::UiElement>() : nullptr;
}

}  // namespace

float HiddenX(const engine::SceneObject& rDialog) {
  const engine::Canvas* rCanvas = engine::Canvas::Of(rDialog);
  if (rCanvas == nullptr) return DIALOG_HIDDEN_X;
  // The canvas covers the whole screen: its right edge in world units, from its centre.
  const engine::Transform& rCanvasTransform = rCanvas->GetTransform();
  const float fUnits = std::abs(rCanvasTransform.LossyScale().x);
  const float fRightEdge = rCanvasTransform.Position().x + rCanvas->Size(engine::CurrentScreenSize()).x * 0.5f * fUnits;
  // Half the panel, and a tenth more for the ribbon and shadow that reach past it.
  float fHalfPanel = 0.0f;
  if (const auto* rPanel = rDialog.GetComponent<engine::UiElement>()) {
    fHalfPanel = rPanel->Width() * std::abs(rDialog.GetTransform().LossyScale().x) * 0.55f;
  }
  return std::max(DIALOG_HIDDEN_X, fRightEdge + fHalfPanel);
}

// --- Pause -------------------------------------------------------------------------------

void CMessagePaused::Show() {
  // Shown again while it slides out after Resume: that slide must not hide it at its end.
  StopAllRoutines();
  engine::GetTweens().Cancel(Object());
  Object().SetActive(true);
  MarkOpen(*this, true);
  StartRoutine(CoShow());
}

void CMessagePaused::OnButtonResumeClicked() {
  MarkOpen(*this, false);
  engine::GetTime().SetScale(1.0f);
  // A slide-in still waiting (the dialog was shown again while frozen) would freeze play
  // again behind the closed dialog, and its frozen slide would pull the dialog back.
  StopAllRoutines();
  engine::GetTweens().Cancel(Object());
  StartRoutine(CoHide());
}

void CMessagePaused::OnButtonQuitClicked() {
  // A slide-in whose wait ends in this frame would otherwise freeze the map it loads.
  StopAllRoutines();
  MarkOpen(*this, false);
  engine::GetTime().SetScale(1.0f);
  engine::GetScenes().Load(HomeScene());
}

void CMessagePaused::OnButtonHelpClicked() {
  if (Help == nullptr) return;
  OnButtonResumeClicked();
  Help->Show();
}

engine::Routine CMessagePaused::CoShow() {
  Slide(Object(), DIALOG_SHOWN_X, SLIDE_SECONDS, engine::Ease::OutBack);
  co_await engine::Seconds(SETTLE_SECONDS);
  engine::GetTime().SetScale(0.0f);
}

engine::Routine CMessagePaused::CoHide() {
  Slide(Object(), HiddenX(Object()), SLIDE_SECONDS, engine::Ease::InBack);
  co_await engine::Seconds(SETTLE_SECONDS);
  Object().SetActive(false);
}

// --- Blip and slider -----------------------------------------------------------------------

void CBlip::SetState(STATE value) {
  m_bState = value;
  if (imageComponent == nullptr) return;
  switch (value) {
    case OFF:
      imageComponent->SetSprite(spriteOff);
      imageComponent->SetEnabled(true);
      break;
    case ON:
      imageComponent->SetSprite(spriteOn);
      imageComponent->SetEnabled(true);
      break;
    case INVISIBLE: imageComponent->SetEnabled(false); break;
    default: break;
  }
}

// The value is always a whole number of steps, k / n: steps added in floats drift (five up
// and five down from 0.5 ended at 0.49999991, one blip short).
std::int32_t CSlider::Steps() const {
  const auto n = static_cast<std::int32_t>(Blips.size());
  return std::clamp(static_cast<std::int32_t>(std::lround(m_fValue * static_cast<float>(n))), 0, n);
}

void CSlider::SetSteps(std::int32_t nSteps) {
  const auto n = static_cast<std::int32_t>(Blips.size());
  m_fValue = n > 0 ? static_cast<float>(std::clamp(nSteps, 0, n)) / static_cast<float>(n) : 0.0f;
  UpdateGraphics();
}

void CSlider::SetValue(float fValue) {
  m_fValue = std::isfinite(fValue) ? std::clamp(fValue, 0.0f, 1.0f) : 0.0f;
  // A value between steps (a volume stored before the steps were exact) takes the nearest.
  if (!Blips.empty()) {
    SetSteps(Steps());
  } else {
    UpdateGraphics();
  }
}

void CSlider::OnButtonMinusClick() {
  if (Blips.empty()) return;
  SetSteps(Steps() - 1);
}

void CSlider::OnButtonPlusClick() {
  if (Blips.empty()) return;
  SetSteps(Steps() + 1);
}

void CSlider::UpdateGraphics() {
  const std::int32_t nLit = Steps();
  for (std::size_t i = 1; i <= Blips.size(); ++i) {
    CBlip* rBlip = Blips[i - 1];
    if (rBlip == nullptr) continue;
    rBlip->SetState(static_cast<std::int32_t>(i) <= nLit ? CBlip::ON : CBlip::OFF);
  }
}

void CSlider::Layout() {
  engine::UiElement* rMinus = RectOf(ButtonMinus);
  engine::UiElement* rFirstBlip = Blips.empty() ? nullptr : RectOf(Blips.front());
  if (rMinus == nullptr || rFirstBlip == nullptr) return;
  const float b = rMinus->Width();
  const float w = rFirstBlip->Width();
  const float n = static_cast<float>(Blips.size());
  for (std::size_t i = 0; i < Blips.size(); ++i) {
    if (Blips[i] == nullptr) continue;
    engine::Transform& rTransform = Blips[i]->GetTransform();
    engine::Vec3 sPos = rTransform.LocalPosition();
    sPos.x = w * static_cast<float>(i) - w * (n - 1.0f) * 0.5f;
    rTransform.SetLocalPosition(sPos);
  }
  const float fEnd = (b + w * n) * 0.5f;
  for (engine::Component* rButton :
       {static_cast<engine::Component*>(ButtonMinus), static_cast<engine::Component*>(ButtonPlus)}) {
    if (rButton == nullptr) continue;
    engine::Transform& rTransform = rButton->GetTransform();
    engine::Vec3 sPos = rTransform.LocalPosition();
    sPos.x = rButton == ButtonMinus ? -fEnd : fEnd;
    rTransform.SetLocalPosition(sPos);
  }
  if (engine::UiElement* rOwn = Object().GetComponent<engine::UiElement>()) rOwn->SetWidth(2.0f * b + w * n);
}

// --- Volume --------------------------------------------------------------------------------

void CMessageVolume::Show() {
  Object().SetActive(true);
  MarkOpen(*this, true);
  ResetSliders();
  StartRoutine(CoShow());
}

void CMessageVolume::ResetSliders() {
  sliderSound->SetValue(StoredVolume(SettingKeys::SOUND_VOLUME));
  sliderMusic->SetValue(StoredVolume(SettingKeys::MUSIC_VOLUME));
}

void CMessageVolume::OnButtonTickClicked() {
  engine::Settings& rSettings = engine::GetSettings();
  SettingKeys::SOUND_VOLUME.Set(rSettings, RoundedToTenth(sliderSound->Value()));
  SettingKeys::MUSIC_VOLUME.Set(rSettings, RoundedToTenth(sliderMusic->Value()));
  rSettings.Save();
  MarkOpen(*this, false);
  StartRoutine(CoHide());
}

void CMessageVolume::OnButtonCrossClicked() {
  ResetSliders();
  MarkOpen(*this, false);
  StartRoutine(CoHide());
}

void CMessageVolume::OnSoundVolumeChanged() {
  if (CSoundPort* rSound = CSoundPort::Get(); rSound != nullptr) {
    rSound->SetVolume(sliderSound->Value());
  }
  PlayPop();
}

void CMessageVolume::OnMusicVolumeChanged() {
  if (CMusicPort* rMusic = CMusicPort::Get(); rMusic != nullptr) {
    rMusic->SetVolume(sliderMusic->Value());
  }
  PlayPop();
}

engine::Routine CMessageVolume::CoShow() {
  Slide(Object(), DIALOG_SHOWN_X, SLIDE_SECONDS, engine::Ease::OutBack);
  co_await engine::Seconds(SETTLE_SECONDS);
}

engine::Routine CMessageVolume::CoHide() {
  Slide(Object(), HiddenX(Object()), SLIDE_SECONDS, engine::Ease::InBack);
  co_await engine::Seconds(SETTLE_SECONDS);
  Object().SetActive(false);
}

// --- Help ----------------------------------------------------------------------------------

void CMessageHelp::Show() {
  // Shown again while it slides out: that slide must not deactivate it at its end.
  StopAllRoutines();
  engine::GetTweens().Cancel(Object());
  Object().SetActive(true);
  MarkOpen(*this, true);
  Slide(Object(), DIALOG_SHOWN_X, 0.2f, engine::Ease::OutCirc);
}

void CMessageHelp::Hide() {
  StopAllRoutines();
  engine::GetTweens().Cancel(Object());
  MarkOpen(*this, false);
  StartRoutine(CoHide());
}

engine::Routine CMessageHelp::CoHide() {
  Slide(Object(), HiddenX(Object()), 0.5f, engine::Ease::InCirc);
  co_await engine::Seconds(0.5f);
  Object().SetActive(false);
}

void CScrollHelp::OnPointerUp(const engine::PointerEvent& sEvent) {
  (void)sEvent;
  MarkOpen(*this, false);
  StopAllRoutines();
  StartRoutine(CoHide());
}

engine::Routine CScrollHelp::CoShow() {
  engine::Transform& rTransform = GetTransform();
  rTransform.SetLocalPosition({-10.0f, 0.0f, rTransform.LocalPosition().z});
  co_return;
}

engine::Routine CScrollHelp::CoHide() {
  co_await engine::Seconds(2.0f);
  Object().Destroy();
}

}  // namespace Game

// --- Exit ------------------------------------------------------------------------------------

void CMessageExit::Show() {
  Object().SetActive(true);
  Game::MarkOpen(*this, true);
  StartRoutine(CoShow());
}

void CMessageExit::OnButtonYesClicked() {
  if (engine::Device* rDevice = engine::GetDevice()) {
    // A page cannot close itself: leaving goes back to the title, and on into play.
    if (!rDevice->CanQuit()) {
      engine::GetScenes().Load(Game::SCENE_TITLE);
      return;
    }
    rDevice->Quit();
  } else if (engine::Engine::Exists()) {
    engine::Engine::Current().Quit();
  }
}

void CMessageExit::OnButtonNoClicked() {
  Game::MarkOpen(*this, false);
  StartRoutine(CoHide());
}

engine::Routine CMessageExit::CoShow() {
  Game::Slide(Object(), Game::DIALOG_SHOWN_X, Game::SLIDE_SECONDS, engine::Ease::OutBack);
  co_await engine::Seconds(Game::SETTLE_SECONDS);
}

engine::Routine CMessageExit::CoHide() {
  Game::Slide(Object(), Game::HiddenX(Object()), Game::SLIDE_SECONDS, engine::Ease::InBack);
  co_await engine::Seconds(Game::SETTLE_SECONDS);
  Object().SetActive(false);
}
