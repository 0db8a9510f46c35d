// The particle and label effects: their looks within their lifetimes, the labels' texts and
// motion, and their return to the pool.
#include <functional>

#include "engine/render/particle_system.h"
#include "game/pieces/effects.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

using namespace Game;
using EffectsTest = RulesTest;

// Spawns each particle effect or label through its static Create, or the trail through its own
// maker, then steps the fixture's clock and looks at the scene from outside. An effect is found
// again by its object name among the active ones, and its return to the pool shows as that object
// going inactive. The checks are therefore timed in pairs, one shortly before the end of a
// lifetime and one shortly after. Pointers taken while an object was active are reused later,
// since pooled objects stay in the scene.
struct SEffect {
  const char* szObject;
  std::function<void(engine::Vec3, engine::Color)> fnCreate;
  // Seconds from Create until the object goes inactive. The value also picks the case in the loop
  // below: 0.8 marks the trail and 0.5 the bursts that must run empty first. The exact float
  // comparisons hold because both sides are the same literals.
  float fLifetime;
  // False where the lambda drops the colour because that Create takes none, so the tint check is
  // skipped.
  bool bTinted;
};

TEST_F(EffectsTest, EachEffectBurstsInItsColourAndIsQuietBeforeItGoesBack) {
  const engine::Color kTint{0.2f, 1.0f, 0.2f, 1.0f};
  const std::vector<SEffect> kEffects = {
      {"Fx Plasma", [](engine::Vec3 p, engine::Color c) { CFxPlasma::Create(nullptr, p, c); }, 0.5f, true},
      {"Fx Pop", [](engine::Vec3 p, engine::Color c) { CFxPop::Create(nullptr, p, c); }, 0.5f, true},
      {"Fx Smoke Puffs", [](engine::Vec3 p, engine::Color c) { CFxSmokePuffs::Create(nullptr, p, c); }, 0.5f, true},
      {"Fx Misc Hit A", [](engine::Vec3 p, engine::Color c) { CFxMiscHitA::Create(nullptr, p, c); }, 0.5f, true},
      {"Fx Firework", [](engine::Vec3 p, engine::Color c) { CFxFirework::Create(nullptr, p, c); }, 0.5f, true},
      {"Fx Flash", [](engine::Vec3 p, engine::Color) { CFxFlash::Create(nullptr, p); }, 0.5f, false},
      {"Fx Sparks", [](engine::Vec3 p, engine::Color) { CFxSparks::Create(nullptr, p); }, 0.5f, false},
      {"Fx Hit Flower", [](engine::Vec3 p, engine::Color) { CFxHitFlower::Create(nullptr, p); }, 1.0f, false},
      {"Fx Fairy Dust", [](engine::Vec3 p, engine::Color c) { CFxFairyDust::Create(nullptr, p, 0.8f, c); }, 0.8f, true},
  };
  for (const SEffect& s : kEffects) {
    SCOPED_TRACE(s.szObject);
    s.fnCreate({1.0f, -2.0f, 0.0f}, kTint);
    // A burst shows in the first frame; the trail flows at its rate.
    const int nFrames = s.fLifetime == 0.8f ? 6 : 1;
    Frames(nFrames);
    const std::vector<engine::SceneObject*> rObjects = Active(s.szObject);
    // A failed ASSERT leaves the whole test, so the rows after it are not run either.
    ASSERT_EQ(rObjects.size(), 1u);
    const auto* rSystem = rObjects[0]->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(rSystem, nullptr);
    ASSERT_GT(rSystem->ParticleCount(), 0u);
    if (s.bTinted) {
      EXPECT_EQ(rSystem->Particles().front().color, kTint);
    }
    // Still there a frame before its time, back in the pool after it.
    RunFor(s.fLifetime - static_cast<float>(nFrames + 1) / 60.0f);
    EXPECT_EQ(Active(s.szObject).size(), 1u);
    // A burst is over before the effect returns, so a reused one starts clean.
    if (s.fLifetime == 0.5f) {
      EXPECT_EQ(rSystem->ParticleCount(), 0u);
    }
    // With frames of 1/60 second, a 0.5 second effect has run 1 + 28 = 29 of its 30 frames at the
    // check above; these two take it to 31, one past its end.
    RunFor(2.0f / 60.0f);
    EXPECT_TRUE(Active(s.szObject).empty());
  }
}

