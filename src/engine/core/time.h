// Game time: scaled delta, time scale, fixed steps and the frame counter.
#pragma once

#include <cstdint>

namespace engine {

/// The clock of the frame loop. Real in a window; simulated (fixed 1/60 s frames, run as
/// fast as the machine goes) headless and in tests.
class Time {
 public:
  static constexpr float kFixedStep = 0.02f;   ///< seconds of scaled time per physics step
  static constexpr int kMaxStepsPerFrame = 5;  ///< a slow frame catches up at most this much
  static constexpr float kSimulatedFrame = 1.0f / 60.0f;

  /// Scaled seconds of the current frame (0 while the time scale is 0).
  float Delta() const { return delta_; }
  /// Unscaled seconds of the current frame.
  float UnscaledDelta() const { return unscaledDelta_; }
  /// Scaled seconds since start.
  double Now() const { return now_; }
  /// Unscaled seconds since start.
  double UnscaledNow() const { return unscaledNow_; }
  /// How fast game time runs: 1 normal, 0 frozen.
  float Scale() const { return scale_; }
  /// Sets the time scale from the next frame on (negative values read as 0). At 0 there
  /// are no fixed steps, and waits, tweens and timed calls hold.
  void SetScale(float scale) { scale_ = scale < 0.0f ? 0.0f : scale; }
  /// Frames begun since start; the first frame is 1.
  std::int32_t FrameCount() const { return frame_; }

  /// Begins a frame that took `unscaledSeconds` of real (or simulated) time and returns
  /// how many fixed steps it owes (0..kMaxStepsPerFrame). Time beyond what those steps
  /// cover in a long frame is dropped, not owed to the next frames.
  int BeginFrame(float unscaledSeconds);
  /// Inside the fixed steps Delta() reads kFixedStep; the loop brackets them with these.
  void EnterFixedStep();
  /// Ends a fixed step: Delta() reads the frame's delta again.
  void LeaveFixedStep();
  /// Starts the fixed steps afresh, as one simulated frame into a run: where they fall among
  /// the frames that follow no longer depends on what ran before, and the next frame owes a
  /// step (a scene's components start in it before the first press is routed).
  void RestartFixedSteps() { accumulator_ = kSimulatedFrame; }
  /// Whether a fixed step is running.
  bool InFixedStep() const { return inFixed_; }

 private:
  float delta_ = 0.0f;
  float frameDelta_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  double now_ = 0.0;
  double unscaledNow_ = 0.0;
  float scale_ = 1.0f;
  double accumulator_ = 0.0;
  std::int32_t frame_ = 0;
  bool inFixed_ = false;
};

}  // namespace engine
