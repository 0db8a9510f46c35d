// Contact and trigger events, triggers as sensors, the layer matrix, and handlers that
// change the world while events are being delivered.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsTest;

// Both passes fire the same shot at the same bubble. The solid pass is the control: it shows that
// the setup would slow the shot if the trigger flag did nothing.
TEST_F(ContactTest, TriggerReportsEntryAndExitOnceToBothAndNeverSlowsTheShot) {
  for (const bool trigger : {true, false}) {
    SCOPED_TRACE(trigger ? "trigger" : "solid");
    // Bodies of the first pass stay in the world, so the second runs ten units higher, out of
    // their reach.
    const float y = trigger ? 0.0f : 10.0f;
    Body* bubble = MakeBall("bubble", {0.0f, y});
    bubble->SetMass(0.1f);
    bubble->SetLinearDrag(8.0f);
    auto* bubbleCollider = bubble->Object().GetComponent<CircleCollider>();
    bubbleCollider->SetTrigger(trigger);
    auto* bubbleEvents = bubble->Object().AddComponent<Recorder>();

    Body* shot = MakeBall("shot", {-3.0f, y});
    shot->SetMass(0.1f);
    shot->SetVelocity({10.0f, 0.0f});
    auto* shotEvents = shot->Object().AddComponent<Recorder>();

    bool slowed = false;
    for (int i = 0; i < 40; ++i) {
      Step();
      // Compared exactly and after every step: a nudge of any size, even one later undone, counts
      // as slowing.
      slowed = slowed || shot->Velocity() != Vec2{10.0f, 0.0f};
    }
    if (!trigger) {
      EXPECT_TRUE(slowed) << "a solid bubble is in the way";
      EXPECT_EQ(shotEvents->Count("collision-enter"), 1);
      continue;
    }
    EXPECT_FALSE(slowed);
    EXPECT_NEAR(PositionOf(shot).x, -3.0f + 40 * 10.0f * kStep, 1e-3f) << "flew straight through";
    EXPECT_EQ(PositionOf(bubble), (Vec2{0.0f, y})) << "a sensor is not pushed either";
    const std::vector<std::string> expected{"trigger-enter", "trigger-exit"};
    EXPECT_EQ(shotEvents->Kinds(), expected);
    EXPECT_EQ(bubbleEvents->Kinds(), expected);
    ASSERT_FALSE(bubbleEvents->entries.empty());
    EXPECT_EQ(bubbleEvents->entries[0].other, &shot->Object());
    EXPECT_EQ(bubbleEvents->entries[0].otherCollider, shot->Object().GetComponent<Collider>());
    ASSERT_FALSE(shotEvents->entries.empty());
    EXPECT_EQ(shotEvents->entries[0].other, &bubble->Object());
    EXPECT_EQ(shotEvents->entries[0].otherCollider, bubbleCollider);
    // The circles first touch with their centres 0.78 apart (0.39 + 0.39); a point on the surface
    // between them would lie near x = -0.39, not 0.
    EXPECT_NEAR(shotEvents->entries[0].point.x, 0.0f, 1e-4f) << "a trigger reports the other's centre";
  }
}

TEST_F(ContactTest, TriggersAddNoMass) {
  SceneObject* object = MakeObject("gem", {0.0f, 0.0f});
  Body* body = object->AddComponent<Body>();
  object->AddComponent<CircleCollider>(1.0f);
  const float solidMass = body->Mass();
  object->AddComponent<CircleCollider>(5.0f)->SetTrigger(true);
  EXPECT_FLOAT_EQ(body->Mass(), solidMass);
}

