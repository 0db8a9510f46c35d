/*
 * Builds the sliding dialogs (pause, volume, level hints, leaving) and drives them from opening to
 * closing. Each Build assembles one object tree and hooks its buttons and its CDialogBack to the
 * dialog's own handlers; Show activates the object, marks it open and slides it in. The closing
 * handlers mark it closed at once, so keys and taps go back to the screen, while a coroutine
 * slides the panel out and deactivates it. The pause dialog also stops game time, which slides and
 * waits run on, so the scale has to be 1 before a slide can move. The volume dialog edits two
 * stepped sliders, whose clicks change the live volume and whose tick stores it.
 */
#include "game/play/dialogs.h"

#include <algorithm>
#include <cmath>

#include "base/texts.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/ui.h"
#include "engine/services/device.h"
#include "engine/tween/tweens.h"
#include "game/play/button_focus.h"
#include "game/play/dialog_back.h"
#include "game/play/grid_play.h"
#include "game/play/help.h"
#include "game/play/messages.h"
#include "game/play/ui_build.h"
#include "game/ports/music.h"
#include "game/ports/sound.h"
#include "game/ports/volume.h"
#include "levels/levels.h"

namespace Game {

namespace {

// The settle time has to stay longer than the slide: the coroutines start a slide, wait the settle
// time and then freeze time or deactivate the object, here 0.2 seconds after the panel has
// arrived.
constexpr float SLIDE_SECONDS = 0.3f;
constexpr float SETTLE_SECONDS = 0.5f;

// Only starts the tween and returns at once; a caller that needs the slide finished waits for it
// itself.
void Slide(engine::SceneObject& rObject, float fX, float fSeconds, engine::Ease ease) {
  engine::GetTweens().MoveX(rObject, fX, fSeconds).SetEase(ease);
}

// Volumes are kept in tenths.
float RoundedToTenth(float fValue) { return static_cast<float>(std::lround(fValue * 10.0f)) / 10.0f; }

void PlayPop() { PlaySound(CSoundPort::POP); }

// Open: the back key works the dialog's close button; closed: it is on its way out.
void MarkOpen(engine::Component& rDialog, bool bOpen) { CDialogBack::SetOpen(rDialog.Object(), bOpen); }

// Null both for a null component and for an object without a UI rectangle, so callers need a
// single check.
engine::UiElement* RectOf(const engine::Component* rComponent) {
  return rComponent != nullptr ? rComponent->Object().GetComponent<engine::UiElement>() : nullptr;
}

// Builds one slider row with its two end buttons and its blips; bSound picks which of the dialog's
// two volume handlers the clicks reach. Those handlers read the slider through rVolume's own
// field, which the caller fills only after this returns, so nothing in here may call them.
CSlider* AddSlider(engine::Scene& rScene, engine::SceneObject* rDialog, const std::string& szKind, float fY,
                   CMessageVolume* rVolume, bool bSound) {
  engine::SceneObject* rObject = AddUiObject(rScene, szKind + "Slider", rDialog, {0.0f, fY});
  auto* rRect = rObject->AddComponent<engine::UiImage>();
  rRect->SetVisible(false);  // only its rectangle is used: the slider's extent
  rRect->SetRaycastTarget(false);
  rRect->SetSize({400.0f, 80.0f});
  auto* rSlider = rObject->AddComponent<CSlider>();
  // A stop of the keys' focus, which steps it with left and right; the pointer has the two
  // buttons.
  rObject->AddComponent<engine::UiButton>();

  // Each button steps the slider, then tells the dialog, in that order.
  auto changed = [rVolume, bSound] {
    if (bSound) {
      rVolume->OnSoundVolumeChanged();
    } else {
      rVolume->OnMusicVolumeChanged();
    }
  };
  // Both buttons and all blips are created at the centre; Layout gives them their places further
  // down.
  engine::UiButton* rMinus =
      AddButton(rScene, szKind + "Minus", rObject, "button_minus", {0.0f, 0.0f}, [rSlider, changed] {
        rSlider->OnButtonMinusClick();
        changed();
      });
  // The slider reaches its end button through this component: Layout moves it, and the keys' focus
  // clicks and highlights the button on its object.
  rSlider->ButtonMinus = rMinus->Object().AddComponent<CButtonMinus>();
  engine::UiButton* rPlus =
      AddButton(rScene, szKind + "Plus", rObject, "button_plus", {0.0f, 0.0f}, [rSlider, changed] {
        rSlider->OnButtonPlusClick();
        changed();
      });
  rSlider->ButtonPlus = rPlus->Object().AddComponent<CButtonPlus>();

  const engine::Sprite sOff = UiSprite("blip_off");
  const engine::Sprite sOn = UiSprite("blip_on");
  for (int n = 0; n < VOLUME_BLIPS; ++n) {
    engine::UiImage* rImage = AddImage(rScene, "Blip" + std::to_string(n), rObject, "blip_off", {0.0f, 0.0f});
    auto* rBlip = rImage->Object().AddComponent<CBlip>();
    rBlip->imageComponent = rImage;
    rBlip->spriteOff = sOff;
    rBlip->spriteOn = sOn;
    rSlider->Blips.push_back(rBlip);
  }
  // Comes after the buttons and blips are attached, since Layout returns without a minus button or
  // a first blip and centres the row by the blip count.
  rSlider->Layout();
  // A starting position that lights half the row; Show replaces it with the stored volume. The
  // blips must be in the list by now, or the value would not snap to a step.
  rSlider->SetValue(0.5f);
  return rSlider;
}

}  // namespace

// World x at which the dialog lies wholly past the right edge, worked out at each call so that it
// follows the present screen size. For a canvas centred on 0, 2000 wide at scale 0.01, the edge is
// at 10; a panel 800 wide at the same scale adds 800 * 0.01 * 0.55 = 4.4, giving 14.4.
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
  // DIALOG_HIDDEN_X is the least distance; wide screens and wide panels push the dialog further
  // out.
  return std::max(DIALOG_HIDDEN_X, fRightEdge + fHalfPanel);
}

