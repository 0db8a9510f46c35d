// How a bubble leaves: pop, fall and electrify per type, the gems they drop, the mystery
// reveal and the bonus throw.
#include <algorithm>
#include <cmath>

#include "engine/physics/body.h"
#include "engine/render/particle_system.h"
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
  EXPECT_EQ(Scene().GetPool().FreeCount(manager->bubbles[CBubble::COLOURED]), 3u);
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

// Every kind leaves the screen when it falls or is electrified: none stays behind, drawn
// where it was and still in the way of shots.
struct SLeaving {
  const char* szName;
  const char* szToken;
  bool bFall;  // cut loose, or electrified
  int nGems;
  CColour::COLOUR gemColour;
};

void PrintTo(const SLeaving& s, std::ostream* rOut) { *rOut << s.szName; }

const SLeaving kLeavings[] = {
    {"ColouredFalls", "c6", true, 1, CColour::CYAN},
    {"StoneFalls", "t-", true, 1, CColour::RED},
    {"GlassFalls", "g-", true, 1, CColour::RED},
    {"SwapFalls", "w3", true, 1, CColour::BROWN},
    {"MysteryFalls", "m4", true, 1, CColour::TURQUOISE},
    {"EvilFalls", "v-", true, 1, CColour::RED},
    {"ElectricFalls", "e-", true, 0, CColour::RED},
    {"SpikesFall", "k-", true, 1, CColour::RED},
    {"DripFalls", "d2", true, 1, CColour::ORANGE},
    // The one gem of a sweep is the shot's own: the sweep took what it hung from.
    {"ColouredIsElectrified", "c6", false, 1, CColour::YELLOW},
    {"SwapIsElectrified", "w3", false, 1, CColour::YELLOW},
    {"EvilIsElectrified", "v-", false, 1, CColour::YELLOW},
    {"PoisonIsElectrified", "p-", false, 1, CColour::YELLOW},
    {"DripIsElectrified", "d2", false, 1, CColour::YELLOW},
};

class LeavingTable : public RulesTest, public ::testing::WithParamInterface<SLeaving> {};

