// Colliders: point queries, following the transform, scale, and finding their body.
#include <algorithm>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using ColliderTest = PhysicsTest;

bool Contains(const std::vector<Collider*>& found, const Collider* c) {
  return std::find(found.begin(), found.end(), c) != found.end();
}

// The shapes cover (0.05, 0) in different ways, and each one left out has its own reason. The box
// spans x from -0.3 to 0.7, and the trigger's centre is about 0.304 away, within its radius of
// 0.5.
TEST_F(ColliderTest, QueryPointFindsEveryEnabledColliderContainingThePoint) {
  auto* circle = MakeObject("bubble", {0.0f, 0.0f})->AddComponent<CircleCollider>(0.39f);
  auto* box = MakeObject("crossbow", {0.2f, 0.0f})->AddComponent<BoxCollider>(Vec2{1.0f, 0.5f});
  auto* trigger = MakeObject("husk", {0.0f, 0.3f})->AddComponent<CircleCollider>(0.5f);
  trigger->SetTrigger(true);
  auto* offset = MakeObject("offset", {5.0f, 0.0f})->AddComponent<CircleCollider>(0.2f);
  // Cancels the object's own x of 5, which puts the circle at the origin; a query that ignored
  // offsets would miss it.
  offset->SetOffset({-5.0f, 0.0f});
  auto* disabled = MakeObject("disabled", {0.0f, 0.0f})->AddComponent<CircleCollider>(1.0f);
  disabled->SetEnabled(false);
  SceneObject* pooled = MakeObject("pooled", {0.0f, 0.0f});
  pooled->AddComponent<Body>()->SetGravityScale(0.0f);
  auto* inactive = pooled->AddComponent<CircleCollider>(1.0f);
  pooled->SetActive(false);
  // The segment runs straight through the query point, yet the count of 4 below leaves no room for
  // it: an edge has no inside.
  MakeObject("wall", {0.0f, 0.0f})->AddComponent<EdgeCollider>(std::vector<Vec2>{{-1.0f, 0.0f}, {1.0f, 0.0f}});
  auto* far = MakeObject("far", {3.0f, 3.0f})->AddComponent<CircleCollider>(0.5f);

  const std::vector<Collider*> found = world.QueryPoint({0.05f, 0.0f});
  EXPECT_EQ(found.size(), 4u);
  EXPECT_TRUE(Contains(found, circle));
  EXPECT_TRUE(Contains(found, box));
  EXPECT_TRUE(Contains(found, trigger));
  EXPECT_TRUE(Contains(found, offset));
  EXPECT_FALSE(Contains(found, disabled));
  EXPECT_FALSE(Contains(found, inactive));
  EXPECT_FALSE(Contains(found, far));

  // No step runs between these calls and the next query, so both changes have to show at once. The
  // four from before plus these two make six; the edge still does not count.
  pooled->SetActive(true);
  disabled->SetEnabled(true);
  EXPECT_EQ(world.QueryPoint({0.05f, 0.0f}).size(), 6u) << "back on activation";
  EXPECT_TRUE(world.QueryPoint({10.0f, 10.0f}).empty());
}

