// Spring joints: pulling bodies to their anchors.
#include <cmath>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using SpringTest = PhysicsTest;

// A grid bubble: light, floating, with heavy drag, held by a spring to its cell.
SpringJoint* HoldLikeABubble(Body* body, Vec2 anchor) {
  body->SetMass(0.1f);
  body->SetGravityScale(0.0f);
  body->SetLinearDrag(8.0f);
  auto* spring = body->Object().AddComponent<SpringJoint>();
  spring->SetFrequency(3.0f);
  spring->SetDampingRatio(0.5f);
  spring->SetConnectedAnchor(anchor);
  return spring;
}

float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

TEST_F(SpringTest, ASpringPullsADisplacedBodyBackToItsAnchor) {
  Body* bubble = MakeBall("bubble", {1.0f, 0.5f});
  SpringJoint* spring = HoldLikeABubble(bubble, {0.0f, 0.0f});
  Step();
  EXPECT_TRUE(spring->Acting());
  EXPECT_LT(Distance(PositionOf(bubble), {0.0f, 0.0f}), Distance({1.0f, 0.5f}, {0.0f, 0.0f}));
  Step(150);
  EXPECT_LT(Distance(PositionOf(bubble), {0.0f, 0.0f}), 1e-3f);
  EXPECT_LT(bubble->Velocity().Length(), 1e-3f);

  // A new anchor (a respawned bubble's cell) pulls it there, asleep or not.
  spring->SetConnectedAnchor({-2.0f, 1.0f});
  Step(200);
  EXPECT_LT(Distance(PositionOf(bubble), {-2.0f, 1.0f}), 1e-3f);
}

TEST_F(SpringTest, StiffnessFollowsFrequencyAndTheBodysMass) {
  // Hanging under gravity the spring sags by g / omega^2, whatever the mass.
  float x = 0.0f;
  for (const float mass : {0.1f, 2.0f}) {
    SCOPED_TRACE(mass);
    Body* weight = MakeBall("weight", {x, 0.0f});
    weight->SetGravityScale(1.0f);
    auto* spring = weight->Object().AddComponent<SpringJoint>();  // anchored where it stands
    spring->SetFrequency(2.0f);
    spring->SetDampingRatio(1.0f);
    weight->SetMass(mass);
    Step(200);
    const float omega = 2.0f * 3.14159265f * 2.0f;
    EXPECT_NEAR(PositionOf(weight).y, -9.81f / (omega * omega), 2e-3f);
    EXPECT_NEAR(PositionOf(weight).x, x, 1e-4f);
    x += 5.0f;
  }
}

TEST_F(SpringTest, ADisabledSpringLetsGo) {
  Body* bubble = MakeBall("bubble", {0.0f, 0.0f});
  SpringJoint* spring = HoldLikeABubble(bubble, {0.0f, 0.0f});
  bubble->SetGravityScale(1.0f);
  Step(50);
  const float held = PositionOf(bubble).y;
  EXPECT_GT(held, -0.1f);

  spring->SetEnabled(false);  // a falling bubble
  Step(50);
  EXPECT_FALSE(spring->Acting());
  EXPECT_LT(PositionOf(bubble).y, held - 0.5f);

  spring->SetEnabled(true);
  spring->SetConnectedAnchor({0.0f, 0.0f});
  Step(300);
  EXPECT_GT(PositionOf(bubble).y, -0.1f) << "pulled back up once enabled again";
}

}  // namespace
}  // namespace physics_test
