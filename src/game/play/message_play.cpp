/*
 * Drives the map's dialog for one level, and the loading bar that appears once Play is pressed.
 * Build makes the whole dialog off screen to the right and wires its labels, stars and bar; Show
 * then activates it and slides it in, and Close slides it out and deactivates it. Play hands over
 * to CMessageLoading, which polls the scene load once a frame. The load pointer async links the
 * two: Play and the back key both read it to tell whether a load has begun.
 */
#include "game/play/message_play.h"

#include "base/texts.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/render/ui.h"
#include "engine/tween/tweens.h"
#include "game/play/dialog_back.h"
#include "game/play/dialogs.h"
#include "game/play/messages.h"
#include "game/play/ui_build.h"

// The name is taken by value, so the coroutine owns its copy however late its body runs. A null
// load ends the routine at once.
engine::Routine CMessageLoading::LoadLevel(std::string szName) {
  async = engine::GetScenes().LoadAsync(szName);
  while (async != nullptr) {
    if (async->IsDone()) {
      SetWidth(BAR_WIDTH);
      co_return;
    }
    // The width follows the progress as a share of 240: a progress of 0.5 gives 120 units.
    SetWidth(async->Progress() * BAR_WIDTH);
    co_await engine::NextFrame();
  }
}

void CMessageLoading::SetWidth(float fWidth) {
  // Without a bar the load is still followed to its end.
  if (Percentage != nullptr) Percentage->SetWidth(fWidth);
}

namespace Game {

void CMessagePlay::Show(std::int32_t nLevel, std::int32_t nHiscore, std::int32_t nStars) {
  Object().SetActive(true);
  CDialogBack::SetOpen(Object(), true);
  StartRoutine(CoShow(nLevel, nHiscore, nStars));
}

void CMessagePlay::OnButtonPlayClicked() {
  if (MessageLoading == nullptr) return;
  // A second press while the play scene loads would start the load over.
  if (MessageLoading->async != nullptr && !MessageLoading->async->IsDone()) return;
  MessageLoading->Object().SetActive(true);
  MessageLoading->StartRoutine(MessageLoading->LoadLevel("Game"));
}

void CMessagePlay::OnButtonCloseClicked() {
  CDialogBack::SetOpen(Object(), false);
  StartRoutine(CoHide());
}

// async is not cleared once set, so the key stays taken even after the load is done, whereas Play
// is refused only until then.
void CMessagePlay::OnBackKey() {
  // Once Play is pressed the level is on its way: the key is taken and nothing else happens.
  if (MessageLoading != nullptr && MessageLoading->async != nullptr) return;
  OnButtonCloseClicked();
}

engine::Routine CMessagePlay::CoShow(std::int32_t nLevel, std::int32_t nHiscore, std::int32_t nStars) {
  for (std::int32_t n = 0; n < static_cast<std::int32_t>(Stars.size()); ++n) {
    // Star n lights when nStars exceeds n: 2 lights stars 0 and 1, 0 lights none, and 3 or more
    // lights them all.
    if (Stars[n] != nullptr) Stars[n]->SetState(nStars > n ? CBigStar::ON : CBigStar::OFF);
  }
  engine::GetTweens().MoveX(Object(), DIALOG_SHOWN_X, 0.3f).SetEase(engine::Ease::OutBack);
  // nLevel is an index, so 0 reads as level 1.
  if (Level != nullptr) Level->SetText(Tr("Level %d", nLevel + 1));
  if (Hiscore != nullptr) Hiscore->SetText(std::to_string(nHiscore));
  co_await engine::Seconds(0.5f);
}

engine::Routine CMessagePlay::CoHide() {
  engine::GetTweens().MoveX(Object(), HiddenX(Object()), 0.3f).SetEase(engine::Ease::InBack);
  // The wait outlasts the 0.3 s slide; deactivating sooner would hide the dialog while still
  // moving.
  co_await engine::Seconds(0.5f);
  Object().SetActive(false);
}

CMessagePlay* CMessagePlay::Build(engine::Scene& rScene, engine::SceneObject* rCanvas) {
  engine::SceneObject* rDialog = MakeDialog(rScene, rCanvas, "MessagePlay", "dialog_panel", DIALOG_HIDDEN_RIGHT, true);
  auto* rPlay = rDialog->AddComponent<CMessagePlay>();
  rDialog->AddComponent<CDialogBack>([rPlay] { rPlay->OnBackKey(); });
  rPlay->Level = AddRibbon(rScene, rDialog, 400.0f, Tr("Level %d", 1));

  const std::array<engine::Vec2, 3> sStarAt = {{{-185.0f, 190.0f}, {0.0f, 225.0f}, {185.0f, 190.0f}}};
  const engine::Sprite sOn = UiSprite("star_big_full");
  const engine::Sprite sOff = UiSprite("star_big_empty");
  for (std::size_t n = 0; n < sStarAt.size(); ++n) {
    engine::UiImage* rImage = AddImage(rScene, "Star" + std::to_string(n), rDialog, "star_big_empty", sStarAt[n]);
    auto* rStar = rImage->Object().AddComponent<CBigStar>();
    rStar->SetImageComponent(rImage);
    rStar->StarOnTexture = sOn;
    rStar->StarOffTexture = sOff;
    rPlay->Stars[n] = rStar;
  }

  AddImage(rScene, "BestInset", rDialog, "dialog_inset", {0.0f, 10.0f});
  AddImage(rScene, "BestIcon", rDialog, "icon_best", {-200.0f, 10.0f});
  AddText(rScene, "BestCaption", rDialog, Tr("Best"), 38.0f, {160.0f, 60.0f}, {-95.0f, 10.0f});
  rPlay->Hiscore = AddText(rScene, "Hiscore", rDialog, "0", 44.0f, {260.0f, 70.0f}, {110.0f, 10.0f});

  FocusFirst(*rDialog, AddButton(rScene, "Play", rDialog, "button_play", {0.0f, -170.0f},
                                 [rPlay] { rPlay->OnButtonPlayClicked(); }));
  AddButton(rScene, "Close", rDialog, "button_close", {290.0f, 330.0f}, [rPlay] { rPlay->OnButtonCloseClicked(); });

  engine::SceneObject* rLoadingObject = AddUiObject(rScene, "MessageLoading", rDialog, {0.0f, -320.0f});
  AddImage(rScene, "Frame", rLoadingObject, "loading_bar_frame", {0.0f, 0.0f});
  // Half the bar's width to the left: x = -120, where the fill's left end stays as it grows.
  engine::UiImage* rFill =
      AddImage(rScene, "Percentage", rLoadingObject, "loading_bar_fill", {-CMessageLoading::BAR_WIDTH * 0.5f, 0.0f});
  rFill->SetPivot({0.0f, 0.5f});  // grows to the right from the bar's left end
  rFill->SetWidth(0.0f);
  auto* rLoading = rLoadingObject->AddComponent<CMessageLoading>();
  rLoading->Percentage = rFill;
  rLoadingObject->SetActive(false);
  rPlay->MessageLoading = rLoading;

  // Done last, when every child is in the tree.
  SetSortingLayerTree(*rDialog, DIALOG_LAYER);
  return rPlay;
}

}  // namespace Game
