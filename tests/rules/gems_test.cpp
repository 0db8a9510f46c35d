// Gems and husks: the scoring of a caught gem, what a husk ignores, and the layout that
// brings every gem, however it was thrown, into a husk.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/body.h"
#include "engine/render/particle_system.h"
#include "game/pieces/colour.h"
#include "game/pieces/gem.h"
#include "game/pieces/husk.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

using Game::CGem;
using Game::CHusk;

class GemsTest : public RulesTest {
 protected:
  /// A gem taken from the pool at a world point, counted as the fall routines count it.
  CGem* Drop(engine::Vec2 sAt, CColour::COLOUR colour = CColour::GREEN) {
    CGem* rGem = Scene().GetPool().Spawn(manager->gem, nullptr, {sAt.x, sAt.y, 0.0f});
    rGem->Colour->SetColour(colour);
    rGem->body->SetVelocity({0.0f, 0.0f});
    rGem->Fall();
    grid->m_nActiveGemCounter += 1;
    return rGem;
  }

  CHusk* HuskOfValue(int nValue) {
    for (CHusk* rHusk : husks.rHusks) {
      if (rHusk->Value == nValue) return rHusk;
    }
    return nullptr;
  }

  /// Runs frames until no gem is left in play; false when fMaxSeconds pass first.
  bool UntilCaught(float fMaxSeconds) {
    const double fEnd = engine.time.Now() + fMaxSeconds;
    while (grid->m_nActiveGemCounter != 0 && engine.time.Now() < fEnd) Frames(1);
    return grid->m_nActiveGemCounter == 0;
  }
};

TEST_F(GemsTest, CaughtGemScoresPopScoreTimesTheHusksValue) {
  CHusk* rFive = HuskOfValue(5);
  ASSERT_NE(rFive, nullptr);
  grid->m_nBubblePopScore = 40;
  const float fX = rFive->GetTransform().Position().x;
  CGem* rGem = Drop({fX, kViewBottom + 4.0f}, CColour::ORANGE);
  ASSERT_TRUE(UntilCaught(3.0f));
  EXPECT_FALSE(rGem->Object().ActiveInHierarchy());
  EXPECT_EQ(score->GetNumber(), 200);
  EXPECT_EQ(grid->StarsCounter(), 5);
  // The label rises from 0.4 above the point of the catch.
  const engine::Vec3 sCaught = rGem->GetTransform().Position();
  const std::vector<engine::SceneObject*> rLabels = Active("Fx Bubble Score");
  ASSERT_EQ(rLabels.size(), 1u);
  EXPECT_EQ(rLabels[0]->GetComponent<engine::TextLabel>()->Text(), "200");
  EXPECT_NEAR(rLabels[0]->GetTransform().Position().x, sCaught.x, 1e-4f);
  const float fAbove = rLabels[0]->GetTransform().Position().y - sCaught.y;
  EXPECT_GE(fAbove, 0.4f - 1e-4f);
  EXPECT_LT(fAbove, 0.45f);
  ASSERT_EQ(Active("Fx Firework").size(), 1u);
  EXPECT_EQ(Active("Fx Firework")[0]->GetComponent<engine::ParticleSystem>()->StartColor(),
            CColour::GetColourRGBA(CColour::ORANGE));
  EXPECT_EQ(Active("Fx Hit Flower").size(), 1u);
  // The gem goes back to its pool and is taken again by the next drop.
  EXPECT_EQ(Scene().GetPool().FreeCount(manager->gem), 1u);
  EXPECT_EQ(Drop({0.0f, 0.0f}), rGem);
}

TEST_F(GemsTest, CatchWithoutAPopScoreGivesStarPointsOnly) {
  grid->m_nBubblePopScore = 0;
  Drop({HuskOfValue(2)->GetTransform().Position().x, kViewBottom + 3.0f});
  ASSERT_TRUE(UntilCaught(3.0f));
  EXPECT_EQ(score->GetNumber(), 0);
  EXPECT_EQ(grid->StarsCounter(), 2);
  EXPECT_EQ(Labels("Fx Bubble Score"), std::vector<std::string>{"0"});
}

TEST_F(GemsTest, TwoGemsCaughtInTheSameStepBothCount) {
  grid->m_nBubblePopScore = 10;
  const float fX = HuskOfValue(5)->GetTransform().Position().x;
  Drop({fX - 0.3f, kViewBottom + 2.5f});
  Drop({fX + 0.3f, kViewBottom + 2.5f});
  ASSERT_TRUE(UntilCaught(3.0f));
  EXPECT_EQ(grid->StarsCounter(), 10);
  EXPECT_EQ(score->GetNumber(), 100);
}

TEST_F(GemsTest, HuskIgnoresWhatIsNotAGem) {
  engine::SceneObject* rOther = Scene().CreateObject("Pebble");
  rOther->SetLayer(Game::CPhysicsLayers::GEM);
  rOther->GetTransform().SetPosition({HuskOfValue(1)->GetTransform().Position().x, kViewBottom + 3.0f, 0.0f});
  rOther->AddComponent<engine::physics::Body>()->SetMass(1.0f);
  rOther->AddComponent<engine::physics::CircleCollider>(Game::CGem::RADIUS);
  RunFor(2.0f);
  EXPECT_TRUE(rOther->ActiveInHierarchy());
  EXPECT_EQ(grid->StarsCounter(), 0);
  // It came to rest inside the husk, on the floor below the view.
  EXPECT_LT(rOther->GetTransform().Position().y, kViewBottom);
}