TEST_F(EffectsTest, ScoreLabelReadsItsNumberAndRises) {
  CFxBubbleScore::Create(nullptr, {1.0f, 2.0f, 0.0f}, 0);
  std::vector<engine::SceneObject*> rLabels = Active("Fx Bubble Score");
  ASSERT_EQ(rLabels.size(), 1u);
  engine::SceneObject* rLabel = rLabels[0];
  EXPECT_EQ(rLabel->GetComponent<engine::TextLabel>()->Text(), "0");
  EXPECT_EQ(rLabel->GetComponent<engine::TextLabel>()->GetColor(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_FLOAT_EQ(rLabel->GetTransform().LocalScale().x, 0.5f);
  // Just before the label leaves: it has risen half a unit from y 2.0, grown from 0.5 to 0.75 and
  // faded to three quarters. The next 0.1 seconds take it past its end.
  RunFor(1.02f);
  EXPECT_NEAR(rLabel->GetTransform().Position().y, 2.5f, 1e-4f);
  EXPECT_NEAR(rLabel->GetTransform().LocalScale().x, 0.75f, 1e-4f);
  EXPECT_NEAR(rLabel->GetComponent<engine::TextLabel>()->Alpha(), 0.75f, 1e-4f);
  RunFor(0.1f);
  EXPECT_FALSE(rLabel->ActiveInHierarchy());
  // Taken again, it starts over: text, size, colour.
  CFxBubbleScore::Create(nullptr, {0.0f, 0.0f, 0.0f}, 250);
  // Comparing pointers proves that the pool handed back the same object, so the checks below show
  // a reset and not a fresh label.
  EXPECT_EQ(Active("Fx Bubble Score"), std::vector<engine::SceneObject*>{rLabel});
  EXPECT_EQ(rLabel->GetComponent<engine::TextLabel>()->Text(), "250");
  EXPECT_FLOAT_EQ(rLabel->GetComponent<engine::TextLabel>()->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(rLabel->GetTransform().LocalScale().x, 0.5f);
}

TEST_F(EffectsTest, ComboLabelReadsBonusAndTheLevelAndSinks) {
  CFxBubbleLevel::Create(nullptr, {-1.0f, -3.0f, 0.0f}, 3);
  std::vector<engine::SceneObject*> rLabels = Active("Fx Bubble Level");
  ASSERT_EQ(rLabels.size(), 1u);
  engine::SceneObject* rLabel = rLabels[0];
  EXPECT_EQ(rLabel->GetComponent<engine::TextLabel>()->Text(), "BONUS\nx3");
  RunFor(1.02f);
  EXPECT_NEAR(rLabel->GetTransform().Position().y, -3.5f, 1e-4f);
  // Brings the total to 1.57 seconds with the label still active; 0.05 more ends it, so its
  // lifetime lies between 1.57 and 1.62.
  RunFor(0.55f);
  EXPECT_TRUE(rLabel->ActiveInHierarchy());
  RunFor(0.05f);
  EXPECT_FALSE(rLabel->ActiveInHierarchy());
}

TEST_F(EffectsTest, PopsOverlappingInTimeUseTheirOwnInstancesAndAreReused) {
  // Counts active and pooled objects alike, so the number grows only when a new instance is built.
  const auto fnInstances = [&] {
    int n = 0;
    for (const auto& rObject : Scene().Objects()) n += rObject->Name() == "Fx Pop";
    return n;
  };
  // Taken before the first Create, so that objects already bearing the name are not counted as
  // built by the pops.
  const int nTemplates = fnInstances();
  // Twenty pops, one a frame, span a third of a second. That is less than a pop's 0.5 seconds, so
  // the first is still running when the last starts and none can be reused yet.
  for (int n = 0; n < 20; ++n) {
    CFxPop::Create(nullptr, {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.2f, 1.0f});
    Frames(1);
  }
  EXPECT_EQ(Active("Fx Pop").size(), 20u);
  RunFor(0.55f);
  EXPECT_TRUE(Active("Fx Pop").empty());
  EXPECT_EQ(Scene().GetPool().FreeCount(manager->fxPop), 20u);
  const int nBuilt = fnInstances();
  // All twenty are taken without a frame between them, which needs exactly the twenty that were
  // freed: nothing new is built and the free count drops to 0.
  for (int n = 0; n < 20; ++n) CFxPop::Create(nullptr, {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.2f, 1.0f});
  EXPECT_EQ(fnInstances(), nBuilt);
  EXPECT_EQ(nBuilt - nTemplates, 20);
  EXPECT_EQ(Scene().GetPool().FreeCount(manager->fxPop), 0u);
}

TEST_F(EffectsTest, HitFlowerRisesWithItsFlower) {
  CFxHitFlower::Create(nullptr, {2.0f, -5.0f, 0.0f});
  engine::SceneObject* rFlower = Active("Fx Hit Flower").at(0);
  // Stops just short of the flower's one second, while it is still active and almost at the top of
  // its rise; the tolerance of 0.02 covers the part not yet travelled.
  RunFor(0.98f);
  EXPECT_NEAR(rFlower->GetTransform().Position().y, -5.0f + CFxHitFlower::RISE, 0.02f);
  // In local space the particles are carried along by the rising object instead of staying where
  // they were emitted.
  EXPECT_EQ(rFlower->GetComponent<engine::ParticleSystem>()->SimulationSpace(), engine::ParticleSystem::Space::Local);
}

TEST_F(EffectsTest, FairyDustTrailTakesColourAndRate) {
  CFxFairyDust* rTrail = MakeFairyDustTrail(Scene(), cameraObject);
  rTrail->SetColour({1.0f, 1.0f, 0.2f, 1.0f});
  rTrail->SetEmissionRate(CFxFairyDust::TRAIL_RATE);
  RunFor(1.0f);
  const auto* rSystem = rTrail->particles;
  EXPECT_EQ(rSystem->EmissionRate(), 50.0f);
  // At 50 a second, more than 15 alive at once means that particles last longer than about 0.3
  // seconds.
  EXPECT_GT(rSystem->ParticleCount(), 15u);
  EXPECT_EQ(rSystem->Particles().back().color, (engine::Color{1.0f, 1.0f, 0.2f, 1.0f}));
  // A rate of 0 only stops new particles; those in flight live out their time, and one second is
  // enough for the last to go.
  rTrail->SetEmissionRate(0);
  RunFor(1.0f);
  EXPECT_EQ(rSystem->ParticleCount(), 0u);
}

}  // namespace
}  // namespace rulestest
