// Routines: when they run, when their waits are over and when they end.
#include "core_fixture.h"

#include <sstream>

namespace coretest {
namespace {

using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::SceneObject;
using engine::Seconds;

// Parameters are copied into the coroutine frame, so pointers to the test's locals are
// the safe way to report.
Routine CoSteps(std::vector<std::int32_t>* frames, const engine::Time* time, float wait, int steps) {
  // Notes the frame before each wait and once after the last, so `steps` waits give steps + 1
  // entries: one wait gives the start frame and the resume frame.
  for (int i = 0; i < steps; ++i) {
    frames->push_back(time->FrameCount());
    co_await Seconds(wait);
  }
  frames->push_back(time->FrameCount());
}

// The count is steps + 1 at the end. With 2 steps it is 1 when the start call returns, 2 after one
// frame and 3 after two.
Routine CoNextFrames(int* count, int steps) {
  for (int i = 0; i < steps; ++i) {
    ++*count;
    co_await NextFrame();
  }
  ++*count;
}

// Starts an inner routine on `on` and waits for it. The handle goes out through `started`, so a
// test can look at the inner routine as well. The inner lambda captures nothing and takes
// parameters instead: captures would live in the temporary closure, which is gone before the
// coroutine resumes.
Routine CoAwait(engine::Component* on, std::vector<std::string>* log, RoutineHandle* started, float childWait) {
  log->push_back("outer begins");
  *started = on->StartRoutine([](std::vector<std::string>* l, float w) -> Routine {
    l->push_back("inner begins");
    co_await Seconds(w);
    l->push_back("inner ends");
  }(log, childWait));
  log->push_back("outer waits");
  co_await *started;
  log->push_back("outer resumes");
}

class RoutineTest : public CoreTest {
 protected:
  // These initializers run after the base class has built its engine, so every test begins with an
  // active host and a frame count of 0.
  Host* host = Make("host")->AddComponent<Host>();
  const engine::Time* time = &engine.time;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
  int count = 0;
  RoutineHandle h = host->StartRoutine(CoNextFrames(&count, 2));
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(h.Done());
  Frames(1);
  EXPECT_EQ(count, 2);
  Frames(1);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(h.Done());
  // An ended routine leaves the table, not just its handle.
  EXPECT_EQ(engine.routines.Count(), 0u);
  Frames(3);
  EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, ARoutineWithoutWaitsIsDoneWhenStartReturns) {
  int count = 0;
  // With 0 steps the loop body never runs, so the coroutine reaches its end without a single wait.
  EXPECT_TRUE(host->StartRoutine(CoNextFrames(&count, 0)).Done());
  EXPECT_EQ(count, 1);
  // A handle that was never given a routine counts as done.
  EXPECT_TRUE(RoutineHandle().Done());
}

// A wait begun in frame F (from an Update) resumes in frame F + frames.
struct WaitCase {
  float seconds;
  int frames;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.seconds << " s, resumes in frame +" << c.frames; }

// "Wait0_02s", "WaitMinus1s": a name holds only letters, digits and '_'.
std::string WaitName(const ::testing::TestParamInfo<WaitCase>& info) {
  std::ostringstream seconds;
  seconds << info.param.seconds;
  std::string name = "Wait";
  // The default stream format gives six significant digits, so 1/60 becomes "Wait0_0166667s" and
  // -1 becomes "WaitMinus1s".
  for (const char c : seconds.str()) name += c == '.' ? "_" : c == '-' ? "Minus" : std::string(1, c);
  return name + "s";
}

class WaitFrames : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

// After three frames the starter first updates in frame 4. Seconds(0.02) is longer than one frame
// of 0.0167 s and shorter than two, so it resumes in frame 6, which is +2.
TEST_P(WaitFrames, ResumesInTheFirstFrameAtWhichTheTimeHasPassed) {
  const WaitCase c = GetParam();
  std::vector<std::int32_t> frames;
  Frames(3);
  auto* starter = Make("starter")->AddComponent<Recorder>(j, "s");
  bool begun = false;
  starter->onUpdate = [&](Recorder& self) {
    // Update runs in every frame; without this guard each frame would start another routine and
    // add entries to the same vector.
    if (begun) return;
    begun = true;
    self.StartRoutine(CoSteps(&frames, time, c.seconds, 1));
  };
  const std::int32_t startFrame = time->FrameCount() + 1;
  // One frame starts the routine, c.frames let the wait pass, and one more lets a resume that is a
  // frame late show up as a wrong number instead of a missing entry.
  for (int i = 0; i < c.frames + 2; ++i) engine.RunFrame();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], startFrame);
  EXPECT_EQ(frames[1], startFrame + c.frames) << "Seconds(" << c.seconds << ")";
}

