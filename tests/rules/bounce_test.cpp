// The wall bounce: a body moving outwards past a side limit or the top line is turned back.
#include "engine/physics/body.h"
#include "game/pieces/bounce_off_walls.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

using BounceTest = RulesTest;

TEST_F(BounceTest, ReflectsOnlyWhatMovesOutwardsPastALimit) {
  struct SCase {
    engine::Vec2 sAt, sVelocity, sAfter;
  };
  const SCase kCases[] = {
      {{-4.0f, -3.0f}, {-2.0f, -1.0f}, {2.0f, -1.0f}},  // past the left limit, moving left
      {{-4.0f, -3.0f}, {2.0f, -1.0f}, {2.0f, -1.0f}},   // already on its way back
      {{3.8f, -3.0f}, {1.5f, 0.0f}, {-1.5f, 0.0f}},     // the limit itself counts
      {{3.79f, -3.0f}, {1.5f, 0.0f}, {1.5f, 0.0f}},     // just inside it does not
      {{0.0f, 0.0f}, {0.5f, 3.0f}, {0.5f, -3.0f}},      // the top line turns a rising body down
      {{0.0f, 0.2f}, {0.5f, -3.0f}, {0.5f, -3.0f}},     // ... but not one already falling
      {{3.9f, 0.1f}, {2.0f, 1.0f}, {-2.0f, -1.0f}},     // a corner turns both
  };
  engine::SceneObject* rObject = Scene().CreateObject("Ball");
  auto* rBody = rObject->AddComponent<engine::physics::Body>();
  rBody->SetGravityScale(0.0f);
  auto* rBounce = rObject->AddComponent<Game::CBounceOffWalls>();
  ASSERT_EQ(rBounce->m_rBody, rBody);
  for (const SCase& s : kCases) {
    rObject->GetTransform().SetPosition({s.sAt.x, s.sAt.y, 0.0f});
    rBody->SetVelocity(s.sVelocity);
    rBounce->FixedUpdate();
    EXPECT_EQ(rBody->Velocity(), s.sAfter) << s.sAt.x << ", " << s.sAt.y;
  }
}

TEST_F(BounceTest, FallingBubbleStaysBetweenTheWalls) {
  // A bubble cut loose near the side (x 3.6), drifting outwards: it is turned at 3.8.
  Put({"c0", "", "", ".. .. .. .. .. .. .. .. .. c2"});
  CBubble* rBubble = grid->GetBubbleInGridAtPos(9, 3);
  Land(5, 0, 4);
  ASSERT_NE(rBubble->Object().GetComponent<Game::CBounceOffWalls>(), nullptr);
  rBubble->body->SetVelocity({3.0f, 0.0f});
  rBubble->body->SetLinearDrag(0.0f);
  float fRightmost = 0.0f;
  for (int n = 0; n < 25; ++n) {
    Frames(1);
    fRightmost = std::max(fRightmost, rBubble->GetTransform().Position().x);
  }
  EXPECT_LT(fRightmost, 3.8f + 3.0f * engine::Time::kFixedStep + 1e-3f);
  EXPECT_LT(rBubble->body->Velocity().x, 0.0f);
}

}  // namespace
}  // namespace rulestest
