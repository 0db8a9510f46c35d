// Particle emission and fade-out, and animator states.
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "platform_fixture.h"

namespace platform_test {
namespace {

class EffectsTest : public PlatformTest {
 protected:
  ParticleSystem* System() {
    auto* p = Scene().CreateObject("Particles")->AddComponent<ParticleSystem>();
    p->SetLifetime(100.0f);  // nothing dies unless a case wants it
    p->SetAlphaOverLife({1.0f, 1.0f});
    return p;
  }
  static void Run(ParticleSystem* p, float seconds) {
    // Steps of 0.1 s keep rate x step exact in floats.
    for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) p->Simulate(0.1f);
  }
};

TEST_F(EffectsTest, EmissionCountsFromRateBurstsCyclesAndCap) {
  struct Case {
    const char* name;
    float rate;
    std::vector<ParticleBurst> bursts;
    float duration;
    bool looping;
    int max;
    float seconds;
    std::size_t expected;
  };
  const Case cases[] = {
      {"rate for a second", 10.0f, {}, 1.0f, true, 1000, 1.0f, 10},
      {"rate over several cycles", 30.0f, {}, 0.5f, true, 1000, 2.0f, 60},
      {"a burst once per cycle", 0.0f, {{0.0f, 5}}, 1.0f, true, 1000, 2.5f, 15},
      {"bursts at their times", 0.0f, {{0.0f, 2}, {0.45f, 3}}, 1.0f, true, 1000, 0.4f, 2},
      {"one cycle when not looping", 10.0f, {{0.0f, 4}}, 0.5f, false, 1000, 2.0f, 9},
      {"the cap", 100.0f, {}, 1.0f, true, 7, 1.0f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* p = System();
    p->SetEmissionRate(c.rate);
    p->SetBursts(c.bursts);
    p->SetDuration(c.duration);
    p->SetLooping(c.looping);
    p->SetMaxParticles(c.max);
    p->Play();
    Run(p, c.seconds);
    EXPECT_EQ(p->ParticleCount(), c.expected);
    EXPECT_EQ(p->IsEmitting(), c.looping);
  }
}

TEST_F(EffectsTest, StopEndsEmissionAndLiveParticlesFadeOutOverTheirLives) {
  ParticleSystem* p = System();
  p->SetLifetime(1.0f);
  p->SetEmissionRate(20.0f);
  p->AddBurst(0.0f, 10);
  p->Play();
  Run(p, 0.2f);
  const std::size_t live = p->ParticleCount();
  ASSERT_EQ(live, 14u);
  const ParticleSystem::Particle& first = p->Particles().front();
  EXPECT_FLOAT_EQ(p->ParticleAlpha(first), 1.0f);

  p->Stop();
  // The first particles were 0.1 s old at the stop (new ones start at age 0 after their
  // step); 0.4 s later they have faded 0.4 of the remaining 0.9 s.
  Run(p, 0.4f);
  EXPECT_EQ(p->ParticleCount(), live);
  EXPECT_NEAR(p->ParticleAlpha(p->Particles().front()), 1.0f - 0.4f / 0.9f, 1e-3f);
  EXPECT_FALSE(p->IsEmitting());
  EXPECT_TRUE(p->IsAlive());
  Run(p, 0.6f);
  EXPECT_LT(p->ParticleCount(), live);  // the oldest have finished
  Run(p, 0.5f);
  EXPECT_EQ(p->ParticleCount(), 0u);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(EffectsTest, RateZeroLetsParticlesLiveOutAndClearAndDisableEmpty) {
  ParticleSystem* p = System();
  p->SetLifetime(0.5f);
  p->SetEmissionRate(50.0f);
  p->Play();
  Run(p, 0.2f);
  p->SetEmissionRate(0.0f);
  const std::size_t live = p->ParticleCount();
  Run(p, 0.2f);
  EXPECT_EQ(p->ParticleCount(), live);
  EXPECT_TRUE(p->IsEmitting());
  Run(p, 0.4f);
  EXPECT_EQ(p->ParticleCount(), 0u);

  p->EmitParticles(3);
  p->Object().SetActive(false);
  EXPECT_EQ(p->ParticleCount(), 0u);
  p->Object().SetActive(true);  // enabling plays again from the start
  EXPECT_TRUE(p->IsEmitting());
}

TEST_F(EffectsTest, ParticlesFollowSpeedSpreadGravityAndSpace) {
  ParticleSystem* p = System();
  p->GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
  p->GetTransform().SetRotation(-90.0f);  // up turned to the right
  p->SetEmissionRate(0.0f);
  p->SetStartSpeed(2.0f);
  p->SetSpreadAngle(0.0f);
  p->SetGravity({0.0f, -1.0f});
  p->EmitParticles(1);
  Run(p, 1.0f);
  const Vec2 at = p->Particles().front().position;
  EXPECT_NEAR(at.x, 3.0f, 1e-3f);
  EXPECT_NEAR(at.y, 2.0f - 0.55f, 1e-3f);  // stepped: 0.1 x (0.1 + 0.2 + ... + 1.0)

  // In local space the particles move with the object.
  ParticleSystem* local = System();
  local->SetSimulationSpace(ParticleSystem::Space::Local);
  local->SetStartSpeed(0.0f);
  local->SetEmissionRate(0.0f);
  local->EmitParticles(1);
  EXPECT_EQ(local->Particles().front().position, (Vec2{}));
}

TEST_F(EffectsTest, AnimatorPlaysNamedStates) {
  SceneObject* object = Scene().CreateObject("Squirrel");
  auto* sprite = object->AddComponent<SpriteRenderer>();
  SceneObject* tail = Scene().CreateObject("Tail", object);
  auto* animator = object->AddComponent<Animator>();
  const Sprite a = Sprite::Load("engine-test/ball");
  const Sprite b = Sprite::Load("engine-test/ring");

  AnimatorState idle;
  idle.frames = {a, b};
  idle.frameRate = 4.0f;
  animator->AddState("Squirrel Idle", idle);
  AnimatorState happy;
  happy.motion = [tail](SceneObject&, float t) { tail->GetTransform().SetLocalRotation(t * 10.0f); };
  happy.length = 1.0f;
  happy.loop = false;
  happy.next = "Squirrel Idle";
  animator->AddState("Squirrel Happy", happy);

  Frames();  // Start plays the first state added
  EXPECT_EQ(animator->CurrentState(), "Squirrel Idle");
  EXPECT_EQ(sprite->GetSprite(), a);
  animator->Advance(0.3f);
  EXPECT_EQ(sprite->GetSprite(), b);
  animator->Advance(0.3f);  // 0.6 s: the loop is back on its first frame
  EXPECT_EQ(sprite->GetSprite(), a);

  EXPECT_FALSE(animator->Play("No such state"));
  EXPECT_EQ(animator->CurrentState(), "Squirrel Idle");

  ASSERT_TRUE(animator->Play("Squirrel Happy"));
  animator->Advance(0.5f);
  EXPECT_NEAR(tail->GetTransform().LocalRotation(), 5.0f, 1e-4f);
  animator->Play("Squirrel Happy");  // playing it again does not restart it
  EXPECT_NEAR(animator->StateTime(), 0.5f, 1e-5f);
  animator->Advance(0.6f);  // past its end: the pose holds at the end and the next state plays
  EXPECT_NEAR(tail->GetTransform().LocalRotation(), 10.0f, 1e-4f);
  EXPECT_EQ(animator->CurrentState(), "Squirrel Idle");
}

}  // namespace
}  // namespace platform_test
