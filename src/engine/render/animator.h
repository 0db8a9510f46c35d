// The animator: named animation states played on a sprite or on child transforms.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer;

/// One named state: a sequence of pictures at a frame rate, or a function of the time in
/// the state (it poses child transforms, say), or both.
struct AnimatorState {
  /// Pictures shown one after another on the animator's sprite renderer.
  std::vector<Sprite> frames;
  float frameRate = 12.0f;
  /// Whether the state starts over at its end; a state that does not holds its last pose.
  bool loop = true;
  /// Called every frame with the animator's object and the seconds spent in the state.
  std::function<void(SceneObject& object, float seconds)> motion;
  /// Length of a state without frames, in seconds (0: endless).
  float length = 0.0f;
  /// The state played when a state that does not loop ends (empty: stay).
  std::string next;

  /// Seconds one pass through the state takes (0 when endless).
  float Duration() const;
};

/// Plays named states ("Squirrel Happy"). The sprite renderer on its own object shows the
/// frames unless another is set. Runs on scaled time.
class Animator : public Component {
 public:
  Animator();
  ~Animator() override;
  Animator(const Animator&) = delete;
  Animator& operator=(const Animator&) = delete;

  /// Every animator alive.
  static const std::vector<Animator*>& All();
  /// Scaled seconds until the pose may next change: 0 when it changes every frame (a
  /// motion), the time to the next picture or the state's end, or kNoWork when it holds.
  double SecondsToChange() const;

  /// Adds or replaces a state.
  void AddState(const std::string& name, AnimatorState state);
  /// Whether a state of that name exists.
  bool HasState(const std::string& name) const { return states_.count(name) != 0; }
  /// The state played at Start when nothing was played before (the first added at first).
  void SetDefaultState(const std::string& name) { default_ = name; }

  /// Switches to a state and shows its first pose at once; playing the current state again
  /// changes nothing unless `restart`. False (and nothing changes) for an unknown name.
  bool Play(const std::string& name, bool restart = false);
  /// The state playing now (empty before any).
  const std::string& CurrentState() const { return current_; }
  /// Seconds spent in the current state.
  float StateTime() const { return time_; }
  /// True once a state that does not loop has reached its end.
  bool IsFinished() const;
  /// Speed factor of playback (1 at first).
  void SetSpeed(float speed) { speed_ = speed; }
  /// The sprite renderer that shows the frames (null: the one on this object).
  void SetTarget(SpriteRenderer* target) { target_ = target; }

  /// Moves the current state on by `seconds` (Update does it with the frame's scaled time).
  void Advance(float seconds);

  /// Plays the default state when nothing was played yet.
  void Start() override;
  /// Advances by the frame's scaled time.
  void Update() override;
  /// The name used in log lines.
  std::string TypeName() const override { return "Animator"; }

 private:
  void Apply();
  std::map<std::string, AnimatorState> states_;
  std::string default_;
  std::string current_;
  float time_ = 0.0f;
  float speed_ = 1.0f;
  SpriteRenderer* target_ = nullptr;
  std::size_t registryIndex_ = 0;
};

}  // namespace engine
