// The level as a whole: the play scene's start, the level's introduction, the back key and
// the play screen's volume and pause buttons.
#include <string>

#include "app/adverts/adverts.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/grid/grid.h"
#include "game/launcher/game_camera.h"
#include "game/launcher/squirrel.h"
#include "game/play/dialog_back.h"
#include "game/play/dialogs.h"
#include "game/play/hud.h"
#include "game/play/messages.h"
#include "levels/levels.h"

namespace Game {
namespace {

constexpr float kGoalTime = 2.0f;

}  // namespace

void CGrid::Start() {
  if (CAdverts* rAdverts = CAdverts::Instance()) rAdverts->ShowInterstitial();

  // The camera is fitted for the same ratio (its visible height over 8); the highest camera
  // target after a shot keeps the top row in view on every screen.
  const float fRatio = CGameCamera::AspectRatio();
  m_fLowestBubblePositionAbsolute = fRatio * 8.0f * 0.5f - 10.5f;

  if (HiScore != nullptr) HiScore->SetNumber(CLevels::HiScore());
  if (Level != nullptr) Level->SetNumber(CLevels::CurrentLevel() + 1);
  if (Score != nullptr) Score->SetNumber(0);

  m_nActiveGemCounter = 0;
  m_bGameLoopStarted = true;
  m_hGameLoop = StartRoutine(CoGameLoop());
}

void CGrid::Update() {
  // Released rather than pressed, as the system's back key reports it. An open dialog
  // takes it as its close button; only over plain play does it pause.
  if (!engine::GetInput().BackReleased()) return;
  if (CDialogBack::TakeBackKey()) return;
  if (MessagePaused != nullptr) MessagePaused->Show();
}

engine::Routine CGrid::CoGameLoop() {
  // A layout without a bubble could never be won nor lost: rather than scroll through its
  // empty rows, the player goes back to the map.
  if (const std::int32_t nLevel = CLevels::CurrentLevel(); CLevels::ReadLayout(nLevel).rCells.empty()) {
    engine::Log(engine::LogLevel::Error, "level " + std::to_string(nLevel + 1) + " (index " + std::to_string(nLevel) +
                                             ") has no bubble in its layout; showing the map");
    CLevels::SetAutoPlayMessage(false);
    engine::GetScenes().Load(SCENE_MAP);
    co_return;
  }
  // The introduction is for the player to see: it waits while an interstitial covers it.
  for (CAdverts* rAdverts = CAdverts::Instance(); rAdverts != nullptr && rAdverts->InterstitialShowing();
       rAdverts = CAdverts::Instance()) {
    co_await engine::NextFrame();
  }
  m_bLoadStarted = true;
  m_hLoadLevel = StartRoutine(CoLoadLevel());
  co_await m_hLoadLevel;
  co_await StartRoutine(CoGoalMessage());
  co_await StartRoutine(CoMessageReadySetGoRun());

  if (Squirrel != nullptr) {
    Squirrel->GetShooter();
    co_await Squirrel->StartRoutine(Squirrel->CoLoadCrossbow());
    Squirrel->GetShooter();
  }

  const std::int32_t nLevel = CLevels::CurrentLevel();
  const auto nHelp = static_cast<std::size_t>(nLevel);
  if (nHelp < MessageHelp.size() && MessageHelp[nHelp] != nullptr) MessageHelp[nHelp]->Show();

  // Written directly: the gauge keeps the scene's look until the first star point arrives.
  m_nStarsCounter = 0;
  m_nStarsTotal = CLevels::LevelStarDifficulty[static_cast<std::size_t>(nLevel)];
}

engine::Routine CGrid::CoGoalMessage() {
  const std::int32_t nMessage = CLevels::Message();
  CMessageGoal* rMessage = nullptr;
  if (nMessage == CLevels::PopInTime) rMessage = MessagePopInTime;
  if (nMessage == CLevels::PopTheTop) rMessage = MessagePopTheTop;
  if (rMessage != nullptr) rMessage->Show();
  co_await engine::Seconds(kGoalTime);
  if (rMessage != nullptr) rMessage->Hide();
}

engine::Routine CGrid::CoMessageReadySetGoRun() {
  if (MessageReadySetGo == nullptr) co_return;
  engine::SceneObject& rObject = MessageReadySetGo->Object();
  rObject.SetActive(true);
  co_await MessageReadySetGo->StartRoutine(MessageReadySetGo->CoRun());
  rObject.SetActive(false);
}

void CGrid::OnButtonVolumeClicked() {
  if (MessageVolume != nullptr) MessageVolume->Show();
}

void CGrid::OnButtonPausedClicked() {
  if (MessagePaused != nullptr) MessagePaused->Show();
}

}  // namespace Game
