/*
 * Moves shooters from the grid's supply through the paw into the crossbow, one at a time.
 * GetShooter draws one, and CoLoadCrossbow hands it on after the toss, which frees the paw for the
 * next draw. The held shooter is the state the methods share; null means an empty paw. Two counts
 * in the grid are kept apart: ShooterCounter drops with each draw, ShooterTotal with each bonus
 * throw.
 */
#include "game/launcher/squirrel.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/animator.h"
#include "game/launcher/crossbow.h"
#include "game/pieces/bounce_off_walls.h"
#include "game/pieces/bubble.h"
#include "game/pieces/effects.h"
#include "game/pieces/shooter.h"
#include "game/play/grid_play.h"
#include "game/ports/sound.h"

namespace Game {
namespace {

constexpr float kTossTime = 0.3f;
constexpr float kBonusInterval = 0.2f;

}  // namespace

void CSquirrel::Play(const char* szState) { animationController->Play(szState); }

void CSquirrel::GetShooter() {
  if (shooter != nullptr || Grid->ShooterCounter() == 0) return;
  const CColour::COLOUR colour = Grid->GetRandomBubbleColourFromBubblesLeftInGrid();
  if (colour == CColour::NO_COLOUR) return;
  CShooter* rShooter = CShooter::SpawnShooterColoured(Grasp, Grasp->GetTransform().Position(), colour);
  if (rShooter == nullptr) return;
  shooter = rShooter;
  rShooter->Grid = Grid;
  // Counted only after a successful spawn, so a failed one costs no shooter.
  Grid->SetShooterCounter(Grid->ShooterCounter() - 1);
}

// The shooter stays held during the 0.3 s toss, so GetShooter draws no second one, and Swap does
// nothing while the crossbow is empty.
engine::Routine CSquirrel::CoLoadCrossbow() {
  if (shooter == nullptr || Crossbow->Shooter() != nullptr || Grid->m_bBubblesInGrid == 0) co_return;
  Play(STATE_TOSS);
  shooter->Toss();
  co_await engine::Seconds(kTossTime);
  Crossbow->SetShooter(shooter);
  Play(STATE_IDLE);
  shooter = nullptr;
}

void CSquirrel::CheckShooterColour() {
  if (shooter == nullptr || Grid->IsBubbleColourStillInGrid(shooter->Colour())) return;
  // An emptied grid answers NO_COLOUR, which hides the shooter until the win bonus discards it.
  const CColour::COLOUR colour = Grid->GetRandomBubbleColourFromBubblesLeftInGrid();
  if (shooter->bubbleColour != nullptr) shooter->bubbleColour->SetColour(colour);
  if (shooter->fairyDust != nullptr) shooter->fairyDust->SetColour(CColour::GetColourRGBA(colour));
}

void CSquirrel::SetShooterFairydustOff() {
  if (shooter != nullptr && shooter->fairyDust != nullptr) shooter->fairyDust->Object().SetActive(false);
}

void CSquirrel::SetShooterFairydustOn() {
  if (shooter != nullptr && shooter->fairyDust != nullptr) shooter->fairyDust->Object().SetActive(true);
}

void CSquirrel::RemoveShooter() {
  if (shooter == nullptr) return;
  engine::SceneObject& rObject = shooter->Object();
  engine::GetTweens().Cancel(rObject);
  rObject.GetScene().GetPool().Recycle(rObject);
  shooter = nullptr;
}

// With 3 shooters left, the throws start at about 0, 0.2 and 0.4 s and the routine ends at about
// 0.6 s.
engine::Routine CSquirrel::CoShootRemainingShooters() {
  RemoveShooter();
  while (Grid->ShooterTotal() != 0) {
    animationController->Play(STATE_SHOOT, true);
    const auto colour = static_cast<CColour::COLOUR>(engine::GetPlayRandom().Range(0, CConst::TOTAL_BUBBLE_COLOURS));
    if (CBubble* rBubble = CBubble::SpawnBubbleColoured(&Object(), Grasp->GetTransform().Position(), colour)) {
      // Pooled bubbles keep what they were given, so a reused one may carry its bounce already.
      if (rBubble->Object().GetComponent<CBounceOffWalls>() == nullptr) {
        rBubble->Object().AddComponent<CBounceOffWalls>();
      }
      const float r = engine::GetPlayRandom().Value();
      // Runs on the bubble, so throws overlap. The sideways force is r * 30 - 5: r = 0 gives -5,
      // 0.5 gives 10 and 1 gives 25.
      rBubble->StartRoutine(rBubble->CoBounceFireUp({r * 30.0f - 5.0f, 90.0f}));
      // CoBounceFireUp hands Grid to the gem and raises its gem counter once the bubble turns
      // down, so it must be set by then.
      rBubble->Grid = Grid;
    }
    // Lowered even when no bubble could be spawned, or the loop would not end.
    Grid->SetShooterTotal(Grid->ShooterTotal() - 1);
    PlaySound(CSoundPort::WHOOSH);
    co_await engine::Seconds(kBonusInterval);
  }
}

void CSquirrel::OnPointerUp(const engine::PointerEvent& sEvent) {
  (void)sEvent;
  Swap();
}

void CSquirrel::Swap() {
  if (shooter == nullptr || Crossbow->Shooter() == nullptr) return;
  // Read before SetShooter replaces it, or the crossbow's shooter would be lost.
  CShooter* rOld = Crossbow->Shooter();
  Crossbow->SetShooter(shooter);
  Hold(rOld);
}

void CSquirrel::Hold(CShooter* rShooter) {
  shooter = rShooter;
  if (rShooter == nullptr) return;
  engine::Transform& rTransform = rShooter->GetTransform();
  rTransform.SetParent(&Grasp->GetTransform());
  rTransform.SetPosition(Grasp->GetTransform().Position());
  // Upright in the paw, whatever angle the bow was aimed at.
  rTransform.SetLocalRotation(0.0f);
}

}  // namespace Game
