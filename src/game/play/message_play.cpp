#include "game/play/message_play.h"

#include "base/texts.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/ui.h"
#include "engine/tween/tweens.h"
#include "game/play/dialog_back.h"
#include "game/play/dialogs.h"
#include "game/play/messages.h"

engine::Routine CMessageLoading::LoadLevel(std::string szName) {
  async = engine::GetScenes().LoadAsync(szName);
  while (async != nullptr) {
    if (async->IsDone()) {
      SetWidth(BAR_WIDTH);
      co_return;
    }
    SetWidth(async->Progress() * BAR_WIDTH);
    co_await engine::NextFrame();
  }
}

void CMessageLoading::SetWidth(float fWidth) {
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

void CMessagePlay::OnBackKey() {
  // Once Play is pressed the level is on its way: the key is taken and nothing else happens.
  if (MessageLoading != nullptr && MessageLoading->async != nullptr) return;
  OnButtonCloseClicked();
}

engine::Routine CMessagePlay::CoShow(std::int32_t nLevel, std::int32_t nHiscore, std::int32_t nStars) {
  for (std::int32_t n = 0; n < static_cast<std::int32_t>(Stars.size()); ++n) {
    if (Stars[n] != nullptr) Stars[n]->SetState(nStars > n ? CBigStar::ON : CBigStar::OFF);
  }
  engine::GetTweens().MoveX(Object(), DIALOG_SHOWN_X, 0.3f).SetEase(engine::Ease::OutBack);
  if (Level != nullptr) Level->SetText(Tr("Level %d", nLevel + 1));
  if (Hiscore != nullptr) Hiscore->SetText(std::to_string(nHiscore));
  co_await engine::Seconds(0.5f);
}

engine::Routine CMessagePlay::CoHide() {
  engine::GetTweens().MoveX(Object(), HiddenX(Object()), 0.3f).SetEase(engine::Ease::InBack);
  co_await engine::Seconds(0.5f);
  Object().SetActive(false);
}

}  // namespace Game
