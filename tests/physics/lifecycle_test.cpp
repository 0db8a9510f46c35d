// Bodies through the life of their objects: pooling, destruction, scene unloads, shutdown.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using LifecycleTest = PhysicsTest;

TEST_F(LifecycleTest, ARecycledBodyLeavesTheWorldAndComesBackClean) {
  Body* gem = MakeBall("gem", {0.0f, 0.0f}, 0.3f);
  gem->SetMass(0.1f);
  gem->SetVelocity({3.0f, 1.0f});
  gem->SetAngularVelocity(200.0f);
  Step(5);
  gem->AddForce({50.0f, 0.0f});  // pending when it goes back to the pool
  gem->AddTorque(1.0f);
  SceneObject& object = gem->Object();
  object.SetActive(false);
  EXPECT_FALSE(gem->InSimulation());

  // While pooled nothing meets it: a shot passes where it was.
  Body* shot = MakeBall("shot", {-2.0f, 0.1f}, 0.3f);
  shot->SetVelocity({10.0f, 0.0f});
  auto* shotEvents = shot->Object().AddComponent<Recorder>();
  const Vec2 pooledAt = PositionOf(gem);
  Step(10);
  EXPECT_TRUE(shotEvents->entries.empty());
  shot->Object().SetActive(false);

  // Spawned elsewhere: the pose of the transform, at rest, no force left over.
  object.GetTransform().SetPosition({5.0f, 5.0f, 0.0f});
  object.GetTransform().SetRotation(45.0f);
  object.SetActive(true);
  EXPECT_TRUE(gem->InSimulation());
  EXPECT_EQ(gem->Velocity(), Vec2{});
  EXPECT_EQ(gem->AngularVelocity(), 0.0f);
  Step();
  EXPECT_EQ(gem->Velocity(), Vec2{});
  EXPECT_EQ(gem->AngularVelocity(), 0.0f);
  EXPECT_EQ(PositionOf(gem), (Vec2{5.0f, 5.0f}));
  EXPECT_NEAR(gem->GetTransform().Rotation(), 45.0f, 1e-4f);
  EXPECT_FLOAT_EQ(gem->Mass(), 0.1f) << "settings persist across uses";
  EXPECT_NE(pooledAt, PositionOf(gem));
}

TEST_F(LifecycleTest, DestroyingObjectsAndComponentsRemovesTheirBodies) {
  EXPECT_EQ(world.BodyCount(), 0u);
  Body* a = MakeBall("a", {0.0f, 0.0f});
  MakeBall("b", {2.0f, 0.0f});
  SceneObject* wall = MakeObject("wall", {4.0f, 0.0f});
  auto* wallCollider = wall->AddComponent<BoxCollider>();
  SceneObject* parent = MakeObject("parent", {6.0f, 0.0f});
  SceneObject* child = MakeObject("child", {0.0f, 1.0f}, parent);
  child->AddComponent<Body>();
  child->AddComponent<SpringJoint>();
  Step();
  EXPECT_EQ(world.BodyCount(), 4u);

  a->Object().Destroy();
  wall->RemoveComponent(wallCollider);
  parent->Destroy();  // takes its child along
  engine.RunFrame();
  Step();
  EXPECT_EQ(world.BodyCount(), 1u);
}

TEST_F(LifecycleTest, UnloadingASceneRemovesAllOfItsBodies) {
  engine.scenes.Register("Next", [](engine::Scene&) {});
  MakeBall("a", {0.0f, 0.0f});
  MakeBall("b", {0.5f, 0.0f})->Object().AddComponent<SpringJoint>();
  MakeObject("wall", {0.0f, -1.0f})->AddComponent<EdgeCollider>(std::vector<Vec2>{{-1.0f, 0.0f}, {1.0f, 0.0f}});
  // One object survives the load.
  Body* keeper = MakeBall("keeper", {9.0f, 0.0f});
  engine.scenes.MarkPersistent(&keeper->Object());
  Step();  // the balls touch: the unload also has pending contacts to drop
  ASSERT_EQ(world.BodyCount(), 4u);

  ASSERT_TRUE(engine.scenes.Load("Next"));
  engine.RunFrame();
  EXPECT_EQ(world.BodyCount(), 1u);
  Step(3);
  EXPECT_TRUE(keeper->InSimulation());
  EXPECT_EQ(world.QueryPoint({0.0f, 0.0f}).size(), 0u);
}

TEST(LifecycleShutdownTest, TheEngineMayOutliveTheWorld) {
  engine::Engine engine;
  auto world = std::make_unique<World>();
  engine.physics = world.get();
  engine.AddSubsystem(world.get());
  SceneObject* ball = engine.scenes.Active().CreateObject("ball");
  ball->AddComponent<Body>();
  ball->AddComponent<CircleCollider>();
  ball->AddComponent<SpringJoint>();
  world->FixedStep(kStep);
  world.reset();  // the components forget it
  EXPECT_EQ(engine.physics, nullptr);
  ball->SetActive(false);
  ball->SetActive(true);
  engine.RunFrame();
}

TEST(LifecycleShutdownTest, TheWorldMayOutliveTheEngine) {
  World world;
  engine::Engine engine;
  engine.physics = &world;
  engine.AddSubsystem(&world);
  SceneObject* ball = engine.scenes.Active().CreateObject("ball");
  ball->AddComponent<Body>();
  ball->AddComponent<CircleCollider>();
  world.FixedStep(kStep);
  EXPECT_EQ(world.BodyCount(), 1u);
}  // the engine unloads its scenes (and their bodies) first

}  // namespace
}  // namespace physics_test
