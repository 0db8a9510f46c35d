// The object pool: templates built once, spawns that reuse, recycling that keeps state.
#include "core_fixture.h"

namespace coretest {
namespace {

using engine::Scene;
using engine::SceneObject;
using engine::Vec3;

// A pooled piece with a child and some state its users leave behind.
struct Piece : engine::Component {
  int score = 0;
  // Goes up by one whenever the piece becomes active, so tests can count activations.
  int enables = 0;
  SceneObject* spark = nullptr;
  void OnEnable() override { ++enables; }
};

// Never ends by itself, so a count that stops rising proves the routine was ended from outside.
engine::Routine CoForever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await engine::NextFrame();
  }
}

class PoolTest : public CoreTest {
 protected:
  int builds = 0;
  // Bound to the scene that is active when the fixture is made. A test that changes scenes has to
  // ask the new scene for its pool instead.
  engine::Pool& pool = Active().GetPool();
  // Runs once for the template and again for each instance the pool has to build, so builds counts
  // both. The counter is declared above because this initialiser already increments it.
  Piece* templ = pool.MakeTemplate<Piece>([this](Scene& s) {
    ++builds;
    SceneObject* root = s.CreateObject("piece");
    Piece* piece = root->AddComponent<Piece>();
    piece->spark = s.CreateObject("spark", root);
    return piece;
  });
};

TEST_F(PoolTest, TheTemplateIsBuiltOnceAndKeptInactive) {
  EXPECT_EQ(builds, 1);
  ASSERT_NE(templ, nullptr);
  EXPECT_FALSE(templ->Object().ActiveSelf());
  EXPECT_EQ(pool.FreeCount(templ), 0u);
  pool.Recycle(templ->Object());  // a template is no instance
  EXPECT_EQ(pool.FreeCount(templ), 0u);
}

TEST_F(PoolTest, SpawnSetsParentThenLocalPositionThenActivates) {
  SceneObject* holder = Make("holder");
  holder->GetTransform().SetLocalPosition({10, 0, 0});
  holder->GetTransform().SetLocalScale({2, 2, 1});
  // The position is local to the holder: 10 + 2 * 1 = 12 across and 0 + 2 * 1 = 2 up in world
  // terms.
  Piece* p = pool.Spawn(templ, holder, Vec3{1, 1, 0});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Object().Parent(), holder);
  EXPECT_EQ(p->GetTransform().LocalPosition(), (Vec3{1, 1, 0}));
  EXPECT_EQ(p->GetTransform().Position(), (Vec3{12, 2, 0}));
  EXPECT_TRUE(p->Object().ActiveInHierarchy());

  pool.Recycle(p->Object());
  Piece* again = pool.Spawn(templ, nullptr, Vec3{-3, 4, 0});
  EXPECT_EQ(again, p);
  EXPECT_EQ(again->Object().Parent(), nullptr);
  EXPECT_EQ(again->GetTransform().Position(), (Vec3{-3, 4, 0})) << "no parent: a world position";
}

// The pool resets nothing but what Spawn itself sets. Score, scale, the child's flag and its
// rotation come back as they were left, so users of a pooled piece must reset those themselves.
TEST_F(PoolTest, ARecycledInstanceKeepsItsStateWhenSpawnedAgain) {
  Piece* p = pool.Spawn(templ, nullptr, {});
  p->score = 42;
  p->GetTransform().SetLocalScale({3, 3, 1});
  p->spark->SetActive(false);
  p->spark->GetTransform().SetLocalRotation(33.0f);
  pool.Recycle(p->Object());
  EXPECT_FALSE(p->Object().ActiveSelf());
  EXPECT_EQ(pool.FreeCount(templ), 1u);

  Piece* again = pool.Spawn(templ, nullptr, {});
  ASSERT_EQ(again, p);
  EXPECT_EQ(again->score, 42);
  EXPECT_EQ(again->GetTransform().LocalScale(), (Vec3{3, 3, 1}));
  EXPECT_FALSE(again->spark->ActiveSelf());
  EXPECT_FLOAT_EQ(again->spark->GetTransform().LocalRotation(), 33.0f);
  // One activation per spawn, so building the instance must not count as one. The build count of 2
  // below is the template and this single instance.
  EXPECT_EQ(again->enables, 2);
  EXPECT_EQ(builds, 2);
}

TEST_F(PoolTest, WithNoFreeInstanceASpawnBuildsANewOneAndThePoolGrows) {
  Piece* a = pool.Spawn(templ, nullptr, {});
  Piece* b = pool.Spawn(templ, nullptr, {});
  EXPECT_NE(a, b);
  EXPECT_NE(a, templ);
  // The template and two instances make 3. Two recycled pieces then serve the next two spawns
  // without building, and warming from no free instance to four adds 4, giving 7.
  EXPECT_EQ(builds, 3);
  pool.Recycle(a->Object());
  pool.Recycle(b->Object());
  pool.Recycle(b->Object());  // twice is once
  EXPECT_EQ(pool.FreeCount(templ), 2u);
  pool.Spawn(templ, nullptr, {});
  pool.Spawn(templ, nullptr, {});
  EXPECT_EQ(builds, 3);
  pool.Warm(templ, 4);
  EXPECT_EQ(pool.FreeCount(templ), 4u);
  EXPECT_EQ(builds, 7);
}

TEST_F(PoolTest, RecyclingEndsRoutinesAndCancelsTweensOfTheWholeInstance) {
  Piece* p = pool.Spawn(templ, nullptr, {});
  int ticks = 0;
  // The routine and one of the tweens belong to the child, to show that recycling reaches below
  // the root object.
  auto* onSpark = p->spark->AddComponent<Host>();
  engine::RoutineHandle h = onSpark->StartRoutine(CoForever(&ticks));
  engine.tweens.MoveX(p->Object(), 5.0f, 1.0f);
  engine.tweens.MoveX(*p->spark, 5.0f, 1.0f);
  Frames(2);
  pool.Recycle(p->Object());
  EXPECT_TRUE(h.Done());
  EXPECT_EQ(engine.tweens.Count(), 0u);
  const int seen = ticks;
  Frames(3);
  EXPECT_EQ(ticks, seen);
}

TEST_F(PoolTest, AnInstanceDestroyedWhileFreeLeavesThePool) {
  Piece* p = pool.Spawn(templ, nullptr, {});
  pool.Recycle(p->Object());
  p->Object().Destroy();
  // The destroyed piece is deleted at the end of this frame. The pool must have let go of it, or
  // the next spawn would hand out a dead pointer.
  engine.RunFrame();
  EXPECT_EQ(pool.FreeCount(templ), 0u);
  Piece* fresh = pool.Spawn(templ, nullptr, {});
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->Object().ActiveInHierarchy());
  // With no template there is nothing to build from, and the result is null.
  EXPECT_EQ(pool.Spawn<Piece>(nullptr, nullptr, {}), nullptr);
}

TEST_F(PoolTest, ANewSceneStartsWithEmptyPools) {
  engine.scenes.Register("Next", [](Scene&) {});
  engine.scenes.Load("Next");
  engine.RunFrame();
  EXPECT_EQ(engine.scenes.Active().GetPool().FreeCount(templ), 0u);
  // The template was registered with the old scene's pool. The new pool does not know the pointer,
  // so it gives null instead of building.
  EXPECT_EQ(engine.scenes.Active().GetPool().Spawn(templ, nullptr, {}), nullptr);
}

}  // namespace
}  // namespace coretest
