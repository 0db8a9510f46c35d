// The effects: present, named, audible, in range, the same every start.
#include <gtest/gtest.h>

#include <cmath>

#include "app/audio/sound_effects.h"
#include "app/audio/sound_manager.h"
#include "audio_fixture.h"

namespace {

// Levels are taken from absolute sample values, so 1 is full scale in either direction.
struct SLevels {
  float fPeak = 0.0f;
  float fRms = 0.0f;
  float fOnsetPeak = 0.0f;  // in the first 20 ms: no silent lead-in behind its event
};

// Reads the first channel only. The sum is kept in double because a float would lose small squares
// over many frames, and the divisor is at least 1 so that an empty clip gives zero instead of a
// division by zero.
SLevels Measure(const engine::AudioClip& rClip) {
  SLevels s;
  double fSum = 0.0;
  // A fiftieth of a second in frames: at 44100 Hz that is 882.
  const std::size_t nOnset = static_cast<std::size_t>(rClip.SampleRate() / 50);
  for (std::size_t n = 0; n < rClip.Frames(); ++n) {
    const float f = std::abs(rClip.SampleAt(n, 0));
    s.fPeak = std::max(s.fPeak, f);
    if (n < nOnset) s.fOnsetPeak = std::max(s.fOnsetPeak, f);
    fSum += static_cast<double>(f) * f;
  }
  s.fRms = static_cast<float>(std::sqrt(fSum / static_cast<double>(std::max<std::size_t>(1, rClip.Frames()))));
  return s;
}

// Loads the effects into a manager as the game does, then holds each clip to its own range of
// length and to common limits on level.
TEST(SoundEffectsTest, EachIsPresentAudibleAndInRange) {
  AudioWorld sWorld;
  engine::SceneObject* rObject = sWorld.m_sEngine.scenes.Active().CreateObject("SoundManager");
  CSoundManager* rManager = rObject->AddComponent<CSoundManager>();
  LoadSoundEffects(*rManager);
  struct Case {
    // A reference to the manager's own member, so the table takes no share in the clip; the
    // manager outlives it.
    const std::shared_ptr<engine::AudioClip>& rClip;
    const char* szName;
    double fMinSeconds, fMaxSeconds;
  };
  const Case cases[] = {
      {rManager->ClipPop, "Pop", 0.05, 0.25},         {rManager->ClipShoot, "Shoot", 0.15, 0.6},
      {rManager->ClipCrossbow, "Crossbow", 0.1, 0.5}, {rManager->ClipWhoosh, "Whoosh", 0.25, 0.8},
      {rManager->ClipGem, "Gem", 0.3, 1.2},           {rManager->ClipCollide, "Collide", 0.02, 0.15},
      {rManager->ClipPoison, "Poison", 0.3, 0.6},
      {rManager->ClipDrip, "Drip", 0.08, 0.3},
  };
  for (const Case& c : cases) {
    // Stops the test here, since the checks below dereference the clip.
    ASSERT_TRUE(c.rClip) << c.szName;
    EXPECT_EQ(c.rClip->Name(), c.szName);
    EXPECT_FALSE(c.rClip->IsStreamed());
    EXPECT_GE(c.rClip->Length(), c.fMinSeconds) << c.szName;
    EXPECT_LE(c.rClip->Length(), c.fMaxSeconds) << c.szName;
    const SLevels s = Measure(*c.rClip);
    EXPECT_GT(s.fPeak, 0.3f) << c.szName;
    EXPECT_LE(s.fPeak, 1.0f) << c.szName;
    // The peak can be met by one sample; this asks for sound over the clip as a whole.
    EXPECT_GT(s.fRms, 0.03f) << c.szName;
    EXPECT_GT(s.fOnsetPeak, 0.02f) << c.szName;
    // Ends in silence, without a click.
    EXPECT_LT(std::abs(c.rClip->SampleAt(c.rClip->Frames() - 1, 0)), 0.01f) << c.szName;
  }
  // The collision click is the softest of them, the shot among the loudest.
  EXPECT_LT(Measure(*rManager->ClipCollide).fPeak, Measure(*rManager->ClipPop).fPeak);
  EXPECT_GT(Measure(*rManager->ClipShoot).fPeak, Measure(*rManager->ClipCrossbow).fPeak);

  // Played through the pool, each is counted under its name.
  rManager->SoundSources.push_back(rObject->AddComponent<engine::AudioSource>());
  ASSERT_NE(rManager->PlaySingle(rManager->ClipGem), nullptr);
  EXPECT_EQ(sWorld.m_sAudio.PlayCount("Gem"), 1);
}

// Each call makes a new clip, and the samples must match exactly, not nearly. The one unequal pair
// shows that the comparison can tell clips apart, which it could not if all of them came out
// empty.
TEST(SoundEffectsTest, AreTheSameOnEveryStart) {
  EXPECT_EQ(MakePopClip()->FloatSamples(), MakePopClip()->FloatSamples());
  EXPECT_EQ(MakeCrossbowClip()->FloatSamples(), MakeCrossbowClip()->FloatSamples());
  EXPECT_EQ(MakeWhooshClip()->FloatSamples(), MakeWhooshClip()->FloatSamples());
  EXPECT_NE(MakePopClip()->FloatSamples(), MakeCollideClip()->FloatSamples());
  EXPECT_EQ(MakeDripClip()->FloatSamples(), MakeDripClip()->FloatSamples());
}

}  // namespace