TEST_F(ColliderTest, StaticAndKinematicCollidersFollowAMovingParent) {
  // A husk that is a child of the camera moves with it.
  SceneObject* camera = MakeObject("camera", {0.0f, 0.0f});
  SceneObject* husk = MakeObject("husk", {1.0f, 0.0f}, camera);
  auto* huskCollider = husk->AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
  SceneObject* sled = MakeObject("sled", {0.0f, -1.0f}, camera);
  sled->AddComponent<Body>(BodyType::Kinematic);
  auto* sledCollider = sled->AddComponent<CircleCollider>(0.2f);
  Step();
  ASSERT_TRUE(huskCollider->ContainsPoint({1.0f, 0.0f}));

  // Neither child is touched directly, so their colliders can only learn of the move through the
  // parent's transform.
  camera->GetTransform().SetPosition({3.0f, 2.0f, 0.0f});
  camera->GetTransform().SetRotation(90.0f);
  Step();
  EXPECT_FALSE(huskCollider->ContainsPoint({1.0f, 0.0f}));
  EXPECT_TRUE(huskCollider->ContainsPoint({3.0f, 3.0f}));  // (3, 2) + (1, 0) turned by 90 degrees
  EXPECT_TRUE(sledCollider->ContainsPoint({4.0f, 2.0f}));  // (3, 2) + (0, -1) turned
  EXPECT_NEAR(sled->GetTransform().Position().x, 4.0f, 1e-5f) << "the kinematic body did not write back a stale pose";

  // A dynamic ball now hits the husk where it is.
  Body* ball = MakeBall("ball", {3.0f, 6.0f}, 0.2f);
  // MakeBall turns gravity off, so without this the ball would hang at y = 6.
  ball->SetGravityScale(1.0f);
  Step(100);
  // The husk's box is 0.5 high and now centred on y = 3, so its top is at 3.25; the ball's radius
  // puts its centre at 3.45.
  EXPECT_NEAR(PositionOf(ball).y, 3.25f + 0.2f, 0.03f) << "rests on top of the moved husk";
}

TEST_F(ColliderTest, ShapesScaleWithTheirObject) {
  SceneObject* bubble = MakeObject("bubble", {0.0f, 0.0f});
  Body* body = bubble->AddComponent<Body>();
  body->SetGravityScale(0.0f);
  auto* collider = bubble->AddComponent<CircleCollider>(0.5f);
  auto* events = bubble->AddComponent<Recorder>();
  SceneObject* husk = MakeObject("husk", {0.7f, 0.0f});
  // The husk's nearest edge is at x = 0.65, outside the bubble's radius of 0.5 but inside the
  // doubled radius of 1.0. Neither object moves, so the scale alone causes the events below.
  husk->AddComponent<CircleCollider>(0.05f)->SetTrigger(true);
  Step();
  EXPECT_FALSE(collider->ContainsPoint({0.7f, 0.0f}));
  EXPECT_TRUE(events->entries.empty());

  bubble->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
  Step();
  EXPECT_TRUE(collider->ContainsPoint({0.7f, 0.0f}));
  EXPECT_TRUE(collider->ContainsPoint({0.95f, 0.0f}));
  EXPECT_EQ(events->Kinds(), (std::vector<std::string>{"trigger-enter"}));

  // Shrinking to nothing, as a popped bubble does, ends the contact once.
  bubble->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
  // The second step would reveal an exit that is reported twice.
  Step(2);
  EXPECT_FALSE(collider->ContainsPoint({0.7f, 0.0f}));
  EXPECT_EQ(events->Kinds(), (std::vector<std::string>{"trigger-enter", "trigger-exit"}));
}

TEST_F(ColliderTest, ACollidersBodyMayComeAfterItAndGoBeforeIt) {
  SceneObject* gem = MakeObject("gem", {0.0f, 0.0f});
  auto* collider = gem->AddComponent<CircleCollider>(0.3f);
  EXPECT_EQ(collider->AttachedBody(), nullptr);
  // Counted while the collider still stands on its own static body, so an equal count later means
  // that one body replaced the other instead of joining it.
  const std::size_t staticOnly = world.BodyCount();

  Body* body = gem->AddComponent<Body>();
  EXPECT_EQ(collider->AttachedBody(), body);
  EXPECT_EQ(world.BodyCount(), staticOnly) << "the collider's own static body is gone";
  body->SetGravityScale(1.0f);
  Step(10);
  EXPECT_LT(PositionOf(body).y, -0.1f);
  EXPECT_TRUE(collider->ContainsPoint(PositionOf(body)));

  // Read before the removal, because PositionOf goes through the body component, which the frame
  // below deletes.
  const Vec2 fallen = PositionOf(body);
  gem->RemoveComponent(body);
  engine.RunFrame();  // deletes the body at the end of the frame
  Step();
  EXPECT_EQ(collider->AttachedBody(), nullptr);
  EXPECT_TRUE(collider->ContainsPoint(fallen)) << "static again, where the object was left";
  EXPECT_EQ(world.BodyCount(), staticOnly);
}

}  // namespace
}  // namespace physics_test
