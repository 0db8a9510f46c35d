// Scene objects: the transform tree, component lookup and finding objects in the scenes.
#include "core_fixture.h"

namespace coretest {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Composed poses go through sines and cosines in float, so they are compared within a tolerance.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class SceneObjectTest : public CoreTest {};

TEST_F(SceneObjectTest, WorldPoseComposesDownTheChain) {
  SceneObject* parent = Make("p");
  SceneObject* child = Make("c", parent);
  auto& pt = parent->GetTransform();
  auto& ct = child->GetTransform();
  pt.SetLocalPosition({1, 2, 0});
  pt.SetLocalRotation(90.0f);
  pt.SetLocalScale({2, 2, 1});
  ct.SetLocalPosition({1, 0, 0});
  ct.SetLocalRotation(10.0f);

  // (1, 0) scaled by 2, turned a quarter left, moved by (1, 2).
  ExpectNear(ct.Position(), {1, 4, 0});
  // Rotations add down the chain: 90 + 10.
  EXPECT_NEAR(ct.Rotation(), 100.0f, 1e-4f);
  ExpectNear(ct.LossyScale(), {2, 2, 1});
  ExpectNear(pt.InverseTransformPoint(ct.Position()), ct.LocalPosition());

  ct.SetPosition({-3, 2, 5});
  ExpectNear(ct.Position(), {-3, 2, 5});
  ct.SetRotation(45.0f);
  // World 45 under a parent turned by 90 leaves a local rotation of 45 - 90 = -45.
  EXPECT_NEAR(ct.LocalRotation(), -45.0f, 1e-4f);
}

TEST_F(SceneObjectTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  SceneObject* a = Make("a");
  SceneObject* b = Make("b");
  SceneObject* c = Make("c");
  a->GetTransform().SetLocalPosition({5, 0, 0});
  a->GetTransform().SetLocalRotation(30.0f);
  a->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  b->GetTransform().SetLocalPosition({1, 1, 0});
  b->GetTransform().SetLocalRotation(15.0f);

  // By default the world pose is kept and the local one recomputed: under a parent scaled by 0.5,
  // b needs a local scale of 2 for its world scale to stay 1.
  b->GetTransform().SetParent(&a->GetTransform());
  ExpectNear(b->GetTransform().Position(), {1, 1, 0});
  EXPECT_NEAR(b->GetTransform().Rotation(), 15.0f, 1e-4f);
  ExpectNear(b->GetTransform().LossyScale(), {1, 1, 1});
  EXPECT_EQ(b->Parent(), a);
  EXPECT_EQ(a->GetTransform().Children().size(), 1u);

  b->GetTransform().SetParent(nullptr);
  ExpectNear(b->GetTransform().LocalPosition(), {1, 1, 0});
  EXPECT_TRUE(a->GetTransform().Children().empty());

  c->GetTransform().SetLocalPosition({1, 0, 0});
  // With false the local values stay and the world pose changes instead.
  c->GetTransform().SetParent(&a->GetTransform(), false);
  ExpectNear(c->GetTransform().LocalPosition(), {1, 0, 0});

  // A transform never hangs below its own descendant.
  a->GetTransform().SetParent(&c->GetTransform());
  // c already hangs below a, so the call leaves a at the root rather than closing a loop.
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(SceneObjectTest, VersionMovesWithAnyChangeUpTheChain) {
  SceneObject* a = Make("a");
  SceneObject* b = Make("b", a);
  // A version is only compared for being different; the amount it moves by is not relied on.
  unsigned v = b->GetTransform().Version();
  a->GetTransform().SetLocalPosition({1, 0, 0});
  EXPECT_NE(b->GetTransform().Version(), v);
  v = b->GetTransform().Version();
  b->GetTransform().SetParent(nullptr);
  EXPECT_NE(b->GetTransform().Version(), v);
  v = b->GetTransform().Version();
  a->GetTransform().SetLocalPosition({2, 0, 0});
  EXPECT_EQ(b->GetTransform().Version(), v) << "no longer its ancestor";
}

TEST_F(SceneObjectTest, WorldValuesReadOnceFollowEveryLaterChangeUpTheChain) {
  SceneObject* g = Make("g");
  SceneObject* p = Make("p", g);
  SceneObject* c = Make("c", p);
  auto& gt = g->GetTransform();
  auto& ct = c->GetTransform();
  ct.SetLocalPosition({1, 0, 0});
  // Reads all three world values at every step, so a value kept from an earlier read and not
  // refreshed after a change above it would fail the next step.
  auto expectPose = [&](Vec3 position, float rotation, Vec3 scale, const char* step) {
    SCOPED_TRACE(step);
    ExpectNear(ct.Position(), position);
    EXPECT_NEAR(ct.Rotation(), rotation, 1e-4f);
    ExpectNear(ct.LossyScale(), scale);
  };
  expectPose({1, 0, 0}, 0.0f, {1, 1, 1}, "at rest");
  gt.SetLocalPosition({0, 5, 0});
  expectPose({1, 5, 0}, 0.0f, {1, 1, 1}, "grandparent moved");
  gt.SetLocalRotation(90.0f);
  // (1, 0) turned a quarter left is (0, 1), plus the grandparent's (0, 5).
  expectPose({0, 6, 0}, 90.0f, {1, 1, 1}, "grandparent turned");
  gt.SetLocalScale({2, 2, 1});
  // The scale acts before the turn and the move: (1, 0) doubles to (2, 0), turns to (0, 2) and
  // moves to (0, 7).
  expectPose({0, 7, 0}, 90.0f, {2, 2, 1}, "grandparent scaled");
  p->GetTransform().SetParent(nullptr, false);
  expectPose({1, 0, 0}, 0.0f, {1, 1, 1}, "parent taken to the root");
  p->GetTransform().SetParent(&gt, false);
  expectPose({0, 7, 0}, 90.0f, {2, 2, 1}, "and back");
  // p has an untouched local pose, so leaving it out of the chain changes nothing in the world.
  ct.SetParent(&gt, false);
  expectPose({0, 7, 0}, 90.0f, {2, 2, 1}, "moved up to the grandparent, local pose kept");
  ct.SetParent(nullptr, true);
  gt.SetLocalPosition({0, 0, 0});
  expectPose({0, 7, 0}, 90.0f, {2, 2, 1}, "at the root, world pose kept; the old chain no longer counts");
}

struct Base : engine::Component {};
// Derived is found when asking for Base; Other shares only engine::Component with them and must
// not be.
struct Derived : Base {};
struct Other : engine::Component {};

TEST_F(SceneObjectTest, GetComponentFindsDerivedTypesAndSkipsRemovedOnes) {
  SceneObject* o = Make("o");
  SceneObject* child = Make("child", o);
  EXPECT_EQ(o->GetComponent<Base>(), nullptr);
  auto* d = o->AddComponent<Derived>();
  auto* inChild = child->AddComponent<Other>();
  EXPECT_EQ(o->GetComponent<Base>(), d);
  EXPECT_EQ(o->GetComponent<Other>(), nullptr);
  EXPECT_EQ(o->GetComponentInChildren<Other>(), inChild);
  o->RemoveComponent(d);
  EXPECT_EQ(o->GetComponent<Base>(), nullptr);
  // d is still read after its removal, so the component's memory has to outlast the call that
  // removes it.
  EXPECT_TRUE(d->IsDestroyed());
}

TEST_F(SceneObjectTest, FindFirstActiveSearchesTheActiveSceneThenThePersistentOne) {
  SceneObject* kept = Make("kept");
  auto* keptOne = kept->AddComponent<Other>();
  engine.scenes.MarkPersistent(kept);
  EXPECT_EQ(&kept->GetScene(), &engine.scenes.Persistent());
  // The active scene has no Other yet, so the search goes on to the persistent scene.
  EXPECT_EQ(engine.scenes.FindFirstActive<Other>(), keptOne);

  SceneObject* off = Make("off");
  off->AddComponent<Other>();
  off->SetActive(false);
  SceneObject* on = Make("on");
  auto* onOne = on->AddComponent<Other>();
  EXPECT_EQ(engine.scenes.FindFirstActive<Other>(), onOne);
  // Objects of the active scene come first, and the one on the inactive object is left out.
  EXPECT_EQ(engine.scenes.FindAllActive<Other>(), (std::vector<Other*>{onOne, keptOne}));
  EXPECT_EQ(engine.scenes.FindActiveByName("kept"), kept);
  EXPECT_EQ(engine.scenes.FindActiveByName("off"), nullptr);
  EXPECT_EQ(engine.scenes.FindFirstActive<Derived>(), nullptr);
}

TEST_F(SceneObjectTest, MarkPersistentTakesTheSubtreeToTheRootKeepingItsPose) {
  SceneObject* holder = Make("holder");
  holder->GetTransform().SetLocalPosition({3, 0, 0});
  SceneObject* o = Make("o", holder);
  SceneObject* child = Make("child", o);
  o->GetTransform().SetLocalPosition({1, 0, 0});
  engine.scenes.MarkPersistent(o);
  EXPECT_EQ(o->Parent(), nullptr);
  // Local (1, 0) under a holder at (3, 0) was at (4, 0) in the world, and stays there without the
  // holder.
  ExpectNear(o->GetTransform().Position(), {4, 0, 0});
  EXPECT_EQ(&child->GetScene(), &engine.scenes.Persistent());
  // Only the holder is left behind; o and its child now count in the persistent scene.
  EXPECT_EQ(Active().Objects().size(), 1u);
  EXPECT_EQ(engine.scenes.Persistent().Objects().size(), 2u);
}

TEST_F(SceneObjectTest, WeakReferenceSurvivesItsTargetSafely) {
  engine::Ref<Other> ref;
  EXPECT_FALSE(ref);
  SceneObject* o = Make("o");
  ref = o->AddComponent<Other>();
  EXPECT_TRUE(ref);
  o->Destroy();
  // The frame carries out the deletion that Destroy asked for.
  engine.RunFrame();
  EXPECT_EQ(ref.Get(), nullptr);
  // A new component may reuse the address; the reference still reads null.
  Make("p")->AddComponent<Other>();
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace coretest
