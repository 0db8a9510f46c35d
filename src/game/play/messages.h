// The messages around a level: the goal, the ready-set-go count-in, the last-shots warning,
// the win or lose banner and the two result dialogs with their counting score and big stars.
//
// Each message is a component on its own object of the play scene's message canvas. The
// slides move the object's world x: in to x = 0 (the centre of the view), out to x = 10.
#pragma once

#include <array>
#include <cstdint>

#include "base/lazy_singleton.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

namespace engine {
class Drawable;
class Scene;
class SceneObject;
class UiImage;
class UiText;
}  // namespace engine

/// Marks the goal message of goal PopTheTop ("Pop them all!").
class CMessagePopTheTop : public engine::Component {};

/// Marks the goal message of goal PopInTime.
class CMessagePopInTime : public engine::Component {};

/// The count-in before the first shot: "Ready?", "Set...", "Go!", half a second each (each word
/// grows in and fades in over 0.15 s, stays 0.15 s and fades out over 0.15 s). The play loop
/// activates its object before CoRun and deactivates it after.
class CMessageReadySetGo : public CLazySingleton<CMessageReadySetGo> {
 public:
  /// The three words in the player's language, each a child object of its own; one at a time
  /// is active. Null entries are skipped.
  std::array<engine::SceneObject*, 3> Words{};

  /// The three words one after another (1.5 s), then every tween on the object is cancelled.
  engine::Routine CoRun();
};

/// The win or lose banner: bounces in, stays, fades out (1.8 s), then hides itself.
class CMessageWinLost : public engine::Component {
 public:
  engine::UiImage* image = nullptr;
  engine::Sprite Win;
  engine::Sprite Lost;

  /// Shows the win banner when bWin, else the lose banner.
  void Show(bool bWin);

 private:
  engine::Routine CoShow();
};

namespace Game {

/// The box of the words "New best!" on the win dialog's burst (canvas units, the burst
/// unscaled), inside its rays.
inline constexpr engine::Vec2 NEW_BEST_BOX{320.0f, 56.0f};

/// A big star of the play and win dialogs.
class CBigStar : public engine::Component {
 public:
  enum STATE : std::int32_t { INVISIBLE = -1, OFF = 0, ON = 1 };

  engine::Sprite StarOnTexture;
  engine::Sprite StarOffTexture;

  /// The picture it switches: a UiImage or a SpriteRenderer (null: the one on its object).
  void SetImageComponent(engine::Drawable* rImage) { ImageComponent = rImage; }

  /// The state last set.
  STATE State() const { return state; }
  /// Stores the state and shows it: hidden, the unlit or the lit picture. Any other value is
  /// stored and changes nothing else.
  void SetState(STATE value);

  /// Finds its picture on its own object when none was set.
  void Awake() override;

 private:
  engine::Drawable* ImageComponent = nullptr;
  STATE state = OFF;
};

/// A goal message: slides in, gives a little squash, rests and slides out again (1.6 s).
class CMessageGoal : public engine::Component {
 public:
  /// Activates the message and runs its animation.
  void Show();
  /// Deactivates it at once.
  void Hide();

 private:
  engine::Routine CoAnimate();
};

/// The warning after a shot when only 3, 2 or 1 shots are left.
class CMessage123 : public engine::Component {
 public:
  /// Pictures for 1, 2 and 3 shots left.
  std::array<engine::Sprite, 3> Number;
  engine::UiImage* image = nullptr;

  /// Shows the picture for nNumber (1..3); other numbers show nothing.
  void Show(std::int32_t nNumber);

 private:
  engine::Routine CoShow();
};

/// The dialog after a won level: stores the best score and stars, counts the score up with the
/// big stars lighting on the way, and leaves for the map by its buttons.
class CMessageWon : public engine::Component {
 public:
  /// "MessageWon": the level's title, three big stars over a glow, the score, "new best", and
  /// Previous (to the map), Replay and Next; the back key works Previous.
  static CMessageWon* Build(engine::Scene& rScene, engine::SceneObject* rCanvas);

  // Wired by the dialog's builder; the play scene's check requires every one.
  std::array<CBigStar*, 3> BigStars{};
  engine::UiText* Score = nullptr;
  engine::UiText* Title = nullptr;
  /// The "New best!" label, shown after the count when the score beat the stored best.
  engine::SceneObject* TextHiScore = nullptr;
  /// The caption above the score.
  engine::SceneObject* TextScore = nullptr;
  /// The Next button, hidden after the last level.
  engine::SceneObject* ButtonNext = nullptr;

  /// Records the result of level nLevel (an index) and starts the count of nScore with nStars.
  void Show(std::int32_t nLevel, std::int32_t nScore, std::int32_t nStars);

  /// Plays the same level again.
  void OnButtonReplay();
  /// Moves on to the next level (up to the last) and opens its play dialog on the map.
  void OnButtonNext();
  /// Moves on like Next but shows the map only.
  void OnButtonPrevious();

  /// The best score stored before this win (what the count compares with).
  std::int32_t PreviousBest() const { return m_nPreviousBest; }

 private:
  engine::Routine CoShow(std::int32_t nScore, std::int32_t nStars);
  engine::Routine CoAnimateStar(std::int32_t n);
  void RecordPositions();

  engine::Vec3 TextScorePos{};
  engine::Vec3 TextHiScorePos{};
  engine::Vec3 ScorePos{};
  bool m_bPositionsRecorded = false;
  std::int32_t m_nPreviousBest = 0;
};

/// The dialog after a lost level.
class CMessageLost : public engine::Component {
 public:
  /// "MessageLost": the level's title, the sad squirrel, QuitLevel and TryAgain; the back key
  /// works QuitLevel.
  static CMessageLost* Build(engine::Scene& rScene, engine::SceneObject* rCanvas);

  /// Wired by the dialog's builder; the play scene's check requires it.
  engine::UiText* Title = nullptr;

  /// Shows the dialog for level nLevel (an index). Nothing is stored.
  void Show(std::int32_t nLevel);

  /// Plays the same level again (the map opens its play dialog).
  void OnTryAgain();
  /// Leaves for the map without opening a level.
  void OnQuitLevel();

 private:
  engine::Routine CoShow();
};

/// The scene name every result button loads.
inline constexpr const char* SCENE_MAP = "Map";
/// The scene the exit dialog goes back to where the application cannot close itself.
inline constexpr const char* SCENE_TITLE = "Title";
/// The play scene: a shared level is played again in it, never from the map.
inline constexpr const char* SCENE_PLAY = "Game";

/// The scene the result and pause dialogs go back to: the map, or the scene that set itself as
/// the shared level's home (the level editor) while that shared level is played.
const char* HomeScene();
/// Makes szScene the home of the shared level about to be played; null: the map.
void SetSharedHome(const char* szScene);

}  // namespace Game
