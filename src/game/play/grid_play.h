// The level as a whole: the play scene's one grid, with the scene references its play loop
// drives (camera, launcher, HUD, messages and dialogs). The storage and rules it builds on are
// CGridRules (game/grid/grid.h), which know nothing of the play screen.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "game/grid/grid.h"
#include "game/rules/play_model.h"

// Two of the play-scene messages live outside the namespace.
class CMessageReadySetGo;
class CMessageWinLost;

namespace Game {

class CGameCamera;
class CCrossbow;
class CSquirrel;
class CGuage;
class CAnimateNumber;
class CShooterNumber;
class CMessage123;
class CMessageWon;
class CMessageLost;
class CMessageGoal;
class CMessageHelp;
class CMessageVolume;
class CMessagePaused;

/// The grid of the play scene: the rules, and the level run on them. When the scene starts it
/// asks for an interstitial, fills the HUD and runs CoGameLoop; each landed shot is then
/// resolved by CoShooterHitBubble, the only place where a level ends.
class CGrid : public CGridRules {
 public:
  /// The highest camera target after a shot, for a field of that height: the top row stays in
  /// view on every screen.
  static float HighestTarget(float fFieldHeight) { return fFieldHeight * 0.5f - 10.5f; }
  /// The view a level is played in on this screen, as the play model needs it: where the
  /// crossbow stands follows the screen's shape.
  static Rules::SPlayView PlayView();

  // --- Scene references, wired by the scene (null: the step that needs one is skipped) ---
  CGameCamera* GameCamera = nullptr;
  CCrossbow* Crossbow = nullptr;
  CSquirrel* Squirrel = nullptr;
  CGuage* Guage = nullptr;
  CAnimateNumber* HiScore = nullptr;
  CAnimateNumber* Level = nullptr;
  CAnimateNumber* Score = nullptr;
  CShooterNumber* ShooterNumber = nullptr;
  CMessageReadySetGo* MessageReadySetGo = nullptr;
  CMessage123* Message123 = nullptr;
  CMessageWinLost* MessageWinLost = nullptr;
  CMessageWon* MessageWon = nullptr;
  CMessageLost* MessageLost = nullptr;
  CMessageGoal* MessagePopTheTop = nullptr;
  CMessageGoal* MessagePopInTime = nullptr;
  /// One entry per level index; a null entry (or an index past the end) means no help.
  std::vector<CMessageHelp*> MessageHelp;
  CMessageVolume* MessageVolume = nullptr;
  CMessagePaused* MessagePaused = nullptr;

  // --- Shot resolution --------------------------------------------------------------------
  /// Turns a landed shooter into a grid bubble in its SettleCell, runs the rules, reloads,
  /// and decides the level. coll is the contact that stopped the shot (its other object the
  /// bubble touched), or null for a shot that passed the top edge; it is read at once.
  engine::Routine CoShooterHitBubble(CShooter* rShooter, const engine::Collision* coll) override;

  // --- The level as a whole ---------------------------------------------------------------
  /// Scene start: asks for an interstitial, fills the HUD and starts CoGameLoop.
  void Start() override;
  /// The back key: an open dialog's close button, else the pause dialog; once the level has
  /// ended, only the result dialog's.
  void Update() override;
  /// The level's introduction: load, goal, count-in, first reload, help, star counters.
  engine::Routine CoGameLoop();
  /// Ends the goal message or count-in now showing and skips the one still to come; the
  /// level's loading and the first reload run as ever.
  void SkipIntroduction();
  /// Shows the level's goal message for 2 seconds.
  engine::Routine CoGoalMessage();
  /// Runs the ready-set-go count-in on its own object.
  engine::Routine CoMessageReadySetGoRun();
  /// True while CoLoadLevel builds the grid (for reports of scripted runs).
  bool IsLoadingLevel() const { return !m_bLoadStarted || !m_hLoadLevel.Done(); }
  /// True until the introduction has ended (loading included).
  bool IsIntroductionRunning() const { return !m_bGameLoopStarted || !m_hGameLoop.Done(); }
  /// True once a shot's resolution has found the level won (for reports of scripted runs).
  bool IsLevelWon() const { return m_bLevelWon; }
  /// True once a shot's resolution has found the level won or lost.
  bool IsLevelEnded() const { return m_bLevelEnded; }
  /// Whether the newest open dialog is the won or the lost dialog.
  bool IsResultDialogOpen() const;
  /// The stars that every star point of the level earns, those still on their way included,
  /// by the gauge's rule.
  std::int32_t EarnedStars() const;
  void OnButtonVolumeClicked();
  void OnButtonPausedClicked();

 protected:
  // The rules' score, gauge, shots left and camera scroll, on the play screen.
  void ShowShooterTotal(std::int32_t n) override;
  void ShowStarRatio(float fRatio) override;
  void AddScore(std::int32_t nPoints) override;
  engine::RoutineHandle ScrollToBottomBubble(float fY) override;

 private:
  // The introduction's routines, watched only by the reports of scripted runs.
  engine::RoutineHandle m_hGameLoop;
  engine::RoutineHandle m_hLoadLevel;
  // The goal message or count-in being awaited, which a tap may stop.
  engine::RoutineHandle m_hIntroMessage;
  bool m_bSkipIntro = false;
  bool m_bGameLoopStarted = false;
  bool m_bLoadStarted = false;
  bool m_bLevelWon = false;
  bool m_bLevelEnded = false;
};

}  // namespace Game