// Waits of zero, a negative time or less than a frame still take one frame. Whole multiples of a
// frame, such as 0.1 s for 6 frames, must not slip into the next frame through rounding.
INSTANTIATE_TEST_SUITE_P(Waits, WaitFrames,
                         ::testing::Values(WaitCase{0.0f, 1}, WaitCase{0.001f, 1}, WaitCase{1.0f / 60.0f, 1},
                                           WaitCase{0.02f, 2}, WaitCase{0.1f, 6}, WaitCase{0.25f, 15},
                                           WaitCase{0.5f, 30}, WaitCase{2.0f, 120}, WaitCase{-1.0f, 1}),
                         WaitName);

TEST_F(RoutineTest, ZeroWaitStartedInsideTheRoutinePassWaitsForTheNextFrame) {
  // A routine resumed in the pass starts another that waits Seconds(0): not in this pass.
  std::vector<std::int32_t> inner;
  auto outer = [](Host* on, std::vector<std::int32_t>* frames, const engine::Time* t) -> Routine {
    co_await NextFrame();
    on->StartRoutine(CoSteps(frames, t, 0.0f, 1));
  };
  host->StartRoutine(outer(host, &inner, time));
  // The outer routine resumes in frame 1 and starts the inner one there, whose first step notes
  // frame 1 at once. Its zero wait must then hold until frame 2.
  Frames(1);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0], 1);
  Frames(1);
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_EQ(inner[1], 2);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsWaitsAndOneReleasesThem) {
  std::vector<std::int32_t> frames;
  host->StartRoutine(CoSteps(&frames, time, 0.1f, 1));
  // Frames still count at scale 0 but add no time to the wait. After 60 such frames the whole 0.1
  // s is left, which takes 6 frames at scale 1 and so ends in frame 66.
  engine.time.SetScale(0.0f);
  Frames(60);
  EXPECT_EQ(frames.size(), 1u);
  engine.time.SetScale(1.0f);
  Frames(5);
  EXPECT_EQ(frames.size(), 1u);
  Frames(1);
  EXPECT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], 66);
}

TEST_F(RoutineTest, DeactivatingAParentEndsTheRoutinesBelowIt) {
  SceneObject* parent = Make("parent");
  SceneObject* child = Make("child", parent);
  auto* onChild = child->AddComponent<Host>();
  int count = 0;
  RoutineHandle h = onChild->StartRoutine(CoNextFrames(&count, 100));
  Frames(2);
  // One step in the start call and one in each of the two frames.
  EXPECT_EQ(count, 3);
  parent->SetActive(false);
  EXPECT_TRUE(h.Done());
  EXPECT_EQ(engine.routines.Count(), 0u);
  parent->SetActive(true);
  Frames(3);
  EXPECT_EQ(count, 3) << "reactivation does not bring it back";
  // Nor can one start on an inactive object.
  parent->SetActive(false);
  // The start is refused before the first step: the handle is done and the count has not moved.
  EXPECT_TRUE(onChild->StartRoutine(CoNextFrames(&count, 1)).Done());
  EXPECT_EQ(count, 3);
}

Routine CoDeactivateSelf(engine::Component* self, int* after) {
  co_await NextFrame();
  self->Object().SetActive(false);
  ++*after;  // the rest of this step still runs
  co_await NextFrame();
  ++*after;  // never reached
}

