// Tweens: position, scale, rotation and alpha animated over scaled time.
//
//   auto id = GetTweens().MoveLocalY(obj, 2.0f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).Id();
//   GetTweens().Cancel(obj);            // every tween of obj
//
// Easing curves come from the tweeny library.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SceneObject;
class Time;

/// Every easing curve the game names. Tweens that name none are linear.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InCirc,
  OutCirc,
  InOutCirc,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
};

/// The eased fraction for t in [0, 1] (0 at 0, 1 at 1; back and elastic overshoot).
float Evaluate(Ease ease, float t);

/// What a drawable component implements so that alpha tweens reach it (sprites, UI
/// images, texts, particle systems).
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  /// The current opacity, 0..1.
  virtual float Alpha() const = 0;
  /// Sets the opacity.
  virtual void SetAlpha(float alpha) = 0;
};

using TweenId = std::uint64_t;

/// Sets the options of a tween that was just created. Valid until the next tween is created.
class TweenSetup {
 public:
  /// The easing curve (linear unless set).
  TweenSetup& SetEase(Ease ease);
  /// Seconds of scaled time before it starts moving (its start value is read then).
  TweenSetup& SetDelay(float seconds);
  /// Goes to the end and back; `count` round trips, or without end for -1.
  TweenSetup& SetPingPong(int count = -1);
  /// Called once when the tween completes (never for a cancelled one).
  TweenSetup& OnComplete(std::function<void()> fn);
  /// The tween's id, for Tweens::Cancel.
  TweenId Id() const { return id_; }

 private:
  friend class Tweens;
  TweenSetup(class Tweens& owner, std::size_t index, TweenId id) : owner_(owner), index_(index), id_(id) {}
  class Tweens& owner_;
  std::size_t index_;
  TweenId id_;
};

/// All running tweens. Advanced once a frame by the frame loop, after the routines.
///
/// A tween runs on scaled time from the frame it was made in: it first moves in the next
/// Advance of a later frame, so a tween of t seconds ends in the same frame as a routine
/// wait of t seconds begun with it. Start values are read when the delay is over. A tween
/// lands exactly on its end value (a ping-pong on its start value). Tweens of an object end
/// when the object is deleted.
class Tweens {
 public:
  /// Tweens that count every Advance as a new frame.
  Tweens();
  /// Tweens that read the frame counter of `time` (the engine's own).
  explicit Tweens(const Time* time);
  /// Drops every tween.
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  TweenSetup Move(SceneObject& object, Vec3 to, float seconds);             ///< world position
  TweenSetup MoveX(SceneObject& object, float to, float seconds);           ///< world x
  TweenSetup MoveY(SceneObject& object, float to, float seconds);           ///< world y
  TweenSetup MoveLocal(SceneObject& object, Vec3 to, float seconds);        ///< local position
  TweenSetup MoveLocalX(SceneObject& object, float to, float seconds);      ///< local x
  TweenSetup MoveLocalY(SceneObject& object, float to, float seconds);      ///< local y
  TweenSetup Scale(SceneObject& object, Vec3 to, float seconds);            ///< local scale
  TweenSetup RotateZ(SceneObject& object, float toDegrees, float seconds);  ///< local z rotation
  /// Alpha of every AlphaTarget on the object and its descendants.
  TweenSetup Alpha(SceneObject& object, float to, float seconds);
  /// A plain value tween: fn(value) each frame from `from` to `to`.
  TweenSetup Value(SceneObject& object, float from, float to, float seconds, std::function<void(float)> fn);

  /// Cancels every tween of the object (not of its children).
  void Cancel(SceneObject& object);
  /// Cancels every tween of the object and of its descendants.
  void CancelTree(SceneObject& root);
  /// Cancels one tween; nothing for a finished one.
  void Cancel(TweenId id);
  /// Whether a tween of the object is running (or waiting out its delay).
  bool IsTweening(const SceneObject& object) const;
  /// Running tweens.
  std::size_t Count() const;

  /// Advances every tween by `seconds` of scaled time (the frame loop passes the frame's
  /// scaled delta, so a time scale of 0 holds them).
  void Advance(float seconds);

 private:
  friend class TweenSetup;
  struct Impl;
  TweenSetup SetupFor(std::size_t index);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
