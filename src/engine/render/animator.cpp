/*
 * Plays named states by keeping a time within the current one and turning it into a sprite, a
 * motion call or both. Start plays the default state, and Update passes the frame time to Advance,
 * which wraps the time, shows the pose through Apply and follows a finished state to its next.
 * Living animators are listed in the render state, and SecondsToChange tells how long the present
 * pose will hold.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/internal/render_state.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

Animator::Animator() {
  RenderState* state = RenderStateOf(*this);
  if (state == nullptr) return;
  auto& all = state->animators;
  registryIndex_ = all.size();
  all.push_back(this);
}

Animator::~Animator() {
  RenderState* state = RenderStateOf(*this);
  if (state == nullptr) return;
  auto& all = state->animators;
  // An animator that was never listed still has index 0, so the pointer test keeps it from
  // removing another one. The last entry fills the gap, so the list order may change.
  if (registryIndex_ < all.size() && all[registryIndex_] == this) {
    all[registryIndex_] = all.back();
    all[registryIndex_]->registryIndex_ = registryIndex_;
    all.pop_back();
  }
}

const std::vector<Animator*>& Animator::All() { return CurrentRenderState().animators; }

double Animator::SecondsToChange() const {
  auto it = states_.find(current_);
  if (it == states_.end() || !(speed_ > 0.0f)) return kNoWork;
  const AnimatorState& state = it->second;
  // A finished state holds its pose, unless a next state is waiting for the following Advance.
  if (IsFinished()) return state.next.empty() || state.next == current_ ? kNoWork : 0.0;
  if (state.motion) return 0.0;
  double until = kNoWork;
  if (state.frames.size() > 1 && state.frameRate > 0.0f) {
    const double frame = 1.0 / static_cast<double>(state.frameRate);
    // Time left for the present picture: at 10 pictures a second and time 0.25, 0.05 remains, and
    // speed 2 halves that to 0.025.
    until = frame - std::fmod(static_cast<double>(time_), frame);
  }
  const double d = state.Duration();
  if (!state.loop && d > 0.0) until = std::min(until, d - static_cast<double>(time_));
  return std::max(0.0, until / static_cast<double>(speed_));
}

// Frames take precedence over length: 6 pictures at 12 a second last 0.5 seconds.
float AnimatorState::Duration() const {
  if (!frames.empty() && frameRate > 0.0f) return static_cast<float>(frames.size()) / frameRate;
  return length;
}

void Animator::AddState(const std::string& name, AnimatorState state) {
  if (states_.empty() && default_.empty()) default_ = name;
  states_[name] = std::move(state);
  // Replacing the playing state shows its new content at once, with the time kept.
  if (name == current_) Apply();
}

bool Animator::Play(const std::string& name, bool restart) {
  if (!HasState(name)) return false;
  // A finished state starts over even without restart; only a running one is left alone.
  if (name == current_ && !restart && !IsFinished()) return true;
  current_ = name;
  time_ = 0.0f;
  Apply();
  return true;
}

bool Animator::IsFinished() const {
  auto it = states_.find(current_);
  if (it == states_.end() || it->second.loop) return false;
  const float d = it->second.Duration();
  // A state of zero duration is endless and never finishes.
  return d > 0.0f && time_ >= d;
}

void Animator::Advance(float seconds) {
  auto it = states_.find(current_);
  if (it == states_.end()) return;
  time_ += seconds * speed_;
  const AnimatorState& state = it->second;
  const float d = state.Duration();
  if (state.loop && d > 0.0f && time_ >= d) time_ = std::fmod(time_, d);
  Apply();
  // Runs after Apply, so the last pose is set first. Play resets the time, so any overrun is
  // dropped: 0.58 in a 0.5 second state starts the next at 0.
  if (IsFinished() && !state.next.empty() && state.next != current_) Play(state.next);
}

void Animator::Apply() {
  auto it = states_.find(current_);
  if (it == states_.end()) return;
  const AnimatorState& state = it->second;
  if (!state.frames.empty()) {
    SpriteRenderer* target = target_ ? target_ : Object().GetComponent<SpriteRenderer>();
    if (target) {
      const float d = state.Duration();
      const float t = (!state.loop && d > 0.0f) ? std::min(time_, d) : time_;
      auto frame = static_cast<std::size_t>(std::max(0.0f, t * state.frameRate));
      // At its end, a state of 6 pictures computes index 6, so one that does not loop is held at
      // 5. A looping one wraps to 0.
      frame = state.loop ? frame % state.frames.size() : std::min(frame, state.frames.size() - 1);
      target->SetSprite(state.frames[frame]);
    }
  }
  // Runs after the sprite is set, so a motion can override it.
  if (state.motion) {
    const float d = state.Duration();
    state.motion(Object(), (!state.loop && d > 0.0f) ? std::min(time_, d) : time_);
  }
}

void Animator::Start() {
  if (current_.empty() && !default_.empty()) Play(default_);
}

void Animator::Update() {
  if (Engine::Exists()) Advance(Engine::Current().time.Delta());
}

}  // namespace engine