// The object goes inactive while the routine's own code is running, so the routine cannot be ended
// on the spot. It runs on to its next wait and is removed there, within the same frame.
TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  int after = 0;
  RoutineHandle h = host->StartRoutine(CoDeactivateSelf(host, &after));
  Frames(1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(h.Done());
  EXPECT_EQ(engine.routines.Count(), 0u);
  host->Object().SetActive(true);
  Frames(3);
  EXPECT_EQ(after, 1);
}

Routine CoDestroySelfAndWait(engine::Component* self, int* after) {
  self->Object().Destroy();
  ++*after;
  co_await Seconds(1.0f);
  ++*after;
}

// The same rule inside the start call: the step goes on after Destroy, and the routine ends at its
// first wait, before the call returns.
TEST_F(RoutineTest, ARoutineThatDestroysItsObjectInItsFirstStep) {
  int after = 0;
  RoutineHandle h = host->StartRoutine(CoDestroySelfAndWait(host, &after));
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(h.Done());
  // The wait of 1 s would be over after 60 frames, so 80 would show a routine that was still
  // alive.
  Frames(80);
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, AwaitingARoutineResumesWhenItEnds) {
  std::vector<std::string> log;
  RoutineHandle inner;
  RoutineHandle outer = host->StartRoutine(CoAwait(host, &log, &inner, 0.1f));
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins", "outer waits"}));
  Frames(5);
  EXPECT_EQ(log.size(), 3u);
  Frames(2);  // inner ends in frame 6; outer resumes in that pass or the next
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[3], "inner ends");
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[4], "outer resumes");
  EXPECT_TRUE(outer.Done());
}

// Slots freed by earlier routines are handed out again last-freed first, so a later routine
// may get a lower slot. The pass goes by start order: two routines due in one frame, and a
// routine awaiting another, resume as they do in a fresh table.
TEST_F(RoutineTest, ResumesInStartOrderWhateverSlotsWereFreedBefore) {
  int nCount = 0;
  // The order two marks due in the same frame land in, and the frames a waiter takes.
  const auto fnPlay = [this, &nCount](int nFreedBefore) {
    std::vector<RoutineHandle> rUsed;
    for (int n = 0; n < nFreedBefore; ++n) rUsed.push_back(host->StartRoutine(CoNextFrames(&nCount, 1000)));
    // Each of these has run its first step and holds a slot. Stopping them all before the real
    // routines start leaves freed slots to be handed out in reverse.
    for (RoutineHandle& h : rUsed) h.Stop();
    const auto fnMark = [](std::vector<int>* rLog, int nMark) -> Routine {
      // Both marks wait 0.05 s, or 3 frames, so they fall due in the same pass and only the order
      // of that pass decides which is noted first.
      co_await Seconds(0.05f);
      rLog->push_back(nMark);
    };
    std::vector<int> rOrder;
    host->StartRoutine(fnMark(&rOrder, 1));
    host->StartRoutine(fnMark(&rOrder, 2));
    std::vector<std::string> rAwait;
    RoutineHandle hInner;
    host->StartRoutine(CoAwait(host, &rAwait, &hInner, 0.1f));
    const std::int32_t nStart = time->FrameCount();
    std::int32_t nTook = -1;
    // The inner wait takes 6 frames; the bound of 12 ends the loop if the waiter never resumes,
    // and nTook then stays -1.
    for (int n = 0; n < 12 && nTook < 0; ++n) {
      Frames(1);
      // The log is not empty here, since the first step of CoAwait has already written to it.
      if (rAwait.back() == "outer resumes") nTook = time->FrameCount() - nStart;
    }
    return std::make_pair(rOrder, nTook);
  };
  const auto sFresh = fnPlay(0);
  EXPECT_EQ(sFresh.first, (std::vector<int>{1, 2}));
  // The engine is shared by all plays, so the frames are compared as a span from each play's start
  // and not as absolute numbers.
  for (const int nFreed : {1, 3, 7}) EXPECT_EQ(fnPlay(nFreed), sFresh) << nFreed << " slots freed before";
}