// --- Pause -------------------------------------------------------------------------------

void CMessagePaused::Show() {
  // Shown again while it slides out after Resume: that slide must not hide it at its end.
  StopAllRoutines();
  engine::GetTweens().Cancel(Object());
  Object().SetActive(true);
  // Activation opens the dialog through CDialogBack::OnEnable, but a dialog still sliding out is
  // already active and gets no such call, so it has to be marked here as well.
  MarkOpen(*this, true);
  StartRoutine(CoShow());
}

void CMessagePaused::OnButtonResumeClicked() {
  // Closed before the slide, so that the back key and the veil let go of the screen at once and
  // not half a second later.
  MarkOpen(*this, false);
  // Must come before CoHide: at scale 0 neither its slide nor its wait would advance, and the
  // dialog would stay where it is.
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
  // A freeze outlasts the scene it was made in, so time is set running before the map loads.
  engine::GetTime().SetScale(1.0f);
  engine::GetScenes().Load(HomeScene());
}

void CMessagePaused::OnButtonHelpClicked() {
  if (Help == nullptr) return;
  // Resuming first sets time running, which the hint's slide needs, and closes this dialog before
  // the hint opens as the newest one. Play goes on while the hint is read.
  OnButtonResumeClicked();
  Help->Show();
}

// Freezes time only after the slide has settled, because the slide itself runs on game time and
// would stop midway. Play therefore runs on for half a second behind the opening dialog.
engine::Routine CMessagePaused::CoShow() {
  Slide(Object(), DIALOG_SHOWN_X, SLIDE_SECONDS, engine::Ease::OutBack);
  co_await engine::Seconds(SETTLE_SECONDS);
  engine::GetTime().SetScale(0.0f);
}

engine::Routine CMessagePaused::CoHide() {
  Slide(Object(), HiddenX(Object()), SLIDE_SECONDS, engine::Ease::InBack);
  co_await engine::Seconds(SETTLE_SECONDS);
  // Deactivating also takes the dialog off the list of enabled dialogs, through
  // CDialogBack::OnDisable.
  Object().SetActive(false);
}

