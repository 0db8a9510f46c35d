// How a bubble leaves: pop, fall and electrify per type, the gems they drop, the mystery
// reveal and the bonus throw.
#include <cmath>

#include "engine/physics/body.h"
#include "game/pieces/bounce_off_walls.h"
#include "game/pieces/colour.h"
#include "game/pieces/gem.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

using BehaviourTest = RulesTest;

std::vector<Game::CGem*> ActiveGems(engine::Scene& rScene) {
  std::vector<Game::CGem*> rGems;
  for (const auto& rObject : rScene.Objects()) {
    if (rObject->ActiveInHierarchy()) {
      if (auto* rGem = rObject->GetComponent<Game::CGem>()) rGems.push_back(rGem);
    }
  }
  return rGems;
}

TEST_F(BehaviourTest, GroupPopBurstsInStepsWithItsScoreAndReturnsToThePool) {
  Put({"c0 c0"});
  grid->m_nBubblePopLevel = 2;
  grid->m_nBubblePopScore = 20;
  Land(2, 0, 0);
  // Each glows at once and bursts at its own delay.
  EXPECT_EQ(Active("Fx Plasma").size(), 3u);
  std::vector<double> rBursts;
  std::size_t nShown = 0;
  const double fStart = engine.time.Now();
  while (engine.time.Now() - fStart < 0.3) {
    Frames(1);
    const std::vector<std::string> rLabels = Labels("Fx Bubble Score");
    for (; nShown < rLabels.size(); ++nShown) rBursts.push_back(engine.time.Now() - fStart);
  }
  ASSERT_EQ(rBursts.size(), 3u);
  for (std::size_t n = 0; n < 3; ++n) EXPECT_NEAR(rBursts[n], 0.05 * static_cast<double>(n + 1), 1.0 / 60.0 + 1e-6);
  EXPECT_EQ(Labels("Fx Bubble Score"), (std::vector<std::string>{"30", "30", "30"}));
  EXPECT_EQ(Active("Fx Pop").size(), 3u);
  EXPECT_EQ(Active("Fx Smoke Puffs").size(), 3u);

  // Shrunk, and back in the pool one second after its burst.
  EXPECT_EQ(Active("Bubble Colour").size(), 3u);
  RunFor(1.0f);
  EXPECT_EQ(Scene().GetPool().FreeCount(manager->bubbleColour), 3u);
  EXPECT_TRUE(Active("Bubble Colour").empty());
}

TEST_F(BehaviourTest, ElectricBlastShowsZeroAndItsRowSparksWithoutLabels) {
  Put({"c3 c3 c3 c3", "c1 e- c1 c1"});
  Land(1, 2, 5);  // below and left of the electric bubble
  ASSERT_EQ(recorder.acts.front(), "pop 1,1 0.000 0");
  std::size_t nMostLabels = 0;
  std::size_t nSparks = 0;
  std::size_t nFlashes = 0;
  for (int n = 0; n < 40; ++n) {
    Frames(1);
    const std::vector<std::string> rLabels = Labels("Fx Bubble Score");
    if (!rLabels.empty()) {
      EXPECT_EQ(rLabels, std::vector<std::string>{"0"});
    }
    nMostLabels = std::max(nMostLabels, rLabels.size());
    nSparks = std::max(nSparks, Active("Fx Sparks").size());
    nFlashes = std::max(nFlashes, Active("Fx Flash").size());
  }
  // Only the blast itself shows a score, 0; the blast and the row's three bubbles spark, and
  // the three flash.
  EXPECT_EQ(nMostLabels, 1u);
  EXPECT_EQ(nSparks, 4u);
  EXPECT_EQ(nFlashes, 3u);
}

TEST_F(BehaviourTest, FallenBubblesDropGemsByKind) {
  // The stone and the electric bubble hang from the group only.
  Put({"c1 c1 .. c4", "t-", "e-", "", ".. .. .. g-"});
  Land(2, 0, 1);
  // A stone drops a red gem, an electric bubble none; the stray glass bubble's gem is red too.
  EXPECT_EQ(recorder.acts.back(), "fall 3,4");
  EXPECT_EQ(grid->m_nActiveGemCounter, 2);
  const std::vector<Game::CGem*> rGems = ActiveGems(Scene());
  ASSERT_EQ(rGems.size(), 2u);
  for (const Game::CGem* rGem : rGems) EXPECT_EQ(rGem->Colour->Colour(), CColour::RED);
  // A coloured bubble's gem takes its colour.
  recorder.Clear();
  RunFor(3.0f);
  Put({"", "", "", "", "", "", "", ".. .. .. c6"});
  Land(9, 0, 0);
  ASSERT_EQ(recorder.acts, (std::vector<std::string>{"fall 3,7"}));
  const std::vector<Game::CGem*> rMore = ActiveGems(Scene());
  ASSERT_EQ(rMore.size(), 1u);
  EXPECT_EQ(rMore[0]->Colour->Colour(), CColour::CYAN);
}

TEST_F(BehaviourTest, GemIsPushedAwayFromTheLandingPointInProportion) {
  // The shot lands unattached at x 0.4 and falls straight; a stray bubble 1.6 to its right
  // falls too.
  Put({"c0", "", "", ".. .. .. .. .. .. .. c2"});
  ASSERT_NEAR(CGrid::GridToArea({7, 3}).x - CGrid::GridToArea({5, 5}).x, 1.6f, 1e-5f);
  Land(5, 5, 2);
  std::vector<Game::CGem*> rGems = ActiveGems(Scene());
  ASSERT_EQ(rGems.size(), 2u);
  world.FixedStep(engine::Time::kFixedStep);
  for (Game::CGem* rGem : rGems) {
    const float fX = rGem->GetTransform().Position().x;
    if (fX > 1.0f) {
      // Force 80 x 1.6 = 128 for one 0.02 s step on a gem of mass 1; torque 8, counter-clockwise.
      EXPECT_NEAR(rGem->body->Velocity().x, 128.0f * engine::Time::kFixedStep / Game::CGem::MASS, 1e-3f);
      EXPECT_GT(rGem->body->AngularVelocity(), 100.0f);
    } else {
      EXPECT_FLOAT_EQ(rGem->body->Velocity().x, 0.0f);
      EXPECT_FLOAT_EQ(rGem->body->AngularVelocity(), 0.0f);
    }
  }
}

