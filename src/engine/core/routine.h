// Stepped routines: timed sequences written as C++20 coroutines.
//
//   Routine CGrid::CoLoadLevel() {
//     ...
//     co_await Seconds(0.1f);                          // scaled time
//     co_await NextFrame();
//     co_await GameCamera->StartRoutine(GameCamera->CoScrollTo(y));  // until it ends
//   }
//   RoutineHandle h = StartRoutine(CoLoadLevel());     // first step runs in here
//
// A routine belongs to the component it was started on and ends with its object's
// deactivation, recycling or destruction (see Component::StartRoutine).
#pragma once

#include <cstdint>
#include <exception>

#include "engine/core/coroutine.h"

namespace engine {

class Component;
class Routines;
struct RoutineState;

/// Waits this many seconds of scaled time. Resumes in the first frame at which that much
/// time has passed, never earlier than the next frame (so Seconds(0) is one frame).
struct Seconds {
  float seconds = 0.0f;
  /// A wait of `s` seconds (0 or less: until the next frame).
  explicit Seconds(float s) : seconds(s) {}
};

/// Waits until the next frame's routine pass.
struct NextFrame {};

/// A weak handle to a started routine: it can tell whether the routine has ended, stop
/// it, and be awaited from another routine. It stays safe to use after the routine ended.
class RoutineHandle {
 public:
  /// A handle to no routine: it reads as done.
  RoutineHandle() = default;

  /// True once the routine has run its last step or was stopped (also for an empty handle).
  bool Done() const;
  /// Ends the routine (at its next wait if it is running right now).
  void Stop();

 private:
  friend class Routines;
  friend struct RoutinePromise;
  RoutineHandle(Routines* owner, std::uint32_t slot, std::uint32_t generation)
      : owner_(owner), slot_(slot), generation_(generation) {}
  Routines* owner_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

struct RoutinePromise;

/// The return type of a routine function. It does nothing until handed to
/// Component::StartRoutine; a Routine that is never started is destroyed unrun.
class Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = coro::coroutine_handle<RoutinePromise>;

  /// Wraps a coroutine frame (the promise does this).
  explicit Routine(Handle h) : handle_(h) {}
  /// Moves the frame over; the source becomes empty.
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  /// Destroys a frame that was never started.
  ~Routine();

  /// Gives up ownership of the coroutine frame (the scheduler takes it over).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

/// The coroutine promise of Routine. The scheduler keeps the wait state in a slot of its
/// own table, so a waiting routine allocates nothing per frame.
struct RoutinePromise {
  Routines* scheduler = nullptr;
  std::uint32_t slot = 0;

  /// The Routine the coroutine call returns.
  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  /// Nothing runs until the scheduler resumes it.
  coro::suspend_always initial_suspend() noexcept { return {}; }
  /// Stays suspended at the end so that the scheduler destroys the frame.
  coro::suspend_always final_suspend() noexcept { return {}; }
  /// A routine returns nothing.
  void return_void() noexcept {}
  /// Play never throws; an escaping exception is a bug and ends the run.
  void unhandled_exception() noexcept { std::terminate(); }

  /// What a co_await in a routine suspends on; the wait itself is kept by the scheduler.
  struct WaitAwaiter {
    RoutinePromise* promise;
    bool ready;
    /// True when there is nothing to wait for.
    bool await_ready() const noexcept { return ready; }
    /// Control returns to whoever resumed the routine.
    void await_suspend(coro::coroutine_handle<>) noexcept {}
    /// Nothing is handed back.
    void await_resume() const noexcept {}
  };

  /// Waits that much scaled time (at least until the next frame).
  WaitAwaiter await_transform(Seconds s);
  /// Waits until the next frame's routine pass.
  WaitAwaiter await_transform(NextFrame);
  /// Waits until that routine has ended; a routine that already ended does not wait.
  WaitAwaiter await_transform(RoutineHandle h);
};

}  // namespace engine
