// Scene loading: at the end of the frame, step by step with honest progress, and the
// objects that survive it.
#include "core_fixture.h"

namespace coretest {
namespace {

using engine::Scene;
using engine::SceneObject;

// Tells by its presence whether a scene's recipe has put its object in place.
struct Marker : engine::Component {};

// Records the unload notices and what the scene still held at that moment.
struct UnloadWatcher : engine::Subsystem {
  std::vector<std::string> unloaded;
  std::vector<std::size_t> objectsAtNotice;
  // Counts the objects during the call, because the scene is about to lose them.
  void OnSceneUnload(Scene& scene) override {
    unloaded.push_back(scene.Name());
    objectsAtNotice.push_back(scene.Objects().size());
  }
};

class ScenesTest : public CoreTest {
 protected:
  // "One" is built in a single step. "Three" has three, which LoadAsync spreads over three frames;
  // its Marker comes last, so finding it means that the whole recipe has run.
  void SetUp() override {
    engine.scenes.Register("One", [](Scene& s) { s.CreateObject("one")->AddComponent<Marker>(); });
    engine.scenes.Register("Three", std::vector<engine::SceneStep>{
                                        [](Scene& s) { s.CreateObject("first"); },
                                        [](Scene& s) { s.CreateObject("second"); },
                                        [](Scene& s) { s.CreateObject("third")->AddComponent<Marker>(); },
                                    });
  }
};

TEST_F(ScenesTest, LoadReplacesTheActiveSceneAtTheEndOfTheFrame) {
  UnloadWatcher watcher;
  engine.AddSubsystem(&watcher);
  Make("old");
  SceneObject* probe = Make("probe");
  // The load is asked for in the middle of a frame, and the scene must not change under the
  // components that have yet to run in it.
  probe->AddComponent<Recorder>(j, "probe")->onUpdate = [this](Recorder&) { EXPECT_TRUE(engine.scenes.Load("One")); };
  engine.RunFrame();
  EXPECT_EQ(Only(j, "probe.LateUpdate").size(), 1u) << "the old scene finishes its frame";
  EXPECT_EQ(Active().Name(), "One");
  ASSERT_EQ(Active().Objects().size(), 1u);
  EXPECT_EQ(Active().Objects()[0]->Name(), "one");
  EXPECT_EQ(watcher.unloaded, (std::vector<std::string>{""}));
  EXPECT_EQ(watcher.objectsAtNotice, (std::vector<std::size_t>{2})) << "told before any object goes";
  EXPECT_FALSE(engine.scenes.Load("Nowhere"));
  EXPECT_EQ(engine.scenes.LoadAsync("Nowhere"), nullptr);
  // The watcher is a local and goes before the fixture's engine does, so it has to be taken out
  // first.
  engine.RemoveSubsystem(&watcher);
}

TEST_F(ScenesTest, LoadAsyncBuildsOneStepPerFrameWithHonestProgress) {
  Make("old");
  const engine::SceneLoad* load = engine.scenes.LoadAsync("Three");
  ASSERT_NE(load, nullptr);
  EXPECT_FLOAT_EQ(load->Progress(), 0.0f);
  // Each of the three steps adds a third; the third frame also makes the new scene active, so it
  // is checked apart.
  const float expected[] = {1.0f / 3.0f, 2.0f / 3.0f};
  for (float progress : expected) {
    engine.RunFrame();
    EXPECT_FLOAT_EQ(load->Progress(), progress);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(Active().Objects()[0]->Name(), "old");
    // Objects built so far stay out of searches until the scene takes over.
    EXPECT_EQ(engine.scenes.FindFirstActive<Marker>(), nullptr);
  }
  engine.RunFrame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
  EXPECT_EQ(Active().Name(), "Three");
  EXPECT_EQ(Active().Objects().size(), 3u);
  EXPECT_NE(engine.scenes.FindFirstActive<Marker>(), nullptr);
}

// A scene left while frozen (time scale 0) must not start frozen, however it is loaded.
TEST_F(ScenesTest, EveryLoadedSceneStartsAtNormalSpeed) {
  for (bool bAsync : {false, true}) {
    SCOPED_TRACE(bAsync ? "LoadAsync" : "Load");
    // Set again in each round, since the load of the round before has put the scale back to 1.
    engine.time.SetScale(0.0f);
    engine.RunFrame();
    const engine::SceneLoad* load = nullptr;
    if (bAsync) {
      load = engine.scenes.LoadAsync("Three");
    } else {
      engine.scenes.Load("One");
    }
    engine.RunFrame();
    if (bAsync) {
      // Still building: the frozen scene stays frozen until the new one takes over.
      EXPECT_EQ(engine.time.Scale(), 0.0f);
      // "Three" needs three frames in all: the one above and these two.
      Frames(2);
      ASSERT_TRUE(load->IsDone());
    }
    EXPECT_EQ(engine.time.Scale(), 1.0f);
    const double fBefore = engine.time.Now();
    engine.RunFrame();
    EXPECT_GT(engine.time.Now(), fBefore);
  }
}

// Physics steps of each frame, counted from the frame the scene's components start in.
struct StepCounter : engine::Component {
  // Set by the recipe right after the component is added, before the first Update writes through
  // it.
  std::vector<int>* rSteps = nullptr;
  int nSteps = 0;
  void FixedUpdate() override { ++nSteps; }
  void Update() override {
    // A frame's fixed steps come before its Update, so the count belongs to this frame and starts
    // again from 0 for the next.
    rSteps->push_back(nSteps);
    nSteps = 0;
  }
};

// Where the fixed steps fall among a scene's frames does not depend on how long the scenes
// before it ran, and its first frame owes one.
TEST_F(ScenesTest, EveryLoadedSceneStepsAlikeWhateverRanBefore) {
  std::vector<int> rSteps;
  engine.scenes.Register(
      "Steps", [&rSteps](Scene& s) { s.CreateObject("counter")->AddComponent<StepCounter>()->rSteps = &rSteps; });
  std::vector<int> rFirst;
  for (const int nBefore : {0, 1, 2, 4}) {
    SCOPED_TRACE(testing::Message() << nBefore << " frames before");
    engine.scenes.Load("One");
    // The first of these frames brings in "One"; the others shift the point at which "Steps" is
    // loaded.
    Frames(1 + nBefore);
    // Cleared only now, because the "Steps" scene of the round before still ran, and counted, in
    // the frame that replaced it.
    rSteps.clear();
    engine.scenes.Load("Steps");
    Frames(7);
    // The first round sets the pattern that the later rounds must repeat.
    if (rFirst.empty()) rFirst = rSteps;
    EXPECT_EQ(rSteps, rFirst);
  }
  ASSERT_FALSE(rFirst.empty());
  EXPECT_EQ(rFirst.front(), 1);
}

TEST_F(ScenesTest, LaterLoadAbandonsAnAsyncLoadInProgress) {
  const engine::SceneLoad* load = engine.scenes.LoadAsync("Three");
  engine.RunFrame();
  engine.scenes.Load("One");
  engine.RunFrame();
  EXPECT_EQ(Active().Name(), "One");
  EXPECT_FALSE(load->IsDone());
  // Two steps of "Three" were left, so three frames would be enough for it to finish and take
  // over.
  Frames(3);
  EXPECT_EQ(Active().Name(), "One");
}

TEST_F(ScenesTest, PersistentObjectsSurviveLoadsAndKeepRunning) {
  SceneObject* kept = Make("kept");
  kept->AddComponent<Recorder>(j, "kept");
  // Follows the component itself, so one made anew under the same name would not pass.
  engine::Ref<Recorder> ref(kept->GetComponent<Recorder>());
  engine.scenes.MarkPersistent(kept);
  Make("gone")->AddComponent<Marker>();
  engine.scenes.Load("One");
  engine.RunFrame();
  engine.scenes.Load("Three");
  engine.RunFrame();
  EXPECT_TRUE(ref);
  EXPECT_EQ(engine.scenes.FindActiveByName("kept"), kept);
  EXPECT_EQ(engine.scenes.FindActiveByName("gone"), nullptr);
  EXPECT_EQ(Only(j, "kept.Update").size(), 2u);
  EXPECT_TRUE(Only(j, "OnDestroy").empty());
}

TEST_F(ScenesTest, RecipeStepsSeeTheNewSceneAsActive) {
  std::string seen;
  // Compares the scene handed to the step with the active one: a recipe that looks up the active
  // scene must find the one being built.
  engine.scenes.Register("Check", [&](Scene& s) { seen = engine.scenes.Active().Name() + "/" + s.Name(); });
  engine.scenes.Load("Check");
  engine.RunFrame();
  EXPECT_EQ(seen, "Check/Check");
}

}  // namespace
}  // namespace coretest
