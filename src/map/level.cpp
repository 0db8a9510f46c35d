#include "map/level.h"

#include "engine/backend/web_host.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/ui.h"
#include "engine/tween/tweens.h"
#include "game/play/message_play.h"
#include "game/play/messages.h"
#include "levels/levels.h"
#include "map/section.h"

namespace Map {

void CText::SetText(const std::string& szText) {
  text = szText;
  if (TextComponent != nullptr) TextComponent->SetText(szText);
}

void CStars::SetNumber(std::int32_t nNumber) {
  number = nNumber;
  const engine::Sprite* rTextures[] = {&StarTexture0, &StarTexture1, &StarTexture2, &StarTexture3};
  if (ImageComponent == nullptr || nNumber < 0 || nNumber > 3) return;
  ImageComponent->SetSprite(*rTextures[nNumber]);
}

void CLevel::SetLocked(bool bLocked) {
  locked = bLocked;
  if (PadlockImage != nullptr) PadlockImage->SetVisible(bLocked);
  if (TextObject != nullptr) TextObject->Object().SetActive(!bLocked);
  if (ButtonImage != nullptr) {
    const engine::Sprite& rLook = bLocked ? LockedTexture : OpenTexture;
    // A look that was never set keeps the present picture.
    if (rLook.IsValid()) ButtonImage->SetSprite(rLook);
  }
}

void CLevel::SetLevel(std::int32_t nLevel) {
  level = nLevel;
  // Players count from 1: index 0 reads "1", while its object is named "Level 0".
  if (TextObject != nullptr) TextObject->SetText(std::to_string(nLevel + 1));
  Object().SetName("Level " + std::to_string(nLevel));
}

void CLevel::SetStars(std::int32_t nStars) {
  stars = nStars;
  if (StarsObject != nullptr) StarsObject->SetNumber(nStars);
}

void CLevel::SetCleared(bool bCleared) {
  cleared = bCleared;
  if (ClearedImage != nullptr) ClearedImage->SetVisible(bCleared);
}

void CLevel::SetMine(std::int32_t nIndex, const Game::SMyLevel& sLevel, bool bEditable) {
  mine = sLevel;
  level = nIndex;
  if (TextObject != nullptr) TextObject->SetText(std::to_string(nIndex + 1));
  Object().SetName("My level " + std::to_string(nIndex));
  SetLocked(!sLevel.sFile);
  SetStars(sLevel.nStars);
  SetCleared(sLevel.nHiScore > 0 || sLevel.nStars > 0);
  if (EditButton != nullptr) EditButton->SetActive(bEditable && sLevel.sFile);
  if (DownloadButton != nullptr) DownloadButton->SetActive(engine::backend::web::InBrowser() && sLevel.sFile);
}

void CLevel::OnClickDownload() {
  if (!mine) return;
  std::string szError;
  const std::optional<std::string> szText = Game::CMyLevels::Export(mine->szName, szError);
  if (!szText) {
    engine::Log(engine::LogLevel::Error, "cannot hand on level " + mine->szName + ": " + szError);
    return;
  }
  engine::backend::web::OfferDownload(mine->szName + Game::CMyLevels::EXTENSION, *szText);
}

void CLevel::OnClickEdit() {
  if (!mine || !mine->sFile) return;
  CSection::OpenEditor(&*mine->sFile);
}

void CLevel::OnClick() {
  if (mine && !locked) {
    // Played in place of the current level for this run: its results go under its own keys
    // and the map's progress stays as it is.
    Game::CLevels::SetSharedLevel(*mine->sFile, mine->szKey);
    // Played from the map, it comes back to the map, whatever was played from the editor.
    Game::SetSharedHome(nullptr);
    engine::GetScenes().Load(CSection::SCENE_GAME_NAME);
    return;
  }
  if (!locked) {
    Game::CLevels::SetCurrentLevel(level);
    if (MessagePlay != nullptr) {
      MessagePlay->Show(Game::CLevels::CurrentLevel(), Game::CLevels::HiScore(), Game::CLevels::Stars());
    }
    return;
  }
  engine::GetTweens().Cancel(Object());
  GetTransform().SetLocalRotation(0.0f);
  StartRoutine(CoWobble());
}

engine::Routine CLevel::CoWobble() {
  engine::Tweens& rTweens = engine::GetTweens();
  rTweens.RotateZ(Object(), -5.0f, 0.05f);
  co_await engine::Seconds(0.05f);
  // Five round trips: ten swings of 0.05 s, over by the end of the wait.
  rTweens.RotateZ(Object(), 10.0f, 0.05f).SetPingPong(5);
  co_await engine::Seconds(0.5f);
  rTweens.RotateZ(Object(), 0.0f, 0.05f);
  co_await engine::Seconds(0.05f);
  rTweens.Cancel(Object());
  // The wait ends just before the tween's last step would land: finish the turn here, so
  // that the button never stays tilted.
  GetTransform().SetLocalRotation(0.0f);
}

}  // namespace Map