TEST_F(ContactTest, ContactEventsReachEveryActiveComponentOfBothObjects) {
  SceneObject* wall = MakeObject("wall", {2.0f, 0.0f});
  // The wall gets no Body, so it stays put. Its near face is at 2 - 0.5 = 1.5, which is where the
  // contact point is expected below.
  auto* wallCollider = wall->AddComponent<BoxCollider>(Vec2{1.0f, 4.0f});
  auto* wallEvents = wall->AddComponent<Recorder>();

  Body* gem = MakeBall("gem", {0.0f, 0.0f}, 0.25f);
  gem->SetVelocity({5.0f, 0.0f});
  auto* gemCollider = gem->Object().GetComponent<CircleCollider>();
  // Full bounce and no friction send the gem back, so the contact ends and an exit follows the
  // enter.
  gemCollider->SetRestitution(1.0f);
  gemCollider->SetFriction(0.0f);
  auto* first = gem->Object().AddComponent<Recorder>();
  auto* second = gem->Object().AddComponent<Recorder>();
  auto* switchedOff = gem->Object().AddComponent<Recorder>();
  switchedOff->SetEnabled(false);

  Step(50);
  const std::vector<std::string> expected{"collision-enter", "collision-exit"};
  EXPECT_EQ(first->Kinds(), expected);
  EXPECT_EQ(second->Kinds(), expected);
  EXPECT_EQ(wallEvents->Kinds(), expected);
  EXPECT_TRUE(switchedOff->entries.empty());
  EXPECT_LT(gem->Velocity().x, 0.0f) << "bounced back off the wall";

  // These two checks guard the indexing. The references below stay good because no further step
  // can add entries and move the vectors' storage.
  ASSERT_EQ(first->entries.size(), 2u);
  ASSERT_EQ(wallEvents->entries.size(), 2u);
  const auto& gemHit = first->entries[0];
  const auto& wallHit = wallEvents->entries[0];
  EXPECT_EQ(gemHit.other, wall);
  EXPECT_EQ(gemHit.otherCollider, wallCollider);
  EXPECT_EQ(wallHit.other, &gem->Object());
  EXPECT_EQ(wallHit.otherCollider, gemCollider);
  // The normal points from the receiver towards the other; the point lies on the wall's face.
  EXPECT_NEAR(gemHit.normal.x, 1.0f, 1e-4f);
  EXPECT_NEAR(wallHit.normal.x, -1.0f, 1e-4f);
  EXPECT_NEAR(gemHit.point.x, 1.5f, 0.02f);
  EXPECT_NEAR(gemHit.point.y, 0.0f, 1e-3f);
}

TEST_F(ContactTest, LayerMatrixKeepsApartWhatItShould) {
  // One shot of a mover at a resting target. The pair in offA and offB is switched off before it
  // and on again after it; meet is expected both from the matrix query and from the flight itself.
  struct Case {
    const char* mover;
    const char* target;
    const char* offA;  // the pair switched off for this case (null: none)
    const char* offB;
    bool meet;
  };
  const Case cases[] = {
      {"Default", "Default", nullptr, nullptr, true},
      {"Shot", "Bubble", "Shot", "Bubble", false},
      {"Shot", "Bubble", "Bubble", "Shot", false},  // the matrix is symmetric
      {"Shot", "Bubble", "Shot", "Gem", true},      // only the pair named is apart
      {"Gem", "Gem", "Gem", "Gem", false},
  };
  float y = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mover << " into " << c.target);
    if (c.offA) world.SetLayerCollision(c.offA, c.offB, false);
    EXPECT_EQ(world.LayersCollide(c.mover, c.target), c.meet);

    Body* target = MakeBall("target", {0.0f, y});
    // The layer is set after MakeBall has added the collider, so a collider that took its layer
    // only once, on creation, would fail here.
    target->Object().SetLayer(c.target);
    Body* mover = MakeBall("mover", {-2.0f, y});
    mover->Object().SetLayer(c.mover);
    mover->SetVelocity({10.0f, 0.0f});
    auto* events = mover->Object().AddComponent<Recorder>();
    Step(30);
    EXPECT_EQ(events->Count("collision-enter"), c.meet ? 1 : 0);
    EXPECT_EQ(mover->Velocity() != (Vec2{10.0f, 0.0f}), c.meet);

    // Undone because the cases share one world: left off, Shot and Bubble would still be apart in
    // the fourth case, which expects them to meet.
    if (c.offA) world.SetLayerCollision(c.offA, c.offB, true);
    y += 10.0f;
  }
}

