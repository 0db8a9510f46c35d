// The squirrel: holds the next shooter, tosses it into the crossbow, swaps on a tap, and
// flings the unfired shooters up as bonus bubbles after a win.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace Game {

class CCrossbow;
class CGrid;
class CShooter;

/// Loads the crossbow. Holds at most one shooter, hanging from Grasp.
class CSquirrel : public engine::Component {
 public:
  static constexpr const char* STATE_IDLE = "Squirrel Idle";
  static constexpr const char* STATE_TOSS = "Squirrel Toss";
  static constexpr const char* STATE_SHOOT = "Squirrel Shoot";
  static constexpr const char* STATE_HAPPY = "Squirrel Happy";
  static constexpr const char* STATE_SAD = "Squirrel Sad";

  // Wired by BuildLauncher; the play scene's check requires every one.
  engine::Animator* animationController = nullptr;
  CCrossbow* Crossbow = nullptr;
  CGrid* Grid = nullptr;
  /// The paw: the held shooter hangs from it.
  engine::SceneObject* Grasp = nullptr;

  /// Takes a new shooter in a colour still in the grid, if it holds none and shooters remain
  /// to hand out.
  void GetShooter();
  /// Tosses the held shooter into the empty crossbow (0.3 s), while the grid has bubbles.
  engine::Routine CoLoadCrossbow();
  /// Recolours the held shooter when its colour has left the grid.
  void CheckShooterColour();
  /// Switches the held shooter's sparkle trail off (nothing when it holds none).
  void SetShooterFairydustOff();
  /// Switches the held shooter's sparkle trail on (nothing when it holds none).
  void SetShooterFairydustOn();
  /// Returns the held shooter to its pool.
  void RemoveShooter();
  /// The win bonus: every unfired shooter flies up as a bubble that turns into a gem.
  engine::Routine CoShootRemainingShooters();

  /// The held shooter, or null.
  CShooter* HeldShooter() const { return shooter; }
  /// Swaps the held shooter with the crossbow's (nothing unless both hold one).
  void Swap();
  /// Plays an animation state (nothing without a controller).
  void Play(const char* szState);

  /// A tap on the squirrel swaps its shooter with the crossbow's.
  void OnPointerUp(const engine::PointerEvent& sEvent) override;

 private:
  void Hold(CShooter* rShooter);

  CShooter* shooter = nullptr;
};

}  // namespace Game
