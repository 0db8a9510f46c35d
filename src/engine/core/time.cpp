#include "engine/core/time.h"

#include <cmath>

namespace engine {

int Time::BeginFrame(float unscaledSeconds) {
  // A clock that stood still or went backwards (or a NaN) gives an empty frame.
  if (!(unscaledSeconds > 0.0f)) unscaledSeconds = 0.0f;
  ++frame_;
  unscaledDelta_ = unscaledSeconds;
  unscaledNow_ += unscaledSeconds;
  frameDelta_ = unscaledSeconds * scale_;
  delta_ = frameDelta_;
  now_ += frameDelta_;
  accumulator_ += frameDelta_;

  const double step = kFixedStep;
  int steps = 0;
  // The slack keeps a frame of exactly n steps from owing n - 1 through rounding.
  while (accumulator_ + 1e-9 >= step && steps < kMaxStepsPerFrame) {
    accumulator_ -= step;
    ++steps;
  }
  // A frame too long to catch up on drops the excess rather than owing it to the next
  // frames, which would only fall further behind.
  if (accumulator_ + 1e-9 >= step) accumulator_ = std::fmod(accumulator_, step);
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return steps;
}

void Time::EnterFixedStep() {
  inFixed_ = true;
  delta_ = kFixedStep;
}

void Time::LeaveFixedStep() {
  inFixed_ = false;
  delta_ = frameDelta_;
}

}  // namespace engine