TEST_F(ContactTest, ChangingTheMatrixOrTheLayerPartsATouchingPair) {
  SceneObject* husk = MakeObject("husk", {0.0f, 0.0f});
  husk->SetLayer("Husk");
  husk->AddComponent<CircleCollider>(1.0f)->SetTrigger(true);
  auto* huskEvents = husk->AddComponent<Recorder>();
  // The gem starts inside the husk and nothing moves it, so after the first enter only the matrix
  // and the layer can cause events.
  Body* gem = MakeBall("gem", {0.0f, 0.0f}, 0.2f);
  gem->Object().SetLayer("Gem");

  Step();
  EXPECT_EQ(huskEvents->Kinds(), (std::vector<std::string>{"trigger-enter"}));
  world.SetLayerCollision("Husk", "Gem", false);
  Step();
  EXPECT_EQ(huskEvents->Count("trigger-exit"), 1);
  world.SetLayerCollision("Husk", "Gem", true);
  Step(2);
  EXPECT_EQ(huskEvents->Count("trigger-enter"), 2);

  world.SetLayerCollision("Husk", "Shot", false);
  gem->Object().SetLayer("Shot");
  Step(2);
  EXPECT_EQ(huskEvents->Count("trigger-exit"), 2);
}

// The first handler runs while a step delivers events: it pools the gem and spawns an effect
// inside the husk. The effect's own enter event then destroys the husk, so both partners of the
// first contact leave the world from within handlers.
TEST_F(ContactTest, HandlersMayRecycleCreateAndDestroyBodies) {
  SceneObject* husk = MakeObject("husk", {0.0f, 0.0f});
  husk->AddComponent<BoxCollider>(Vec2{2.0f, 2.0f})->SetTrigger(true);
  auto* huskEvents = husk->AddComponent<Recorder>();

  Body* gem = MakeBall("gem", {-3.0f, 0.0f}, 0.2f);
  gem->SetVelocity({20.0f, 0.0f});
  Body* effect = nullptr;
  Recorder* effectEvents = nullptr;
  huskEvents->react = [&](const Recorder::Entry& e) {
    // Lets the gem's entry through alone. The husk's recorder can also hear the gem's exit and the
    // effect's arrival, and reacting to the latter would spawn yet another effect.
    if (e.kind != "trigger-enter" || e.other != &gem->Object()) return;
    // What a catch does: return the gem to the pool and spawn something in the husk.
    gem->Object().SetActive(false);
    effect = MakeBall("effect", {0.0f, 0.5f}, 0.2f);
    effectEvents = effect->Object().AddComponent<Recorder>();
    effectEvents->react = [&](const Recorder::Entry& hit) {
      if (hit.kind == "trigger-enter") husk->Destroy();  // and that takes the husk away
    };
  };

  // Counts two bodies, husk and gem. Afterwards gem and effect make two again, so a pooled body
  // still counts although it is out of the simulation.
  const std::size_t bodies = world.BodyCount();
  Step(20);
  ASSERT_NE(effect, nullptr);
  ASSERT_GE(huskEvents->entries.size(), 2u);
  EXPECT_EQ(huskEvents->entries[0].kind, "trigger-enter");
  EXPECT_EQ(huskEvents->entries[1].kind, "trigger-exit") << "the recycled gem left at once";
  EXPECT_EQ(huskEvents->entries[1].other, &gem->Object());
  EXPECT_EQ(effectEvents->Kinds(), (std::vector<std::string>{"trigger-enter", "trigger-exit"}));
  EXPECT_EQ(world.BodyCount(), bodies) << "the effect's body came, the husk's went";
  // Nothing may read huskEvents after this, since the recorder goes with its object.
  engine.RunFrame();  // deletes the husk
  Step(5);
  EXPECT_EQ(effectEvents->entries.size(), 2u);
}