TEST_F(RoutineTest, AwaitingAnEndedRoutineDoesNotWait) {
  std::vector<std::string> log;
  RoutineHandle inner;
  auto immediate = [](engine::Component* on, std::vector<std::string>* l, RoutineHandle* h) -> Routine {
    int count = 0;
    *h = on->StartRoutine(CoNextFrames(&count, 0));
    // The inner routine ended inside its start call, so this goes straight on and the log is
    // complete before any frame has run.
    co_await *h;
    l->push_back("went on");
  };
  host->StartRoutine(immediate(host, &log, &inner));
  EXPECT_EQ(log, (std::vector<std::string>{"went on"}));
}

TEST_F(RoutineTest, AwaitingAStoppedRoutineResumesTheWaiter) {
  std::vector<std::string> log;
  RoutineHandle inner;
  Host* other = Make("other")->AddComponent<Host>();
  // The inner routine waits 100 s, so within these few frames only its being ended can release the
  // outer one, which lives on `host` and is not touched by the deactivation.
  RoutineHandle outer = host->StartRoutine(CoAwait(other, &log, &inner, 100.0f));
  Frames(2);
  other->Object().SetActive(false);  // ends the inner routine, which lives on `other`
  Frames(2);
  EXPECT_EQ(log.back(), "outer resumes");
  EXPECT_TRUE(outer.Done());
}

TEST_F(RoutineTest, StopAllRoutinesAndStopByHandle) {
  int a = 0;
  int b = 0;
  RoutineHandle ha = host->StartRoutine(CoNextFrames(&a, 100));
  RoutineHandle hb = host->StartRoutine(CoNextFrames(&b, 100));
  ha.Stop();
  EXPECT_TRUE(ha.Done());
  Frames(2);
  // The first routine keeps the count from its start call; the second adds one for each of the two
  // frames.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  host->StopAllRoutines();
  EXPECT_TRUE(hb.Done());
  Frames(2);
  EXPECT_EQ(b, 3);
  ha.Stop();  // stopping an ended routine is harmless
}

// A handle kept after its routine ended must not act on whichever routine holds the slot now.
TEST_F(RoutineTest, AnEndedHandleNeverReachesTheSlotsNextTenant) {
  int a = 0;
  int b = 0;
  RoutineHandle old = host->StartRoutine(CoNextFrames(&a, 1));
  Frames(2);
  ASSERT_TRUE(old.Done());
  RoutineHandle fresh = host->StartRoutine(CoNextFrames(&b, 10));  // takes the freed slot
  old.Stop();
  EXPECT_FALSE(fresh.Done());
  Frames(1);
  EXPECT_EQ(b, 2);
}

TEST_F(RoutineTest, RemovingTheComponentEndsItsRoutines) {
  int count = 0;
  Host* other = host->Object().AddComponent<Host>();
  RoutineHandle h = other->StartRoutine(CoNextFrames(&count, 10));
  // The object stays active with its other component; removing the one component is enough to end
  // the routine at once.
  host->Object().RemoveComponent(other);
  EXPECT_TRUE(h.Done());
  Frames(3);
  EXPECT_EQ(count, 1);
}

TEST_F(RoutineTest, ManyRoutinesStartingEachOtherAcrossComponents) {
  // Each routine starts the next on another object, from inside its own steps.
  std::vector<Host*> hosts;
  for (int i = 0; i < 20; ++i) hosts.push_back(Make("host")->AddComponent<Host>());
  int finished = 0;
  struct Chain {
    // Each start call runs the next routine's first step inside its own, so all 20 are nested when
    // the last one starts and all are alive when the outermost call returns. The table has to take
    // new entries while earlier first steps are still running.
    static Routine Co(std::vector<Host*>* all, std::size_t i, int* done) {
      if (i + 1 < all->size()) (*all)[i + 1]->StartRoutine(Co(all, i + 1, done));
      co_await NextFrame();
      ++*done;
    }
  };
  hosts[0]->StartRoutine(Chain::Co(&hosts, 0, &finished));
  EXPECT_EQ(engine.routines.Count(), 20u);
  Frames(1);
  EXPECT_EQ(finished, 20);
  EXPECT_EQ(engine.routines.Count(), 0u);
}

}  // namespace
}  // namespace coretest