// --- Blip and slider -----------------------------------------------------------------------

void CBlip::SetState(STATE value) {
  // The state is kept even without a picture to show it on.
  m_bState = value;
  if (imageComponent == nullptr) return;
  switch (value) {
    case OFF:
      imageComponent->SetSprite(spriteOff);
      // Needed in both visible states, since an earlier INVISIBLE leaves the picture disabled.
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
  // Rounding absorbs float error: with ten blips 0.49999991 becomes 4.9999991 and so 5, where
  // truncation would give 4. Without blips the result is 0.
  return std::clamp(static_cast<std::int32_t>(std::lround(m_fValue * static_cast<float>(n))), 0, n);
}

// Stores the step count as an exact fraction, clamped to the row: with ten blips 12 gives 1.0 and
// -1 gives 0, so clicks past either end change nothing. The test on n avoids a division by zero.
void CSlider::SetSteps(std::int32_t nSteps) {
  const auto n = static_cast<std::int32_t>(Blips.size());
  m_fValue = n > 0 ? static_cast<float>(std::clamp(nSteps, 0, n)) / static_cast<float>(n) : 0.0f;
  UpdateGraphics();
}

void CSlider::SetValue(float fValue) {
  // A NaN would pass through clamp unchanged and has no meaningful rounding, so anything not
  // finite becomes 0.
  m_fValue = std::isfinite(fValue) ? std::clamp(fValue, 0.0f, 1.0f) : 0.0f;
  // A value between steps (a volume stored before the steps were exact) takes the nearest.
  if (!Blips.empty()) {
    // With ten blips 0.33 is 3.3 steps, rounds to 3 and is stored as 0.3.
    SetSteps(Steps());
  } else {
    // Without blips there is no step to snap to, so the clamped value stays as given.
    UpdateGraphics();
  }
}

void CSlider::OnButtonMinusClick() {
  // SetSteps would turn the value into 0 when there are no blips; returning here keeps it.
  if (Blips.empty()) return;
  SetSteps(Steps() - 1);
}

void CSlider::OnButtonPlusClick() {
  if (Blips.empty()) return;
  SetSteps(Steps() + 1);
}

void CSlider::UpdateGraphics() {
  const std::int32_t nLit = Steps();
  // Counts from 1 so that the index compares directly with the number lit: 3 steps light blips 1
  // to 3.
  for (std::size_t i = 1; i <= Blips.size(); ++i) {
    CBlip* rBlip = Blips[i - 1];
    if (rBlip == nullptr) continue;
    rBlip->SetState(static_cast<std::int32_t>(i) <= nLit ? CBlip::ON : CBlip::OFF);
  }
}

// Centres the blip row on the slider and sets the buttons flush against its ends. It takes the
// first blip's width for all blips and the minus button's for both buttons, so art of mixed widths
// would leave gaps or overlaps.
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
    // With ten blips 30 wide the centres run from -135 to 135, and the row covers -150 to 150.
    sPos.x = w * static_cast<float>(i) - w * (n - 1.0f) * 0.5f;
    rTransform.SetLocalPosition(sPos);
  }
  // Half the row plus half a button: for buttons 80 wide and that row, (80 + 300) / 2 = 190, so
  // the minus button covers -230 to -150 and just touches the blips.
  const float fEnd = (b + w * n) * 0.5f;
  for (engine::Component* rButton :
       {static_cast<engine::Component*>(ButtonMinus), static_cast<engine::Component*>(ButtonPlus)}) {
    if (rButton == nullptr) continue;
    engine::Transform& rTransform = rButton->GetTransform();
    engine::Vec3 sPos = rTransform.LocalPosition();
    sPos.x = rButton == ButtonMinus ? -fEnd : fEnd;
    rTransform.SetLocalPosition(sPos);
  }
  // The slider's own rectangle spans the row and both buttons, 2 * 80 + 300 = 460 in the same
  // example.
  if (engine::UiElement* rOwn = Object().GetComponent<engine::UiElement>()) rOwn->SetWidth(2.0f * b + w * n);
}