TEST_F(ContactTest, AGemCaughtByOneHuskIsNotReportedToItsNeighbourInTheSameStep) {
  std::vector<Recorder*> husks;
  // Each box is one unit wide, so the two share the face at x = 0. A gem of radius 0.2 placed
  // there reaches 0.2 into both.
  for (const float x : {-0.5f, 0.5f}) {
    SceneObject* husk = MakeObject("husk", {x, 0.0f});
    husk->AddComponent<BoxCollider>(Vec2{1.0f, 1.0f})->SetTrigger(true);
    husks.push_back(husk->AddComponent<Recorder>());
  }
  Body* gem = MakeBall("gem", {0.0f, 3.0f}, 0.2f);
  for (Recorder* husk : husks) {
    husk->react = [&](const Recorder::Entry& e) {
      if (e.kind == "trigger-enter") e.other->SetActive(false);  // caught: back to the pool
    };
  }
  gem->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});  // lands on the seam of both at once
  Step(2);
  // Summed because the order in which the husks are served is left open. A total of 2 would mean
  // that the neighbour heard of a gem already in the pool.
  const int entered = husks[0]->Count("trigger-enter") + husks[1]->Count("trigger-enter");
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(husks[0]->Count("trigger-exit") + husks[1]->Count("trigger-exit"), 1);
}

TEST_F(ContactTest, AContactWhosePartnerWasDeletedEndsSilently) {
  SceneObject* husk = MakeObject("husk", {0.0f, 0.0f});
  husk->AddComponent<CircleCollider>(1.0f)->SetTrigger(true);
  Body* gem = MakeBall("gem", {0.0f, 0.0f}, 0.2f);
  auto* gemEvents = gem->Object().AddComponent<Recorder>();
  Step();
  ASSERT_EQ(gemEvents->Kinds(), (std::vector<std::string>{"trigger-enter"}));

  husk->Destroy();  // outside any step: its end is queued...
  // With time stopped the frame runs no fixed step, so the queued exit cannot go out before the
  // husk is deleted.
  engine.time.SetScale(0.0f);
  engine.RunFrame();  // ...and the husk is deleted before a step delivers it
  engine.time.SetScale(1.0f);
  Step();
  EXPECT_EQ(gemEvents->entries.size(), 1u) << "no event names a deleted collider";

  SceneObject* again = MakeObject("husk again", {0.0f, 0.0f});
  again->AddComponent<CircleCollider>(1.0f)->SetTrigger(true);
  // The gem has not moved, so a fresh husk in the same place shows that the dropped contact left
  // nothing behind to block a new one.
  Step(2);
  ASSERT_EQ(gemEvents->entries.size(), 2u);
  EXPECT_EQ(gemEvents->entries[1].kind, "trigger-enter");
  EXPECT_EQ(gemEvents->entries[1].other, again);
}

TEST_F(ContactTest, AnEdgeChainReportsOneContactAcrossItsSegments) {
  SceneObject* floor = MakeObject("floor", {0.0f, 0.0f});
  // The two segments meet at the origin, right below the gem, so it can touch both at once while
  // the floor must still report a single contact.
  floor->AddComponent<EdgeCollider>(std::vector<Vec2>{{-2.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}});
  auto* floorEvents = floor->AddComponent<Recorder>();

  Body* gem = MakeBall("gem", {0.0f, 1.0f}, 0.3f);  // lands right on the joint of two segments
  gem->SetGravityScale(1.0f);
  Step(100);
  EXPECT_NEAR(PositionOf(gem).y, 0.3f, 0.02f) << "rests on the floor";
  EXPECT_EQ(floorEvents->Kinds(), (std::vector<std::string>{"collision-enter"}));

  gem->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
  Step();
  EXPECT_EQ(floorEvents->Kinds(), (std::vector<std::string>{"collision-enter", "collision-exit"}));
}

}  // namespace
}  // namespace physics_test
