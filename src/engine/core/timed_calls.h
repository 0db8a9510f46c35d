// Delayed calls owned by components, in scaled time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class Time;

/// Calls waiting for their time. Each belongs to a component; it is cancelled when that
/// component's object is recycled or destroyed, or by Cancel. A call is due in the first
/// frame at which its delay of scaled time has passed, never in the frame it was made in.
class TimedCalls {
 public:
  /// Calls read the frame counter and scaled time of `time`.
  explicit TimedCalls(const Time& time);
  TimedCalls(const TimedCalls&) = delete;
  TimedCalls& operator=(const TimedCalls&) = delete;

  /// Calls fn once after `seconds` of scaled time, on behalf of `owner`.
  void Add(Component& owner, std::function<void()> fn, float seconds);
  /// Cancels every pending call of `owner`.
  void Cancel(const Component& owner);
  /// Cancels the calls of every component of `root` and of its descendants.
  void CancelTree(const SceneObject& root);
  /// Pending calls of `owner`.
  std::size_t CountOf(const Component& owner) const;
  /// Pending calls in all.
  std::size_t Count() const { return entries_.size() - dead_; }

  /// The scaled time at which the next pending call is due (infinity when none is pending).
  double NextDue() const;
  /// Runs every call that is due (the frame loop does this after the routines).
  void RunDue();
  /// Drops every pending call.
  void Clear();

 private:
  struct Entry {
    const Component* owner = nullptr;
    double due = 0.0;
    std::int32_t frame = 0;
    std::function<void()> fn;
  };
  void Kill(Entry& entry);
  void Compact(bool always);

  const Time& time_;
  std::vector<Entry> entries_;
  std::size_t dead_ = 0;  // entries with no owner, waiting to be compacted
  bool running_ = false;
};

}  // namespace engine