// --- Volume --------------------------------------------------------------------------------

void CMessageVolume::Show() {
  Object().SetActive(true);
  MarkOpen(*this, true);
  // Reads the stored volumes afresh at every opening, whatever the sliders showed before.
  ResetSliders();
  StartRoutine(CoShow());
}

void CMessageVolume::ResetSliders() {
  // Both sliders are used unchecked, here and in the click handlers; Build has to have set them.
  sliderSound->SetValue(StoredVolume(SettingKeys::SOUND_VOLUME));
  sliderMusic->SetValue(StoredVolume(SettingKeys::MUSIC_VOLUME));
}

// The clicks have already passed the new volumes to the ports, so what is left is to store them.
// Rounding to tenths keeps float noise out of the settings.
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
    // Set before the pop plays, so that the pop lets the player hear the new level. Without a
    // sound port the step still shows on the slider.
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

// Leaves the time scale alone, unlike the pause dialog's slide-in.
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
  // No coroutine is needed here, as nothing has to happen once the slide has ended.
  Slide(Object(), DIALOG_SHOWN_X, 0.2f, engine::Ease::OutCirc);
}

void CMessageHelp::Hide() {
  // A second press, or the back key, during the slide-out starts it again from where the panel is,
  // and only one deactivation stays pending.
  StopAllRoutines();
  engine::GetTweens().Cancel(Object());
  MarkOpen(*this, false);
  StartRoutine(CoHide());
}

engine::Routine CMessageHelp::CoHide() {
  Slide(Object(), HiddenX(Object()), 0.5f, engine::Ease::InCirc);
  // The wait matches the slide's length; change both together, or the panel vanishes before it is
  // off the screen.
  co_await engine::Seconds(0.5f);
  Object().SetActive(false);
}

void CScrollHelp::OnPointerUp(const engine::PointerEvent& sEvent) {
  (void)sEvent;
  // Has an effect only if the object carries a CDialogBack.
  MarkOpen(*this, false);
  // Another release within the two seconds starts the wait over instead of adding a second one.
  StopAllRoutines();
  StartRoutine(CoHide());
}

// Puts the object in place in one step, without a slide, and keeps its depth.
engine::Routine CScrollHelp::CoShow() {
  engine::Transform& rTransform = GetTransform();
  rTransform.SetLocalPosition({-10.0f, 0.0f, rTransform.LocalPosition().z});
  co_return;
}

engine::Routine CScrollHelp::CoHide() {
  co_await engine::Seconds(2.0f);
  // Destroyed, not deactivated, so this help cannot be shown a second time.
  Object().Destroy();
}

// --- Building ------------------------------------------------------------------------------

CMessagePaused* CMessagePaused::Build(engine::Scene& rScene, engine::SceneObject* rCanvas, CMessageHelp* rHelp) {
  engine::SceneObject* rDialog =
      MakeDialog(rScene, rCanvas, "MessagePaused", "dialog_panel_small", DIALOG_HIDDEN_RIGHT, true);
  auto* rPaused = rDialog->AddComponent<CMessagePaused>();
  rPaused->Help = rHelp;
  // The back key resumes play. The raw pointer held here and by the buttons points to a component
  // on this same dialog object.
  rDialog->AddComponent<CDialogBack>([rPaused] { rPaused->OnButtonResumeClicked(); });
  AddRibbon(rScene, rDialog, 230.0f, Tr("Paused"));
  // With a help to show again, its button sits between the other two, which move apart.
  const float fSide = rHelp != nullptr ? 170.0f : 120.0f;
  AddButton(rScene, "Resume", rDialog, "button_play", {-fSide, 10.0f}, [rPaused] { rPaused->OnButtonResumeClicked(); });
  AddCaption(rScene, rDialog, Tr("Resume"), {-fSide, -120.0f});
  if (rHelp != nullptr) {
    AddButton(rScene, "Help", rDialog, "button_help", {0.0f, 10.0f}, [rPaused] { rPaused->OnButtonHelpClicked(); });
  }
  AddButton(rScene, "Quit", rDialog, "button_map", {fSide, 10.0f}, [rPaused] { rPaused->OnButtonQuitClicked(); });
  AddCaption(rScene, rDialog, Tr("Map"), {fSide, -120.0f});
  // Left until the children are added, so that they get the dialog layer too.
  SetSortingLayerTree(*rDialog, DIALOG_LAYER);
  return rPaused;
}