TEST_F(BehaviourTest, SwapAndEvilBubblesCutLooseStayInPlace) {
  Put({"c1 c1", "w3 v-"});
  const engine::Vec3 sSwapAt = grid->GetBubbleInGridAtPos(0, 1)->GetTransform().Position();
  CBubble* rEvil = grid->GetBubbleInGridAtPos(1, 1);
  CBubble* rSwap = grid->GetBubbleInGridAtPos(0, 1);
  Land(2, 0, 1);
  EXPECT_EQ(recorder.acts.back(), "fall 1,1");
  EXPECT_EQ(grid->m_bBubblesInGrid, 0);
  EXPECT_EQ(grid->m_nActiveGemCounter, 0);
  RunFor(2.0f);
  for (CBubble* rBubble : {rSwap, rEvil}) {
    EXPECT_TRUE(rBubble->Object().ActiveInHierarchy());
    EXPECT_EQ(rBubble->GetTransform().LocalScale().x, 1.0f);
  }
  EXPECT_NEAR(rSwap->GetTransform().Position().x, sSwapAt.x, 0.05f);
  EXPECT_NEAR(rSwap->GetTransform().Position().y, sSwapAt.y, 0.05f);
}

TEST_F(BehaviourTest, MysteryIsRevealedOneFrameLaterAndStays) {
  Put({"m2 c3"});
  CBubble* rMystery = grid->GetBubbleInGridAtPos(0, 0);
  auto* rMaskSprite = rMystery->mask->GetComponent<engine::SpriteRenderer>();
  Land(0, 1, 4);
  EXPECT_EQ(rMystery->Type(), CBubble::MYSTERY);
  EXPECT_TRUE(rMaskSprite->Enabled());
  Frames(1);
  EXPECT_EQ(rMystery->Type(), CBubble::COLOURED);
  EXPECT_FALSE(rMaskSprite->Enabled());
  EXPECT_EQ(grid->GetBubbleInGridAtPos(0, 0), rMystery);
  EXPECT_EQ(grid->m_nGridColourCount[2], 1);
  // Its pop effect moves with it.
  const std::vector<engine::SceneObject*> rPops = Active("Fx Pop");
  ASSERT_EQ(rPops.size(), 1u);
  EXPECT_EQ(rPops[0]->GetTransform().Parent(), &rMystery->GetTransform());
}

TEST_F(BehaviourTest, RevealedMysteryThatFallsAtOnceTakesItsEffectAlong) {
  // The mystery bubble is revealed and cut loose by the same landing: its reveal effect,
  // parented to it, goes back to its own pool with it and does not burst again later.
  Put({"c0 c0", ".. m5"});
  Land(2, 0, 0);
  ASSERT_EQ(recorder.acts.back(), "fall 1,1");
  RunFor(1.0f);
  EXPECT_TRUE(Active("Fx Pop").empty());
  // The same instance taken again for a new mystery bubble brings no stray effect.
  Put({".. .. .. .. .. .. .. .. m5"});
  Frames(2);
  EXPECT_TRUE(Active("Fx Pop").empty());
}

TEST_F(BehaviourTest, BonusThrowTurnsIntoAGemOnTheWayDown) {
  CBubble* rBubble = CBubble::SpawnBubbleColoured(nullptr, {1.0f, -4.0f, 0.0f}, CColour::GREEN);
  ASSERT_NE(rBubble, nullptr);
  rBubble->Grid = grid;
  rBubble->Object().AddComponent<Game::CBounceOffWalls>();
  rBubble->StartRoutine(rBubble->CoBounceFireUp({-5.0f, 90.0f}));
  // Rising: no gem yet. The top line turns it down, and then it drops its gem.
  double fGemAt = -1.0;
  float fHighest = -100.0f;
  for (int n = 0; n < 120 && fGemAt < 0.0; ++n) {
    Frames(1);
    fHighest = std::max(fHighest, rBubble->GetTransform().Position().y);
    if (!ActiveGems(Scene()).empty()) {
      fGemAt = engine.time.Now();
      EXPECT_LT(rBubble->body->Velocity().y, 0.0f);
    }
  }
  ASSERT_GE(fGemAt, 0.0);
  EXPECT_GT(fHighest, -0.5f);
  EXPECT_LT(fHighest, 0.6f);
  const std::vector<Game::CGem*> rGems = ActiveGems(Scene());
  ASSERT_EQ(rGems.size(), 1u);
  EXPECT_EQ(rGems[0]->Colour->Colour(), CColour::GREEN);
  EXPECT_EQ(rGems[0]->body->GravityScale(), 2.0f);
  EXPECT_EQ(rGems[0]->Grid, grid);
  EXPECT_EQ(grid->m_nActiveGemCounter, 1);
  RunFor(0.15f);
  EXPECT_TRUE(rBubble->Object().ActiveInHierarchy());
  RunFor(0.1f);
  EXPECT_FALSE(rBubble->Object().ActiveInHierarchy());
}

}  // namespace
}  // namespace rulestest
