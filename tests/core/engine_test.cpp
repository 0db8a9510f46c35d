// The frame loop: the order the game relies on, and the current engine.
#include "core_fixture.h"

namespace coretest {
namespace {

struct Hooks : engine::Subsystem {
  explicit Hooks(Journal& journal) : j(journal) {}
  Journal& j;
  void BeginFrame() override { j.push_back("sub.BeginFrame"); }
  // A step of any other length is noted with a question mark, which makes the journal comparison
  // fail.
  void FixedStep(float seconds) override { j.push_back(seconds == 0.02f ? "sub.FixedStep" : "sub.FixedStep?"); }
  void AfterFixedSteps() override { j.push_back("sub.AfterFixedSteps"); }
  void Draw() override { j.push_back("sub.Draw"); }
};

// Takes a pointer to the journal, which must outlive the routine. The wait puts the note into the
// frame's routine pass instead of the moment of starting.
engine::Routine CoNote(Journal* j) {
  co_await engine::NextFrame();
  j->push_back("routine");
}

class EngineTest : public CoreTest {};

TEST_F(EngineTest, OneFrameRunsInTheOrderTheGameReliesOn) {
  Hooks hooks(j);
  engine.AddSubsystem(&hooks);
  auto* r = Make("a")->AddComponent<Recorder>(j, "a");
  r->StartRoutine(CoNote(&j));
  r->Invoke([this] { j.push_back("timed"); }, 0.0f);
  // Lasts 0.01 s, less than the 0.02 s frame, so it is over within the one frame and notes itself
  // once.
  engine.tweens.Value(r->Object(), 0, 1, 0.01f, [this](float) { j.push_back("tween"); });
  j.clear();
  engine.RunFrame(0.02f);  // exactly one fixed step
  EXPECT_EQ(j, (Journal{"sub.BeginFrame", "a.Start", "a.FixedUpdate", "sub.FixedStep", "sub.AfterFixedSteps",
                        "a.Update", "routine", "timed", "tween", "a.LateUpdate", "sub.Draw"}));
  // The hooks object is a local and goes before the fixture's engine, so it has to be taken out
  // here.
  engine.RemoveSubsystem(&hooks);
}

// Removes itself in the middle of a frame.
struct Quitter : engine::Subsystem {
  engine::Engine* engine = nullptr;
  int draws = 0;
  // This hook comes before Draw in the frame, so a draw count of zero shows that removal works
  // within the same frame.
  void AfterFixedSteps() override { engine->RemoveSubsystem(this); }
  void Draw() override { ++draws; }
};

TEST_F(EngineTest, ASubsystemMayRemoveItselfFromItsOwnHook) {
  Quitter q;
  q.engine = &engine;
  engine.AddSubsystem(&q);
  // Were the pointer held twice, one removal could leave an entry behind that still draws.
  engine.AddSubsystem(&q);  // once only
  // The first 1/60 s frame owes no fixed step, so zero draws also requires AfterFixedSteps to run
  // in a frame without steps.
  Frames(2);
  EXPECT_EQ(q.draws, 0);
}

TEST(EngineCurrentTest, TheMostRecentEngineIsCurrentUntilItEnds) {
  EXPECT_FALSE(engine::Engine::Exists());
  {
    engine::Engine outer;
    EXPECT_EQ(&engine::Engine::Current(), &outer);
    {
      engine::Engine inner;
      EXPECT_EQ(&engine::Engine::Current(), &inner);
      EXPECT_EQ(&engine::GetTime(), &inner.time);
    }
    EXPECT_EQ(&engine::Engine::Current(), &outer);
    EXPECT_FALSE(outer.QuitRequested());
    outer.Quit();
    EXPECT_TRUE(outer.QuitRequested());
  }
  EXPECT_FALSE(engine::Engine::Exists());
}

TEST(EngineStateTest, EachEngineNumbersItsObjectsFromTheStart) {
  std::vector<std::uint64_t> ids[2];
  for (auto& run : ids) {
    // Made inside the loop, so the first engine has ended before the second begins.
    engine::Engine engine;
    engine::Scenes& scenes = engine.scenes;
    run.push_back(scenes.Active().CreateObject("a")->id);
    scenes.MarkPersistent(scenes.Active().CreateObject("b"));
    scenes.Register("Next", [&run](engine::Scene& scene) { run.push_back(scene.CreateObject("c")->id); });
    scenes.Load("Next");
    engine.RunFrame();
  }
  // Object "a" takes 1, "b" takes 2 and is not recorded, and "c" takes 3. Neither the move to the
  // persistent scene nor the scene change restarts the count.
  EXPECT_EQ(ids[0], (std::vector<std::uint64_t>{1, 3}));
  EXPECT_EQ(ids[1], ids[0]) << "what seeds from an id repeats in the next engine";
}

}  // namespace
}  // namespace coretest
