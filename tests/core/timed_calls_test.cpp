// Timed calls: due in scaled time, never in the frame they were made, cancelled with their
// object.
#include "core_fixture.h"

namespace coretest {
namespace {

// Each test schedules Note() through a Host, runs frames of 1/60 s and compares the logged frame
// numbers, so one expected vector checks both the order and the timing of the calls.
class TimedCallsTest : public CoreTest {
 protected:
  Host* host = Make("host")->AddComponent<Host>();
  std::vector<std::int32_t> calls;
  void Note() { calls.push_back(engine.time.FrameCount()); }
};

// 0.5 s is 30 frames. The zero delay, though made second, runs first, in frame 1.
TEST_F(TimedCallsTest, RunsOnceAtTheFirstFrameItIsDue) {
  host->Invoke([this] { Note(); }, 0.5f);
  host->Invoke([this] { Note(); }, 0.0f);
  Frames(40);
  EXPECT_EQ(calls, (std::vector<std::int32_t>{1, 30}));
  EXPECT_EQ(engine.timedCalls.Count(), 0u);
}

// 0.05 s is 3 frames of scaled time. The 30 held frames still raise FrameCount, hence 33.
TEST_F(TimedCallsTest, TimeScaleZeroHoldsThem) {
  host->Invoke([this] { Note(); }, 0.05f);
  engine.time.SetScale(0.0f);
  Frames(30);
  EXPECT_TRUE(calls.empty());
  engine.time.SetScale(1.0f);
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::int32_t>{33}));
}

// The inner call is already due when made but waits for frame 2; otherwise a call that reschedules
// itself with no delay would never let its frame end.
TEST_F(TimedCallsTest, ACallMayScheduleAnotherForALaterFrame) {
  host->Invoke(
      [this] {
        Note();
        host->Invoke([this] { Note(); }, 0.0f);
      },
      0.0f);
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(TimedCallsTest, CancelledByCancelInvokesDestroyAndRecycleButNotByDeactivation) {
  host->Invoke([this] { Note(); }, 0.1f);
  host->CancelInvokes();

  engine::SceneObject* doomed = Make("doomed");
  engine::SceneObject* child = Make("child", doomed);
  // Destroying the parent must cancel this child's call too.
  child->AddComponent<Host>()->Invoke([this] { Note(); }, 0.1f);
  doomed->Destroy();

  engine::SceneObject* sleeper = Make("sleeper");
  sleeper->AddComponent<Host>()->Invoke([this] { Note(); }, 0.1f);
  sleeper->SetActive(false);

  engine::Pool& pool = Active().GetPool();
  Host* templ = pool.MakeTemplate<Host>([](engine::Scene& s) { return s.CreateObject("piece")->AddComponent<Host>(); });
  Host* piece = pool.Spawn(templ, nullptr, {});
  piece->Invoke([this] { Note(); }, 0.1f);
  EXPECT_EQ(engine.timedCalls.CountOf(*piece), 1u);
  pool.Recycle(piece->Object());
  EXPECT_EQ(engine.timedCalls.CountOf(*piece), 0u);

  Frames(10);
  EXPECT_EQ(calls, (std::vector<std::int32_t>{6})) << "only the deactivated object's call runs";
}

// Both calls fall due in frame 6. The first cancels the second and destroys its own owner while
// still running; a second entry in the log would mean the cancelled call had run.
TEST_F(TimedCallsTest, ACallMayCancelItsOwnerAndOthers) {
  Host* other = Make("other")->AddComponent<Host>();
  host->Invoke(
      [this, other] {
        Note();
        other->CancelInvokes();
        host->Object().Destroy();
      },
      0.1f);
  other->Invoke([this] { Note(); }, 0.1f);
  Frames(10);
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace coretest
