#include "engine/core/routines.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Float frame deltas summed in double drift by far less than this; without it a wait of
// exactly n frames could slip to n + 1.
constexpr double kWakeSlack = 1e-6;
}  // namespace

// --- Routine, handle and promise -------------------------------------------------------

Routine::~Routine() {
  // Release empties handle_, so a routine handed to Start is not destroyed here a second time.
  if (handle_) handle_.destroy();
}

bool RoutineHandle::Done() const { return owner_ == nullptr || owner_->IsDone(*this); }

void RoutineHandle::Stop() {
  if (owner_ != nullptr) owner_->Stop(*this);
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(Seconds s) {
  // The wait goes into the slot first; the false below then makes the coroutine suspend.
  scheduler->WaitSeconds(slot, s.seconds);
  return {this, false};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(NextFrame) {
  scheduler->WaitFrame(slot);
  return {this, false};
}

RoutinePromise::WaitAwaiter RoutinePromise::await_transform(RoutineHandle h) {
  // WaitRoutine is true when there is something to wait for, the reverse of `ready`. For an ended
  // target the slot stays Running and the coroutine goes straight on, without returning to Step.
  return {this, !scheduler->WaitRoutine(slot, h)};
}

// --- Scheduler ---------------------------------------------------------------------------

Routines::Routines(const Time& time) : time_(time) {}

Routines::~Routines() { Clear(); }

RoutineHandle Routines::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (owner.object_ == nullptr || owner.IsDestroyed() || !owner.object_->ActiveInHierarchy()) {
    // A routine on an inactive object would end at once anyway; it never runs.
    h.destroy();
    return {};
  }
  const std::uint32_t index = Allocate();
  Slot& slot = slots_[index];
  slot.handle = h;
  slot.state = State::Running;
  slot.wait = Wait::None;
  slot.stopRequested = false;
  Link(index, owner);
  h.promise().scheduler = this;
  h.promise().slot = index;
  started_.push_back({index, slot.generation});
  ++live_;
  const RoutineHandle handle(this, index, slot.generation);
  Step(index);
  return handle;
}

std::uint32_t Routines::Allocate() {
  if (!free_.empty()) {
    const std::uint32_t index = free_.back();
    free_.pop_back();
    return index;
  }
  slots_.emplace_back();
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

void Routines::Link(std::uint32_t index, Component& owner) {
  if (owner.routines_ == nullptr) owner.routines_ = this;
  Slot& slot = slots_[index];
  slot.owner = &owner;
  slot.prev = -1;
  slot.next = owner.firstRoutine_;
  if (owner.firstRoutine_ >= 0)
    slots_[static_cast<std::size_t>(owner.firstRoutine_)].prev = static_cast<std::int32_t>(index);
  owner.firstRoutine_ = static_cast<std::int32_t>(index);
}

void Routines::Unlink(std::uint32_t index) {
  Slot& slot = slots_[index];
  // A routine stopped while running was unlinked by End already, and Finish calls this again.
  if (slot.owner == nullptr) return;
  if (slot.prev >= 0) {
    slots_[static_cast<std::size_t>(slot.prev)].next = slot.next;
  } else {
    slot.owner->firstRoutine_ = slot.next;
  }
  if (slot.next >= 0) slots_[static_cast<std::size_t>(slot.next)].prev = slot.prev;
  slot.owner = nullptr;
  slot.prev = slot.next = -1;
}

void Routines::Step(std::uint32_t index) {
  // Not const: older libc++ (experimental coroutines) has no const resume().
  Routine::Handle h = slots_[index].handle;
  slots_[index].state = State::Running;
  slots_[index].wait = Wait::None;
  h.resume();
  // The slot table may have grown while it ran: index again.
  if (h.done() || slots_[index].stopRequested) Finish(index);
}

void Routines::Finish(std::uint32_t index) {
  Unlink(index);
  Slot& slot = slots_[index];
  Routine::Handle h = slot.handle;
  slot.handle = {};
  slot.state = State::Free;
  slot.wait = Wait::None;
  slot.stopRequested = false;
  // From here old handles read as done, even after Allocate gives the slot out again.
  ++slot.generation;
  free_.push_back(index);
  --live_;
  // Last, because the frame's locals may call back into the scheduler as they go.
  if (h) h.destroy();
}

void Routines::End(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (slot.state == State::Free) return;
  if (slot.state == State::Running) {
    // Its resumer ends it when it next suspends; until then it belongs to no component,
    // so the component may go first.
    slot.stopRequested = true;
    Unlink(index);
    return;
  }
  Finish(index);
}

void Routines::StopAll(Component& owner) {
  if (owner.routines_ != this) return;
  std::int32_t index = owner.firstRoutine_;
  while (index >= 0) {
    // Read first, since End unlinks the slot and resets its next to -1.
    const std::int32_t next = slots_[static_cast<std::size_t>(index)].next;
    End(static_cast<std::uint32_t>(index));
    index = next;
  }
}

void Routines::StopTree(const SceneObject& root) {
  for (const auto& component : root.Components()) {
    if (component->firstRoutine_ >= 0) StopAll(*component);
  }
  for (const Transform* child : root.GetTransform().Children()) StopTree(child->Object());
}

void Routines::Stop(const RoutineHandle& handle) {
  if (handle.owner_ != this || IsDone(handle)) return;
  End(handle.slot_);
}

bool Routines::IsDone(const RoutineHandle& handle) const {
  if (handle.owner_ != this) return true;
  return IsDone(handle.slot_, handle.generation_);
}

bool Routines::IsDone(std::uint32_t slot, std::uint32_t generation) const {
  if (slot >= slots_.size()) return true;
  const Slot& s = slots_[slot];
  // A routine marked to stop counts as done before its frame is gone, so one awaiting it can
  // already resume.
  return s.generation != generation || s.state == State::Free || s.stopRequested;
}

void Routines::WaitSeconds(std::uint32_t index, float seconds) {
  Slot& slot = slots_[index];
  slot.state = State::Waiting;
  slot.wait = Wait::Time;
  slot.wakeAt = time_.Now() + (seconds > 0.0f ? static_cast<double>(seconds) : 0.0);  // NaN waits 0
  slot.waitFrame = time_.FrameCount();
}

void Routines::WaitFrame(std::uint32_t index) {
  Slot& slot = slots_[index];
  slot.state = State::Waiting;
  slot.wait = Wait::Frame;
  slot.waitFrame = time_.FrameCount();
}

bool Routines::WaitRoutine(std::uint32_t index, const RoutineHandle& target) {
  if (IsDone(target)) return false;
  Slot& slot = slots_[index];
  slot.state = State::Waiting;
  slot.wait = Wait::Routine;
  slot.targetSlot = target.slot_;
  slot.targetGeneration = target.generation_;
  slot.waitFrame = time_.FrameCount();
  return true;
}

bool Routines::IsCurrent(const Started& started) const {
  const Slot& slot = slots_[started.index];
  return slot.generation == started.generation && slot.state != State::Free;
}

void Routines::ResumeDue() {
  const double now = time_.Now();
  const std::int32_t frame = time_.FrameCount();
  // Start order, not slot order: the slots a routine gets depend on what ran before (an
  // earlier scene), and so would the frame a routine awaiting another one resumes in.
  // Index loop: resumed routines may start others and grow the list.
  for (std::size_t i = 0; i < started_.size(); ++i) {
    const Started started = started_[i];
    if (!IsCurrent(started)) continue;
    const Slot& slot = slots_[started.index];
    if (slot.state != State::Waiting || slot.waitFrame >= frame) continue;
    bool due = false;
    switch (slot.wait) {
      case Wait::Frame: due = true; break;
      case Wait::Time: due = now + kWakeSlack >= slot.wakeAt; break;
      case Wait::Routine: due = IsDone(slot.targetSlot, slot.targetGeneration); break;
      case Wait::None: break;
    }
    if (due) Step(started.index);
  }
  std::erase_if(started_, [this](const Started& started) { return !IsCurrent(started); });
}

double Routines::NextWake() const {
  double wake = std::numeric_limits<double>::infinity();
  for (const Slot& slot : slots_) {
    if (slot.state != State::Waiting) continue;
    // No wake can be earlier, so the remaining slots need no look.
    if (slot.wait == Wait::Frame) return -std::numeric_limits<double>::infinity();
    if (slot.wait == Wait::Time) wake = std::min(wake, slot.wakeAt);
  }
  return wake;
}

void Routines::Clear() {
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].state != State::Free) End(i);
  }
  std::erase_if(started_, [this](const Started& started) { return !IsCurrent(started); });
}

}  // namespace engine