TEST_P(LeavingTable, LeavesTheScreen) {
  const SLeaving& s = GetParam();
  // Falling: it hangs from the pair of reds that the shot pops. Electrified: it shares a row
  // with the electric bubble that the shot touches.
  if (s.bFall) {
    Put({"c1 c1", s.szToken});
  } else {
    Put({"c3 c3 c3", std::string(s.szToken) + " e-"});
  }
  CBubble* rBubble = grid->GetBubbleInGridAtPos(0, 1);
  ASSERT_NE(rBubble, nullptr);
  if (s.bFall) {
    Land(2, 0, 1);
  } else {
    Land(1, 2, 5);
  }
  EXPECT_EQ(std::count(recorder.acts.begin(), recorder.acts.end(), s.bFall ? "fall 0,1" : "electrify 0,1 0.150 0"), 1);
  EXPECT_EQ(grid->m_nActiveGemCounter, s.nGems);
  const std::vector<Game::CGem*> rGems = ActiveGems(Scene());
  ASSERT_EQ(rGems.size(), static_cast<std::size_t>(s.nGems));
  if (s.nGems == 1) {
    EXPECT_EQ(rGems[0]->Colour->Colour(), s.gemColour);
  }
  RunFor(0.2f);
  // It shrinks away and goes back to its pool.
  EXPECT_LT(rBubble->GetTransform().LocalScale().x, 1.0f);
  RunFor(1.2f);
  EXPECT_FALSE(rBubble->Object().ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeavingTable, ::testing::ValuesIn(kLeavings),
                         [](const ::testing::TestParamInfo<SLeaving>& sInfo) { return sInfo.param.szName; });

TEST_F(BehaviourTest, ABubbleThePoisonTakesShrinksAwayUnderAFreshPoisonBubble) {
  Put({"c2 c2 c2", "p- c2"});
  CBubble* rTaken = grid->GetBubbleInGridAtPos(1, 1);
  Land(2, 1, 5);
  ASSERT_EQ(recorder.acts, std::vector<std::string>{"poison 0,1>1,1"});
  CBubble* rPoison = grid->GetBubbleInGridAtPos(1, 1);
  ASSERT_NE(rPoison, nullptr);
  ASSERT_NE(rPoison, rTaken);
  EXPECT_EQ(rPoison->Type(), CBubble::POISON);
  EXPECT_EQ(rPoison->Object().GetComponent<engine::SpriteRenderer>()->GetSprite().Name(), "bubble_poison");
  // Out of the grid and out of the colour count, but no gem: nothing fell.
  EXPECT_EQ(grid->m_nGridColourCount[2], 3);
  EXPECT_EQ(grid->m_nActiveGemCounter, 0);
  EXPECT_FALSE(rTaken->collider->Enabled());
  RunFor(0.3f);
  EXPECT_LT(rTaken->GetTransform().LocalScale().x, 0.5f);
  RunFor(0.3f);
  EXPECT_FALSE(rTaken->Object().ActiveInHierarchy());
  EXPECT_TRUE(rPoison->Object().ActiveInHierarchy());
}

TEST_F(BehaviourTest, ABubbleThatFellWithASwapMarkComesBackPlain) {
  // The shot hangs from the swap bubble alone, so it takes the mark.
  Put({"t- w3"});
  Land(1, 1, 4);
  CBubble* rMarked = grid->GetBubbleInGridAtPos(1, 1);
  ASSERT_EQ(rMarked->Type(), CBubble::SWAP);
  engine::SceneObject* rMask = rMarked->mask;
  ASSERT_NE(rMask, nullptr);
  // Its support goes, and it falls with the mark.
  grid->RemoveBubbleFromGrid({1, 0});
  recorder.Clear();
  Frames(1);
  grid->DoBubbleFall(CGrid::GridToArea({1, 1}));
  ASSERT_EQ(recorder.acts, std::vector<std::string>{"fall 1,1"});
  RunFor(1.0f);
  ASSERT_FALSE(rMarked->Object().ActiveInHierarchy());
  // The next shot's bubble may be that very instance: a plain coloured bubble, no mark.
  CBubble* rAgain = grid->CreateBubbleInGrid(CBubble::COLOURED, CColour::GREEN, {4, 0});
  ASSERT_EQ(rAgain, rMarked);
  EXPECT_EQ(rAgain->Type(), CBubble::COLOURED);
  EXPECT_EQ(rAgain->mask, nullptr);
  EXPECT_FALSE(rMask->ActiveInHierarchy());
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

TEST_F(BehaviourTest, PaintedBubbleTurnsAtOnceAndSplashesWhenItsDripBursts) {
  // The drip (1,0) pops third, 0.15 s after the landing, and paints (1,1).
  Put({"c6 d0 c0", "c6 c2"});
  CBubble* rPainted = grid->GetBubbleInGridAtPos(1, 1);
  Land(3, 0, 0);
  ASSERT_EQ(grid->GetBubbleInGridAtPos(1, 1), rPainted);
  EXPECT_EQ(rPainted->Colour(), CColour::RED);
  EXPECT_EQ(rPainted->bubbleColour->spriteComponent->GetSprite(), rPainted->bubbleColour->Red);
  const auto fnSplashes = [&] {
    int n = 0;
    for (engine::SceneObject* rPop : Active("Fx Pop")) n += rPop->GetTransform().Parent() == &rPainted->GetTransform();
    return n;
  };
  RunFor(0.13f);
  EXPECT_EQ(fnSplashes(), 0);
  RunFor(0.04f);
  EXPECT_EQ(fnSplashes(), 1);
  // Its pop effect is in the new colour.
  const std::vector<engine::SceneObject*> rPops = Active("Fx Pop");
  for (engine::SceneObject* rPop : rPops) {
    if (rPop->GetTransform().Parent() != &rPainted->GetTransform()) continue;
    Frames(1);
    const auto* rSystem = rPop->GetComponent<engine::ParticleSystem>();
    ASSERT_GT(rSystem->ParticleCount(), 0u);
    EXPECT_EQ(rSystem->Particles().front().color, CColour::GetColourRGBA(CColour::RED));
  }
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
