// The frame clock: scaled time, fixed steps and their catch-up limit.
#include "core_fixture.h"

namespace coretest {
namespace {

using engine::Time;

// How many fixed steps a run of equal frames owes, frame by frame.
std::vector<int> StepsOwed(Time& time, float frame, int frames) {
  std::vector<int> out;
  for (int i = 0; i < frames; ++i) out.push_back(time.BeginFrame(frame));
  return out;
}

TEST(TimeTest, FixedStepsFollowTheAccumulatedTime) {
  Time time;
  // 1/60 s frames: 0.02 s steps fall due at frames 2, 3, 4, 5, 7, 8, ... (5 in 6 frames).
  EXPECT_EQ(StepsOwed(time, 1.0f / 60.0f, 6), (std::vector<int>{0, 1, 1, 1, 1, 1}));
  Time exact;
  EXPECT_EQ(StepsOwed(exact, 0.02f, 4), (std::vector<int>{1, 1, 1, 1}));
  Time two;
  EXPECT_EQ(StepsOwed(two, 0.04f, 3), (std::vector<int>{2, 2, 2}));
}

TEST(TimeTest, ALongFrameCatchesUpAtMostFiveStepsAndDropsTheRest) {
  Time time;
  EXPECT_EQ(time.BeginFrame(1.0f), Time::kMaxStepsPerFrame);
  EXPECT_EQ(time.BeginFrame(0.001f), 0) << "the excess is not owed to later frames";
  EXPECT_FLOAT_EQ(time.Delta(), 0.001f);
}

TEST(TimeTest, ScaleScalesDeltaNowAndStepsButNotTheUnscaledClock) {
  Time time;
  time.SetScale(0.5f);
  EXPECT_EQ(StepsOwed(time, 0.02f, 4), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_FLOAT_EQ(time.Delta(), 0.01f);
  EXPECT_FLOAT_EQ(time.UnscaledDelta(), 0.02f);
  EXPECT_NEAR(time.Now(), 0.04, 1e-6);
  EXPECT_NEAR(time.UnscaledNow(), 0.08, 1e-6);
  time.SetScale(0.0f);
  EXPECT_EQ(StepsOwed(time, 0.5f, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_FLOAT_EQ(time.Delta(), 0.0f);
  EXPECT_NEAR(time.Now(), 0.04, 1e-6);
  time.SetScale(-3.0f);
  EXPECT_FLOAT_EQ(time.Scale(), 0.0f);
  EXPECT_EQ(time.FrameCount(), 7);
  time.BeginFrame(-1.0f);  // a clock running backwards gives an empty frame
  EXPECT_FLOAT_EQ(time.UnscaledDelta(), 0.0f);
}

// Reads Delta() where the components see it.
struct DeltaProbe : engine::Component {
  std::vector<float> fixed;
  std::vector<float> update;
  void FixedUpdate() override { fixed.push_back(engine::GetTime().Delta()); }
  void Update() override { update.push_back(engine::GetTime().Delta()); }
};

TEST(TimeTest, DeltaReadsTheFixedStepInsideFixedSteps) {
  engine::Engine engine;
  auto* probe = engine.scenes.Active().CreateObject("probe")->AddComponent<DeltaProbe>();
  engine.time.SetScale(2.0f);
  for (int i = 0; i < 3; ++i) engine.RunFrame();
  ASSERT_FALSE(probe->fixed.empty());
  for (float d : probe->fixed) EXPECT_FLOAT_EQ(d, Time::kFixedStep);
  for (float d : probe->update) EXPECT_FLOAT_EQ(d, 2.0f / 60.0f);
  EXPECT_EQ(engine.time.FrameCount(), 3);
  // Three frames of 1/30 s of scaled time owe 0.1 s: five steps.
  EXPECT_EQ(probe->fixed.size(), 5u);
}

TEST(TimeTest, RunForRunsSimulatedFramesUntilTheTimeHasPassed) {
  engine::Engine engine;
  engine.RunFor(1.0f);
  EXPECT_EQ(engine.time.FrameCount(), 60);
  engine.time.SetScale(0.0f);
  engine.RunFor(0.5f);
  EXPECT_EQ(engine.time.FrameCount(), 90) << "unscaled time counts";
}

}  // namespace
}  // namespace coretest
