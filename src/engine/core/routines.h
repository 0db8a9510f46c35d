// The scheduler of routines: owns every started coroutine frame and resumes it when its
// wait is over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
class SceneObject;
class Time;

/// Started routines, kept in a slot table. A slot holds the coroutine frame, the component
/// that owns it and what it waits for; a handle names a slot and its generation, so a
/// handle to an ended routine never reaches the slot's next tenant.
///
/// A routine that is executing right now is never destroyed under its feet: ending it only
/// marks it, and it ends at its next suspension.
class Routines {
 public:
  /// Routines read the frame counter and scaled time of `time`.
  explicit Routines(const Time& time);
  /// Destroys every frame still held.
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  /// Takes over the routine, binds it to `owner` and runs its first step before returning.
  /// An empty routine, or one whose owner is destroyed or not active in the hierarchy, is
  /// destroyed unrun and the returned handle is already done.
  RoutineHandle Start(Component& owner, Routine routine);

  /// Ends every routine of `owner`.
  void StopAll(Component& owner);
  /// Ends the routines of every component of `root` and of its descendants.
  void StopTree(const SceneObject& root);
  /// Ends one routine; nothing for an ended one.
  void Stop(const RoutineHandle& handle);
  /// True once the routine ended or was asked to end.
  bool IsDone(const RoutineHandle& handle) const;

  /// The frame's routine pass: resumes every routine whose wait is over, in the order they
  /// were started, so that what two routines do in one frame never depends on which slots
  /// they were given. A wait begun in this frame is never over before the next frame.
  void ResumeDue();

  /// The scaled time at which the next waiting routine wakes: minus infinity when one waits
  /// for the next frame, infinity when none waits for a time or a frame.
  double NextWake() const;
  /// Routines started and not yet ended.
  std::size_t Count() const { return live_; }
  /// Ends every routine (the engine does this when it shuts down).
  void Clear();

 private:
  friend struct RoutinePromise;

  enum class State : std::uint8_t { Free, Running, Waiting };
  enum class Wait : std::uint8_t { None, Time, Frame, Routine };

  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    double wakeAt = 0.0;           // Wait::Time: scaled time at which it is over
    std::int32_t waitFrame = 0;    // the frame the wait began in
    std::uint32_t generation = 1;  // bumped when the slot is freed
    std::uint32_t targetSlot = 0;  // Wait::Routine: the awaited routine
    std::uint32_t targetGeneration = 0;
    std::int32_t prev = -1;  // neighbours in the owner's list
    std::int32_t next = -1;
    State state = State::Free;
    Wait wait = Wait::None;
    bool stopRequested = false;
  };

  std::uint32_t Allocate();
  void Step(std::uint32_t index);
  void Finish(std::uint32_t index);
  void End(std::uint32_t index);
  void Link(std::uint32_t index, Component& owner);
  void Unlink(std::uint32_t index);
  bool IsDone(std::uint32_t slot, std::uint32_t generation) const;

  // Called by the promise of a suspending routine.
  void WaitSeconds(std::uint32_t index, float seconds);
  void WaitFrame(std::uint32_t index);
  bool WaitRoutine(std::uint32_t index, const RoutineHandle& target);

  // A started routine in the order of starting: its slot and the slot's generation then.
  struct Started {
    std::uint32_t index;
    std::uint32_t generation;
  };
  bool IsCurrent(const Started& started) const;

  const Time& time_;
  std::vector<Slot> slots_;
  // Every live routine, in the order they were started (ended ones until the next pass).
  std::vector<Started> started_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
};

}  // namespace engine