CMessageVolume* CMessageVolume::Build(engine::Scene& rScene, engine::SceneObject* rCanvas) {
  engine::SceneObject* rDialog =
      MakeDialog(rScene, rCanvas, "MessageVolume", "dialog_panel", DIALOG_HIDDEN_RIGHT, true);
  auto* rVolume = rDialog->AddComponent<CMessageVolume>();
  // The back key counts as the cross, so it stores nothing.
  rDialog->AddComponent<CDialogBack>([rVolume] { rVolume->OnButtonCrossClicked(); });
  AddRibbon(rScene, rDialog, 400.0f, Tr("Volume"));
  AddImage(rScene, "SoundIcon", rDialog, "icon_sound", {-150.0f, 240.0f});
  AddText(rScene, "SoundLabel", rDialog, Tr("Sounds"), 40.0f, {240.0f, 60.0f}, {30.0f, 240.0f});
  rVolume->sliderSound = AddSlider(rScene, rDialog, "Sound", 140.0f, rVolume, true);
  AddImage(rScene, "MusicIcon", rDialog, "icon_music", {-150.0f, 0.0f});
  AddText(rScene, "MusicLabel", rDialog, Tr("Music"), 40.0f, {240.0f, 60.0f}, {30.0f, 0.0f});
  rVolume->sliderMusic = AddSlider(rScene, rDialog, "Music", -100.0f, rVolume, false);
  // The focus starts on the tick; by reading order alone it would start on the sound slider, the
  // topmost stop.
  FocusFirst(*rDialog, AddButton(rScene, "Tick", rDialog, "button_tick", {-110.0f, -270.0f},
                                 [rVolume] { rVolume->OnButtonTickClicked(); }));
  AddButton(rScene, "Cross", rDialog, "button_cross", {110.0f, -270.0f},
            [rVolume] { rVolume->OnButtonCrossClicked(); });
  SetSortingLayerTree(*rDialog, DIALOG_LAYER);
  return rVolume;
}

CMessageHelp* CMessageHelp::Build(engine::Scene& rScene, engine::SceneObject* rCanvas, const std::string& szTitle,
                                  const std::string& szText, const char* szPicture, const char* szMark) {
  engine::SceneObject* rDialog =
      MakeDialog(rScene, rCanvas, "MessageHelp", "dialog_panel_small", DIALOG_HIDDEN_RIGHT, false);
  auto* rHelp = rDialog->AddComponent<CMessageHelp>();
  rDialog->AddComponent<CDialogBack>([rHelp] { rHelp->Hide(); });
  AddRibbon(rScene, rDialog, 230.0f, szTitle);
  AddText(rScene, "Text", rDialog, szText, 29.0f, {600.0f, 220.0f}, {0.0f, 35.0f});
  AddButton(rScene, "Hide", rDialog, "button_tick", {0.0f, -150.0f}, [rHelp] { rHelp->Hide(); });
  // The kind the hint is about, on either side of the button.
  if (szPicture != nullptr) {
    for (const float fX : {-170.0f, 170.0f}) {
      engine::UiImage* rPicture = AddImage(rScene, "Picture", rDialog, szPicture, {fX, -150.0f});
      rPicture->SetSize({84.0f, 84.0f});
      // A mark is a child of its picture, so one given without a picture is ignored.
      if (szMark != nullptr) AddImage(rScene, "Mark", &rPicture->Object(), szMark, {0.0f, 0.0f});
    }
  }
  SetSortingLayerTree(*rDialog, DIALOG_LAYER);
  return rHelp;
}

