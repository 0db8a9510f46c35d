// The level as a whole: the play scene's start, the level's introduction, the resolution of
// each landed shot (reload, win and loss), the back key and the play screen's volume and pause
// buttons.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/shooter_number.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/shooter.h"
#include "game/play/dialog_back.h"
#include "game/play/dialogs.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/play/messages.h"
#include "game/ports/adverts.h"
#include "game/view/game_camera.h"
#include "levels/levels.h"

namespace Game {
namespace {

constexpr float kGoalTime = 2.0f;
constexpr float kSettleTime = 0.25f;
constexpr float kWonPause = 1.0f;
constexpr float kBannerTime = 2.0f;

}  // namespace

void CGrid::Start() {
  // A level's game is its own: its seed and shots decide it, whatever ran before it.
  engine::Engine::Current().RestartPlayRandom();
  if (CAdvertsPort* rAdverts = CAdvertsPort::Get()) rAdverts->ShowInterstitial();

  // The highest camera target after a shot keeps the top row in view on every screen. It is
  // taken from the view as fitted to the field's own width, so that what a tall screen shows
  // beyond the field's sides leaves the launcher where it was.
  m_fLowestBubblePositionAbsolute =
      HighestTarget(GameCamera != nullptr ? GameCamera->FieldHeight() : CGameCamera::Fit().fFieldHeight);
  if (GameCamera != nullptr) {
    // A new screen size moves that limit; a view held at the old one goes to the new one.
    GameCamera->OnRefit([this] {
      const float fOldLimit = m_fLowestBubblePositionAbsolute;
      m_fLowestBubblePositionAbsolute = HighestTarget(GameCamera->FieldHeight());
      const bool bAtLimit = m_fLowestBubblePositionInGrid >= fOldLimit - 1e-4f;
      const float fTarget = bAtLimit ? m_fLowestBubblePositionAbsolute
                                     : std::min(m_fLowestBubblePositionInGrid, m_fLowestBubblePositionAbsolute);
      if (fTarget == m_fLowestBubblePositionInGrid || IsLoadingLevel()) return;
      m_fLowestBubblePositionInGrid = fTarget;
      engine::Transform& rCamera = GameCamera->GetTransform();
      const engine::Vec3 sAt = rCamera.Position();
      rCamera.SetPosition({sAt.x, fTarget - GameCamera->m_fPositionOffset, sAt.z});
    });
  }

  if (HiScore != nullptr) HiScore->SetNumber(CLevels::HiScore());
  if (Level != nullptr) Level->SetNumber(CLevels::CurrentLevel() + 1);
  if (Score != nullptr) Score->SetNumber(0);

  m_nActiveGemCounter = 0;
  m_bGameLoopStarted = true;
  m_hGameLoop = StartRoutine(CoGameLoop());
}

void CGrid::Update() {
  engine::Input& rInput = engine::GetInput();
  // A tap on the play field during the goal or the count-in cuts them short, so that a
  // player who knows the level shoots within seconds. A tap on a button is that button's.
  if (rInput.PointerPressedThisFrame() && IsIntroductionRunning() && !m_bSkipIntro && !rInput.ModalActive() &&
      CDialogBack::Newest() == nullptr && rInput.UiObjectAt(rInput.PointerPosition()) == nullptr) {
    SkipIntroduction();
  }
  // A game that leaves the screen (a hidden browser tab) waits behind the pause dialog.
  if (rInput.HiddenThisFrame() && CDialogBack::Newest() == nullptr && MessagePaused != nullptr) {
    MessagePaused->Show();
    return;
  }
  // The volume button's key and pad button, over plain play only.
  if ((rInput.KeyPressed(engine::Key::Volume) || rInput.PadPressed(engine::PadButton::Y)) &&
      CDialogBack::Newest() == nullptr && !rInput.ModalActive() && !rInput.KeysConsumed()) {
    rInput.ConsumeKeys();
    OnButtonVolumeClicked();
    return;
  }
  // Released rather than pressed, as the system's back key reports it. An open dialog
  // takes it as its close button; only over plain play does it pause.
  if (!rInput.BackReleased()) return;
  // Once the level has ended the key belongs to its result dialog alone: a pause opened on
  // the way to that dialog would freeze it half way in.
  if (m_bLevelEnded) {
    if (IsResultDialogOpen()) CDialogBack::TakeBackKey();
    return;
  }
  if (CDialogBack::TakeBackKey()) return;
  if (MessagePaused != nullptr) MessagePaused->Show();
}

engine::Routine CGrid::CoGameLoop() {
  // A layout without a coloured bubble could never be won nor lost: rather than scroll through
  // its rows with an empty crossbow, the player goes back to the map.
  const std::int32_t nCurrent = CLevels::CurrentLevel();
  if (const std::string szWhy = CLevels::WhyUnplayable(nCurrent); !szWhy.empty()) {
    engine::Log(engine::LogLevel::Error, "level " + std::to_string(nCurrent + 1) + " (index " +
                                             std::to_string(nCurrent) + ") cannot be played: " + szWhy +
                                             "; showing the map");
    CLevels::SetAutoPlayMessage(false);
    engine::GetScenes().Load(HomeScene());
    co_return;
  }
  // The introduction is for the player to see: it waits while an interstitial covers it.
  for (CAdvertsPort* rAdverts = CAdvertsPort::Get(); rAdverts != nullptr && rAdverts->InterstitialShowing();
       rAdverts = CAdvertsPort::Get()) {
    co_await engine::NextFrame();
  }
  m_bLoadStarted = true;
  m_hLoadLevel = StartRoutine(CoLoadLevel());
  co_await m_hLoadLevel;
  if (!m_bSkipIntro) {
    m_hIntroMessage = StartRoutine(CoGoalMessage());
    co_await m_hIntroMessage;
  }
  if (!m_bSkipIntro) {
    m_hIntroMessage = StartRoutine(CoMessageReadySetGoRun());
    co_await m_hIntroMessage;
  }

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
  m_nStarsTotal = CLevels::LevelStarDifficulty(nLevel);
}

void CGrid::SkipIntroduction() {
  m_bSkipIntro = true;
  // The message running now goes at once; one still to come is never shown.
  if (m_hIntroMessage.Done()) return;
  m_hIntroMessage.Stop();
  for (CMessageGoal* rGoal : {MessagePopTheTop, MessagePopInTime}) {
    if (rGoal != nullptr && rGoal->Object().ActiveSelf()) rGoal->Hide();
  }
  if (MessageReadySetGo != nullptr) MessageReadySetGo->Object().SetActive(false);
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

engine::Routine CGrid::CoShooterHitBubble(CShooter* rShooter, const engine::Collision* coll) {
  if (rShooter == nullptr) co_return;

  // Landing: all of it within the physics step of the hit, so that the pop, the effects and
  // the fall of one shot see the same frame.
  LandShooter(rShooter, coll);
  if (Squirrel != nullptr) {
    Squirrel->CheckShooterColour();
    Squirrel->SetShooterFairydustOff();
  }
  co_await engine::Seconds(kSettleTime);

  // Reloading.
  co_await ScrollToBottomBubble(m_fLowestBubblePositionInGrid);
  if (Squirrel != nullptr) Squirrel->SetShooterFairydustOn();
  if (Crossbow != nullptr) Crossbow->Reset();
  if (Squirrel != nullptr) {
    co_await Squirrel->StartRoutine(Squirrel->CoLoadCrossbow());
    Squirrel->GetShooter();
  }
  if (Message123 != nullptr && ShooterTotal() >= 1 && ShooterTotal() <= 3) Message123->Show(ShooterTotal());

  // Decision.
  if (m_bBubblesInGrid != 0 && ShooterTotal() != 0) co_return;
  m_bLevelEnded = true;

  if (m_bBubblesInGrid != 0) {
    // Lost: the last gems land first, then the squirrel is sad.
    while (m_nActiveGemCounter != 0) co_await engine::NextFrame();
    if (Squirrel != nullptr) Squirrel->Play(CSquirrel::STATE_SAD);
    if (MessageWinLost != nullptr) MessageWinLost->Show(false);
    co_await engine::Seconds(kBannerTime);
    if (MessageLost != nullptr) MessageLost->Show(CLevels::CurrentLevel());
    co_return;
  }

  // Won: the bonus shots and the happy squirrel come before the wait for the gems.
  m_bLevelWon = true;
  co_await engine::Seconds(kWonPause);
  if (Squirrel != nullptr) {
    co_await Squirrel->StartRoutine(Squirrel->CoShootRemainingShooters());
    Squirrel->Play(CSquirrel::STATE_HAPPY);
  }
  while (m_nActiveGemCounter != 0) co_await engine::NextFrame();
  if (MessageWinLost != nullptr) MessageWinLost->Show(true);
  co_await engine::Seconds(kBannerTime);
  // The gauge finishes filling first: the stars shown and stored are those of every point.
  while (StarPointsPending() != 0) co_await engine::NextFrame();
  if (MessageWon != nullptr) {
    const std::int32_t nScore = Score != nullptr ? Score->GetNumber() : 0;
    const std::int32_t nStars = EarnedStars();
    MessageWon->Show(CLevels::CurrentLevel(), nScore, nStars);
    // The HUD's best says what the dialog's "New best!" does.
    if (HiScore != nullptr && HiScore->GetNumber() < nScore) HiScore->SetNumber(nScore);
  }
}

bool CGrid::IsResultDialogOpen() const {
  const CDialogBack* rNewest = CDialogBack::Newest();
  if (rNewest == nullptr) return false;
  const engine::SceneObject* rObject = &rNewest->Object();
  return (MessageWon != nullptr && rObject == &MessageWon->Object()) ||
         (MessageLost != nullptr && rObject == &MessageLost->Object());
}

std::int32_t CGrid::EarnedStars() const { return CGuage::StarsAt(StarRatio(StarsCounter() + StarPointsPending())); }

void CGrid::ShowShooterTotal(std::int32_t n) {
  if (ShooterNumber != nullptr) ShooterNumber->SetNumber(n);
}

void CGrid::ShowStarRatio(float fRatio) {
  if (Guage != nullptr) Guage->SetPercentage(fRatio);
}

void CGrid::AddScore(std::int32_t nPoints) {
  if (Score != nullptr) Score->AddThenCycleToNumber(nPoints);
}

Rules::SPlayView CGrid::PlayView() {
  const CGameCamera::SFit sFit = CGameCamera::Fit();
  Rules::SPlayView sView;
  sView.fVisibleHeight = sFit.fVisibleHeight;
  sView.fPositionOffset = CGameCamera::PositionOffset(sFit.fVisibleHeight / CConst::SCREEN_SIZEX);
  sView.fTopTarget = HighestTarget(sFit.fFieldHeight);
  return sView;
}

engine::RoutineHandle CGrid::ScrollToBottomBubble(float fY) {
  if (GameCamera == nullptr) return {};
  return GameCamera->StartRoutine(GameCamera->CoScrollToBottomBubble(fY));
}

void CGrid::OnButtonVolumeClicked() {
  if (MessageVolume != nullptr) MessageVolume->Show();
}

void CGrid::OnButtonPausedClicked() {
  if (MessagePaused != nullptr) MessagePaused->Show();
}

}  // namespace Game
