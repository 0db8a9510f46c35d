// The heads-up display of the play screen: counting numbers, the star gauge with its stars,
// the row of stars above the grid and three plain number labels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/tween/tweens.h"

namespace engine {
class Drawable;
class Scene;
class SceneObject;
class TextLabel;
class Transform;
class UiText;
}  // namespace engine

namespace Game {

/// A number that counts up to its value in steps, with a small squash-and-stretch pulse of
/// its label at each step. Counting down jumps at once.
class CAnimateNumber : public engine::Component {
 public:
  /// Where the number is shown (may be null: the count still runs).
  engine::UiText* text = nullptr;
  /// The number shown now.
  std::int32_t Start = 0;
  /// The number being counted to: the value of the counter.
  std::int32_t Number = 0;
  /// Seconds per counting step.
  float Delay = 0.1f;
  /// Share of the remaining distance covered per step.
  float Speed = 0.1f;

  /// Stops any count and shows nNumber at once.
  void SetNumber(std::int32_t nNumber);
  /// Stops any count and counts from what is shown to nNumber.
  void CycleToNumber(std::int32_t nNumber);
  /// Stops any count and counts from what is shown to Number + nNumber, so that additions
  /// made while a count runs are never lost.
  void AddThenCycleToNumber(std::int32_t nNumber);
  /// The value of the counter (Number).
  std::int32_t GetNumber() const { return Number; }
  /// One count: steps Start towards nNumber, pulsing the label at each step.
  engine::Routine CoUpdate(std::int32_t nNumber);

 private:
  void StopCount();
  void Show(std::int32_t n);

  engine::RoutineHandle m_sCount;
  engine::TweenId m_nPulse = 0;
};

/// One star of the gauge: a lit or an unlit picture.
class CStar : public engine::Component {
 public:
  engine::Sprite StarOnTexture;
  engine::Sprite StarOffTexture;

  /// The picture component it switches: a UiImage or a SpriteRenderer.
  void SetImageComponent(engine::Drawable* rImage) { ImageComponent = rImage; }
  /// Shows the lit picture when on, the unlit one when off.
  void SetState(bool bOn);

 private:
  engine::Drawable* ImageComponent = nullptr;
};

/// The star gauge: a bar that fills with star points and three stars at a third, two thirds
/// and all of it.
class CGuage : public engine::Component {
 public:
  /// The bar; its horizontal scale is the fill.
  engine::Transform* Level = nullptr;
  CStar* Star1 = nullptr;
  CStar* Star2 = nullptr;
  CStar* Star3 = nullptr;

  /// The fill, 0..1.
  float Percentage() const { return m_fPercentage; }
  /// Stores the fill and redraws the bar and the stars.
  void SetPercentage(float fValue);
  /// Stars earned: 3 only at a full gauge, 2 above 0.66, 1 above 0.33, else 0.
  std::int32_t Stars() const { return StarsAt(m_fPercentage); }
  /// The stars a fill of fPercentage earns, by the rule of Stars.
  static std::int32_t StarsAt(float fPercentage);

 private:
  float m_fPercentage = 0.0f;
};

/// The row of 33 small stars along the top of the grid, made when the object starts.
class CTopStars : public engine::Component {
 public:
  static constexpr std::size_t TOTAL_STARS = 33;

  /// Builds one star picture object in the scene (null: the small star art).
  std::function<engine::SceneObject*(engine::Scene&)> Star;
  /// The stars made at start, left to right.
  std::array<engine::SceneObject*, TOTAL_STARS> m_rStars{};

  /// Makes the stars at x = -4 + 0.25 i, y = 0.525, children of this object.
  void Start() override;
};

/// A best-score label in the world.
class CHiScore : public engine::Component {
 public:
  engine::TextLabel* label = nullptr;
  /// Shows nHiScore in decimal.
  void UpdateScore(std::int32_t nHiScore);
};

/// A score label in the world.
class CScore : public engine::Component {
 public:
  engine::TextLabel* label = nullptr;
  /// Shows nScore in decimal.
  void UpdateScore(std::int32_t nScore);
};

/// The play scene's level-number label in the world.
class CLevel : public engine::Component {
 public:
  engine::TextLabel* label = nullptr;
  /// Shows nLevel in decimal.
  void UpdateLevel(std::int32_t nLevel);
};

}  // namespace Game
