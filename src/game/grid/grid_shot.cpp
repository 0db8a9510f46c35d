// Resolution of a landed shot: the shot becomes a grid bubble, the rules run, the launcher
// reloads, and the level goes on, is won or is lost. The only place where a level ends.
#include "engine/core/scene_object.h"
#include "game/grid/grid.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/game_camera.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/shooter.h"
#include "game/play/hud.h"
#include "game/play/messages.h"
#include "levels/levels.h"

namespace Game {
namespace {

constexpr float kSettleTime = 0.25f;
constexpr float kWonPause = 1.0f;
constexpr float kBannerTime = 2.0f;
constexpr float kRecycleDelay = 1.0f;

}  // namespace

engine::Routine CGrid::CoShooterHitBubble(CShooter* rShooter, const engine::Collision* coll) {
  (void)coll;
  if (rShooter == nullptr) co_return;

  // Landing: all of it within the physics step of the hit, so that the pop, the effects and
  // the fall of one shot see the same frame.
  const POS sPos = rShooter->m_rLastVacantGridPosition;
  const engine::Vec2 sArea = GridToArea(sPos);
  rShooter->GetTransform().SetPosition({sArea.x, sArea.y, 0.0f});
  const CColour::COLOUR colour = rShooter->Colour();
  rShooter->StartRoutine(rShooter->CoRecycle(kRecycleDelay));
  // The new bubble, its pop, the special neighbours, the camera target and the fall.
  LandBubble(sPos, colour);
  if (Squirrel != nullptr) {
    Squirrel->CheckShooterColour();
    Squirrel->SetShooterFairydustOff();
  }
  co_await engine::Seconds(kSettleTime);

  // Reloading.
  if (GameCamera != nullptr) {
    co_await GameCamera->StartRoutine(GameCamera->CoScrollToBottomBubble(m_fLowestBubblePositionInGrid));
  }
  if (Squirrel != nullptr) Squirrel->SetShooterFairydustOn();
  if (Crossbow != nullptr) Crossbow->Reset();
  if (Squirrel != nullptr) {
    co_await Squirrel->StartRoutine(Squirrel->CoLoadCrossbow());
    Squirrel->GetShooter();
  }
  if (Message123 != nullptr && ShooterTotal() >= 1 && ShooterTotal() <= 3) Message123->Show(ShooterTotal());

  // Decision.
  if (m_bBubblesInGrid != 0 && ShooterTotal() != 0) co_return;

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
  }
}

}  // namespace Game
