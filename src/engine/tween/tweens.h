// Tweens: position, scale, rotation and alpha animated over scaled time.
//
//   auto id = GetTweens().MoveLocalY(obj, 2.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).Id();
//   GetTweens().Cancel(obj);            // every tween of obj
//
// Easing curves come from the tweeny library.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

/// Every easing curve the game names. Tweens that name none are linear.
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InCirc, OutCirc, InOutCirc,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
};

/// The eased fraction for t in [0, 1] (0 at 0, 1 at 1; back and elastic overshoot).
float Evaluate(Ease ease, float t);

/// What a drawable component implements so that alpha tweens reach it (sprites, UI
/// images, texts, particle systems).
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float Alpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

using TweenId = std::uint64_t;

/// Sets the options of a tween that was just created. Valid until the next tween is created.
class TweenSetup {
 public:
  TweenSetup& SetEase(Ease ease);
  /// Seconds of scaled time before it starts moving (its start value is read then).
  TweenSetup& SetDelay(float seconds);
  /// Goes to the end and back; `count` round trips, or without end for -1.
  TweenSetup& SetPingPong(int count = -1);
  /// Called once when the tween completes (never for a cancelled one).
  TweenSetup& OnComplete(std::function<void()> fn);
  TweenId Id() const { return id_; }

 private:
  friend class Tweens;
  TweenSetup(class Tweens& owner, std::size_t index, TweenId id) : owner_(owner), index_(index), id_(id) {}
  class Tweens& owner_;
  std::size_t index_;
  TweenId id_;
};

/// All running tweens. Advanced once a frame by the frame loop, after the routines.
class Tweens {
 public:
  Tweens();
  ~Tweens();

  TweenSetup Move(SceneObject& object, Vec3 to, float seconds);       ///< world position
  TweenSetup MoveX(SceneObject& object, float to, float seconds);     ///< world x
  TweenSetup MoveY(SceneObject& object, float to, float seconds);     ///< world y
  TweenSetup MoveLocal(SceneObject& object, Vec3 to, float seconds);
  TweenSetup MoveLocalX(SceneObject& object, float to, float seconds);
  TweenSetup MoveLocalY(SceneObject& object, float to, float seconds);
  TweenSetup Scale(SceneObject& object, Vec3 to, float seconds);      ///< local scale
  TweenSetup RotateZ(SceneObject& object, float toDegrees, float seconds);  ///< local z rotation
  /// Alpha of every AlphaTarget on the object and its descendants.
  TweenSetup Alpha(SceneObject& object, float to, float seconds);
  /// A plain value tween: fn(value) each frame from `from` to `to`.
  TweenSetup Value(SceneObject& object, float from, float to, float seconds, std::function<void(float)> fn);

  /// Cancels every tween of the object (not of its children).
  void Cancel(SceneObject& object);
  void Cancel(TweenId id);
  bool IsTweening(const SceneObject& object) const;
  std::size_t Count() const;

  /// Advances every tween by `seconds` of scaled time.
  void Advance(float seconds);

 private:
  friend class TweenSetup;
  struct Impl;
  Impl* impl_;
};

}  // namespace engine