TEST_F(GemsTest, HuskLayoutMovesWithTheCamera) {
  cameraObject->GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
  const float fBottom = 20.0f - camera->OrthographicSize();
  const float fX = HuskOfValue(2)->GetTransform().Position().x;
  EXPECT_NEAR(HuskOfValue(2)->GetTransform().Position().y, fBottom, 1e-4f);
  Drop({fX, fBottom + 3.0f});
  ASSERT_TRUE(UntilCaught(3.0f));
  EXPECT_EQ(grid->StarsCounter(), 2);
}

// Throws gems in waves from all over the field, with the game's pushes and spins and with
// wild ones, and checks that each wave is caught within a few seconds. The camera scrolls
// during some waves, as it does after a shot.
TEST_F(GemsTest, EveryGemEndsInAHusk) {
  constexpr int kWaves = 10;
  constexpr int kPerWave = 40;
  constexpr float kFewSeconds = 5.0f;
  engine::Random sRandom(20251223);
  const float fHalfHeight = camera->OrthographicSize();
  std::vector<double> rTimes;
  for (int nWave = 0; nWave < kWaves; ++nWave) {
    SCOPED_TRACE(nWave);
    const float fBottom = cameraObject->GetTransform().Position().y - fHalfHeight;
    const int nStarsBefore = grid->StarsCounter();
    std::vector<CGem*> rGems;
    for (int n = 0; n < kPerWave; ++n) {
      // Where bubbles hang: at least 5.7 above the view's bottom edge, up to the view's top.
      engine::Vec2 sAt{sRandom.Range(-4.0f, 4.0f), fBottom + sRandom.Range(5.7f, 2.0f * fHalfHeight)};
      if (n % 5 == 0) {
        // Straight down from the centre of a cell, as a bubble below the landing point drops it.
        sAt.x = -4.0f + 0.4f * static_cast<float>(sRandom.Range(0, 21));
      }
      CGem* rGem = Drop(sAt, static_cast<CColour::COLOUR>(n % CConst::TOTAL_BUBBLE_COLOURS));
      if (nWave % 2 == 0 && n % 5 != 0) {
        // The game's push: away from a landing point anywhere on the field.
        const float fDx = sAt.x - sRandom.Range(-4.0f, 4.0f);
        rGem->body->AddTorque(5.0f * fDx);
        rGem->body->AddForce({80.0f * fDx, 0.0f});
      } else if (n % 5 != 0) {
        // Wild throws: a bonus gem's speed and beyond, with hard spins either way.
        rGem->body->SetVelocity({sRandom.Range(-14.0f, 14.0f), sRandom.Range(-8.0f, 8.0f)});
        rGem->body->SetAngularVelocity(sRandom.Range(-2000.0f, 2000.0f));
        if (n % 3 == 0) rGem->body->SetGravityScale(2.0f);
      }
      rGems.push_back(rGem);
    }
    const double fStart = engine.time.Now();
    std::vector<double> rCaught(rGems.size(), -1.0);
    const int nScroll = nWave % 3 == 1 ? 1 : nWave % 3 == 2 ? -1 : 0;
    while (engine.time.Now() - fStart < kFewSeconds && grid->m_nActiveGemCounter > 0) {
      if (nScroll != 0 && engine.time.Now() - fStart > 0.25 && engine.time.Now() - fStart < 1.0) {
        engine::Transform& rCamera = cameraObject->GetTransform();
        rCamera.SetPosition({0.0f, rCamera.Position().y + 0.08f * static_cast<float>(nScroll), 0.0f});
      }
      Frames(1);
      for (std::size_t n = 0; n < rGems.size(); ++n) {
        if (rCaught[n] < 0.0 && !rGems[n]->Object().ActiveInHierarchy()) rCaught[n] = engine.time.Now() - fStart;
      }
    }
    for (std::size_t n = 0; n < rGems.size(); ++n) {
      EXPECT_GE(rCaught[n], 0.0) << "gem " << n << " still in play at " << rGems[n]->GetTransform().Position().x << ", "
                                 << rGems[n]->GetTransform().Position().y;
      rTimes.push_back(rCaught[n]);
    }
    // Every gem paid a husk's value: between 1 and 10 each.
    const int nStars = grid->StarsCounter() - nStarsBefore;
    EXPECT_GE(nStars, kPerWave);
    EXPECT_LE(nStars, kPerWave * 10);
    // Back to rest for the next wave.
    cameraObject->GetTransform().SetPosition({0.0f, kViewBottom + fHalfHeight, 0.0f});
    Frames(2);
  }
  EXPECT_LE(*std::max_element(rTimes.begin(), rTimes.end()), kFewSeconds);
}

}  // namespace
}  // namespace rulestest
