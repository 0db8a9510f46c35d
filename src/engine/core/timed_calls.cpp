/*
 * Holds one-shot callbacks in a flat list and runs them once scaled time reaches their due moment,
 * in a later frame than the one they were added in. Running or cancelling an entry only clears its
 * owner and counts it as dead; the dead are swept out in bulk afterwards. That split lets a
 * callback add or cancel calls while RunDue is still walking the list.
 */
#include "engine/core/timed_calls.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

namespace {
constexpr double kDueSlack = 1e-6;  // as for routine waits: float deltas summed in double

bool InTree(const SceneObject& object, const SceneObject& root) {
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    if (o == &root) return true;
  }
  return false;
}
}  // namespace

TimedCalls::TimedCalls(const Time& time) : time_(time) {}

void TimedCalls::Add(Component& owner, std::function<void()> fn, float seconds) {
  if (!fn) return;
  Entry entry;
  entry.owner = &owner;
  // A zero, negative or NaN delay is due at once by the clock; the frame stored below still holds
  // it back to the next frame.
  entry.due = time_.Now() + (seconds > 0.0f ? static_cast<double>(seconds) : 0.0);
  entry.frame = time_.FrameCount();
  entry.fn = std::move(fn);
  entries_.push_back(std::move(entry));
}

void TimedCalls::Kill(Entry& entry) {
  if (entry.owner == nullptr) return;
  entry.owner = nullptr;
  entry.fn = nullptr;
  ++dead_;
}

void TimedCalls::Compact(bool always) {
  // Erasing during RunDue would shift entries under its index, so the sweep waits for the end of
  // that walk.
  if (running_ || dead_ == 0) return;
  // As for tweens: one cancel only marks, so that cancelling many in a row stays linear.
  if (!always && (dead_ < 64 || dead_ * 2 < entries_.size())) return;
  std::erase_if(entries_, [](const Entry& e) { return e.owner == nullptr; });
  dead_ = 0;
}

void TimedCalls::Cancel(const Component& owner) {
  for (Entry& entry : entries_) {
    if (entry.owner == &owner) Kill(entry);
  }
  Compact(false);
}

void TimedCalls::CancelTree(const SceneObject& root) {
  if (entries_.size() == dead_) return;
  for (Entry& entry : entries_) {
    if (entry.owner != nullptr && InTree(entry.owner->Object(), root)) Kill(entry);
  }
  Compact(false);
}

std::size_t TimedCalls::CountOf(const Component& owner) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == &owner; }));
}

void TimedCalls::RunDue() {
  const double now = time_.Now();
  const std::int32_t frame = time_.FrameCount();
  running_ = true;
  // Index loop: a call may add calls (they wait for a later frame) or cancel others.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (entry.owner == nullptr || entry.frame >= frame || now + kDueSlack < entry.due) continue;
    // The callable leaves the list before it runs: fn may add calls and reallocate entries_, which
    // would leave `entry` dangling.
    std::function<void()> fn = std::move(entry.fn);
    Kill(entry);
    fn();
  }
  running_ = false;
  Compact(true);
}

double TimedCalls::NextDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (const Entry& entry : entries_) {
    if (entry.owner != nullptr) due = std::min(due, entry.due);
  }
  return due;
}

void TimedCalls::Clear() {
  for (Entry& entry : entries_) Kill(entry);
  Compact(true);
}

}  // namespace engine