// Builds a hint for each level that names one, and leaves null in the list for the others; the
// list is indexed by level, counted from 0.
void BuildPlayDialogs(engine::Scene& rScene, engine::SceneObject* rCanvas, CGrid& rGrid) {
  // Help first, so that the pause and volume dialogs draw over a hint still on screen.
  rGrid.MessageHelp.assign(CLevels::LevelData().size(), nullptr);
  for (std::size_t n = 0; n < rGrid.MessageHelp.size(); ++n) {
    const std::string& szKey = CLevels::LevelHelp(static_cast<std::int32_t>(n));
    // An empty key is the normal case of a level without a hint and is passed over silently, while
    // an unknown key is logged as an error.
    if (szKey.empty()) continue;
    const CHelpTexts::SEntry* rEntry = CHelpTexts::Find(szKey);
    if (rEntry == nullptr) {
      engine::Log(engine::LogLevel::Error, "level " + std::to_string(n + 1) + " names the hint \"" + szKey +
                                               "\", which there is not; it starts without one");
      continue;
    }
    rGrid.MessageHelp[n] = CMessageHelp::Build(rScene, rCanvas, Tr(rEntry->szTitle), Tr(rEntry->szText),
                                               rEntry->szPicture, rEntry->szMark);
  }
  rGrid.MessageVolume = CMessageVolume::Build(rScene, rCanvas);
  // Each level plays in a scene of its own, built once the level is chosen.
  const auto nLevel = static_cast<std::size_t>(CLevels::CurrentLevel());
  // A negative current level turns into a huge unsigned number and fails the range test, just like
  // one past the end. Either way, and for a level without a hint, the pause dialog gets no help
  // button.
  rGrid.MessagePaused =
      CMessagePaused::Build(rScene, rCanvas, nLevel < rGrid.MessageHelp.size() ? rGrid.MessageHelp[nLevel] : nullptr);
}

}  // namespace Game

// --- Exit ------------------------------------------------------------------------------------

void CMessageExit::Show() {
  Object().SetActive(true);
  Game::MarkOpen(*this, true);
  StartRoutine(CoShow());
}

// Quits through the device when there is one, and otherwise through the engine if it exists. The
// dialog is not slid out first, since the scene or the whole program goes away with it.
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
  // Closed at once, so that the screen below takes keys again while the panel slides out.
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

CMessageExit* CMessageExit::Build(engine::Scene& rScene, engine::SceneObject* rCanvas) {
  engine::SceneObject* rDialog =
      Game::MakeDialog(rScene, rCanvas, "MessageExit", "dialog_panel_small", Game::DIALOG_HIDDEN_RIGHT, true);
  auto* rExit = rDialog->AddComponent<CMessageExit>();
  // The back key answers No, so pressing it at the question returns to the screen below.
  rDialog->AddComponent<Game::CDialogBack>([rExit] { rExit->OnButtonNoClicked(); });
  Game::AddRibbon(rScene, rDialog, 230.0f, Tr("Leaving?"));
  Game::AddText(rScene, "Question", rDialog, Tr("Do you want to stop\nplaying Hexpop?"), 40.0f, {560.0f, 140.0f},
                {0.0f, 85.0f});
  Game::AddButton(rScene, "Yes", rDialog, "button_tick", {-120.0f, -75.0f}, [rExit] { rExit->OnButtonYesClicked(); });
  Game::AddCaption(rScene, rDialog, Tr("Yes"), {-120.0f, -160.0f});
  // The focus starts on No; by reading order it would start on Yes, left of it in the same row,
  // and a hasty Enter would leave the game.
  Game::FocusFirst(*rDialog, Game::AddButton(rScene, "No", rDialog, "button_cross", {120.0f, -75.0f},
                                             [rExit] { rExit->OnButtonNoClicked(); }));
  Game::AddCaption(rScene, rDialog, Tr("No"), {120.0f, -160.0f});
  Game::SetSortingLayerTree(*rDialog, Game::DIALOG_LAYER);
  return rExit;
}
