// Bodies: forces, torque, gravity, drag, exact mass, pose write-back and teleports.
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, ForceActsDuringTheNextStepOnlyAsForceOverMassTimesStep) {
  struct Case {
    Vec2 force;
    float mass;
  };
  // The first is the shot: launch force -8 * pull on a light bubble.
  const Case cases[] = {{{0.0f, 6.4f}, 0.1f}, {{-3.0f, 4.0f}, 2.0f}, {{128.0f, 0.0f}, 0.5f}};
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mass);
    Body* body = MakeBall("ball", {x, 0.0f});
    x += 10.0f;
    body->SetMass(c.mass);
    EXPECT_FLOAT_EQ(body->Mass(), c.mass) << "exact, whatever the collider's area";
    body->AddForce(c.force * 0.5f);
    body->AddForce(c.force * 0.5f);  // forces add up until the step
    EXPECT_EQ(body->Velocity(), Vec2{}) << "a force is not an impulse";
    Step();
    const Vec2 expected = c.force / c.mass * kStep;
    EXPECT_NEAR(body->Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, expected.y, 1e-4f);
    Step();
    EXPECT_NEAR(body->Velocity().x, expected.x, 1e-4f) << "the force was used up by one step";
    EXPECT_NEAR(body->Velocity().y, expected.y, 1e-4f);
  }
}

TEST_F(BodyTest, TorqueSpinsAgainstTheInertiaOfTheExactMass) {
  Body* body = MakeBall("gem", {0.0f, 0.0f}, 0.39f);
  body->SetMass(0.1f);
  body->AddTorque(0.01f);
  Step();
  // A disc: I = m r^2 / 2; counter-clockwise is positive, in degrees per second.
  const float inertia = 0.5f * 0.1f * 0.39f * 0.39f;
  EXPECT_NEAR(body->AngularVelocity(), 0.01f / inertia * kStep * 57.29578f, 1e-3f);
}

TEST_F(BodyTest, ExactMassHoldsWhateverTheCollidersAddedLater) {
  SceneObject* object = MakeObject("bubble", {0.0f, 0.0f});
  Body* body = object->AddComponent<Body>();
  body->SetMass(0.1f);
  object->AddComponent<CircleCollider>(2.0f);
  object->AddComponent<BoxCollider>(Vec2{3.0f, 3.0f});
  EXPECT_FLOAT_EQ(body->Mass(), 0.1f);
  body->SetMass(0.0f);
  EXPECT_NEAR(body->Mass(), 3.14159265f * 4.0f + 9.0f, 1e-3f) << "back to density times area";
}

TEST_F(BodyTest, GravityScaleAndDragShapeTheFall) {
  struct Case {
    float gravityScale;
    float drag;
    float velocityAfterOneStep;
  };
  const float g = 9.81f;
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f},
      {0.0f, 8.0f, 0.0f},  // a grid bubble: held still
      {1.0f, 0.0f, -g * kStep},
      {2.0f, 0.0f, -2.0f * g * kStep},  // a tossed shot
      {1.0f, 8.0f, -g * kStep / (1.0f + kStep * 8.0f)},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gravity " << c.gravityScale << " drag " << c.drag);
    const Vec2 start{x, 0.0f};
    x += 10.0f;
    Body* body = MakeBall("ball", start);
    body->SetGravityScale(c.gravityScale);
    body->SetLinearDrag(c.drag);
    body->SetMass(0.1f);
    Step();
    EXPECT_NEAR(body->Velocity().y, c.velocityAfterOneStep, 1e-5f);
    if (c.gravityScale == 0.0f) {
      Step(100);
      EXPECT_EQ(PositionOf(body), start);
      EXPECT_EQ(body->Velocity(), Vec2{});
    }
  }
}

TEST_F(BodyTest, DynamicBodyWritesItsPoseBackAfterEachStep) {
  Body* body = MakeBall("gem", {1.0f, 2.0f});
  body->SetGravityScale(1.0f);
  body->SetAngularVelocity(90.0f);
  Step(10);
  // Box2D's semi-implicit Euler: v_n = -g dt n, y_n = -g dt^2 n (n + 1) / 2.
  const engine::Transform& transform = body->GetTransform();
  EXPECT_NEAR(transform.Position().x, 1.0f, 1e-6f);
  EXPECT_NEAR(transform.Position().y, 2.0f - 9.81f * kStep * kStep * 55.0f, 1e-4f);
  EXPECT_NEAR(transform.Rotation(), 18.0f, 1e-3f);

  // Under a moved parent the world pose is still the body's.
  SceneObject* parent = MakeObject("hand", {5.0f, 5.0f});
  parent->GetTransform().SetRotation(30.0f);
  SceneObject* child = MakeObject("shot", {1.0f, 0.0f}, parent);
  Body* held = child->AddComponent<Body>();
  const Vec2 start = PositionOf(held);
  held->SetGravityScale(0.0f);
  held->SetVelocity({1.0f, 0.0f});
  Step(5);
  EXPECT_NEAR(PositionOf(held).x, start.x + 5.0f * kStep, 1e-4f);
  EXPECT_NEAR(PositionOf(held).y, start.y, 1e-4f);
}

TEST_F(BodyTest, MovingTheTransformTeleportsADynamicBodyKeepingItsVelocity) {
  Body* body = MakeBall("shot", {0.0f, 0.0f});
  body->SetVelocity({2.0f, 0.0f});
  Step();
  body->GetTransform().SetPosition({-3.0f, 1.0f, 0.0f});
  Step();
  EXPECT_NEAR(PositionOf(body).x, -3.0f + 2.0f * kStep, 1e-5f);
  EXPECT_NEAR(PositionOf(body).y, 1.0f, 1e-6f);
  EXPECT_EQ(body->Velocity(), (Vec2{2.0f, 0.0f}));

  // A body held by a moving parent follows it (the shot in the squirrel's hand).
  SceneObject* hand = MakeObject("hand", {0.0f, 5.0f});
  SceneObject* held = MakeObject("held", {0.5f, 0.0f}, hand);
  held->AddComponent<Body>()->SetGravityScale(0.0f);
  Step();
  hand->GetTransform().SetPosition({2.0f, 6.0f, 0.0f});
  Step();
  EXPECT_NEAR(held->GetTransform().Position().x, 2.5f, 1e-5f);
  EXPECT_NEAR(held->GetTransform().Position().y, 6.0f, 1e-5f);
}

TEST_F(BodyTest, EngineFramesDriveTheSteps) {
  // A force added in FixedUpdate acts in the step right after it, as the frame order says.
  struct Pusher : Component {
    Body* body = nullptr;
    int steps = 0;
    void FixedUpdate() override {
      ++steps;
      body->AddForce({1.0f, 0.0f});
    }
  };
  Body* body = MakeBall("ball", {0.0f, 0.0f});
  body->SetMass(1.0f);
  Pusher* pusher = body->Object().AddComponent<Pusher>();
  pusher->body = body;
  engine.RunFor(1.0f);
  ASSERT_GT(pusher->steps, 40);
  EXPECT_NEAR(body->Velocity().x, pusher->steps * kStep, 1e-3f);
}

}  // namespace
}  // namespace physics_test
