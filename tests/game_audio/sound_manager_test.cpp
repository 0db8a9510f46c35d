// The effect pool: first idle source, dropped when busy, random pitch, stored volume.
#include <gtest/gtest.h>

#include "app/audio/sound_manager.h"
#include "audio_fixture.h"

namespace {

// Each test gets its own AudioWorld, so no source is busy from an earlier test. The tests reach
// the manager through the pointer Build returns, and time moves only when a test runs the engine.
class SoundManagerTest : public ::testing::Test {
 protected:
  // The sources sit on child objects of the manager's object, and the vector keeps them in
  // creation order. That order matters, because the tests expect the lowest idle index to be
  // picked.
  CSoundManager* Build(int nSources) {
    engine::SceneObject* rObject = m_sWorld.m_sEngine.scenes.Active().CreateObject("SoundManager");
    std::vector<engine::AudioSource*> rSources;
    for (int n = 0; n < nSources; ++n) {
      rSources.push_back(
          m_sWorld.m_sEngine.scenes.Active().CreateObject("Source", rObject)->AddComponent<engine::AudioSource>());
    }
    CSoundManager* rManager = rObject->AddComponent<CSoundManager>();
    rManager->SoundSources = rSources;
    rManager->ClipPop = QuietClip("Pop", 0.2);
    return rManager;
  }

  AudioWorld m_sWorld;
};

TEST_F(SoundManagerTest, ABusyPoolDropsTheEffect) {
  CSoundManager* rManager = Build(4);
  std::vector<engine::AudioSource*> rUsed;
  for (int n = 0; n < 4; ++n) rUsed.push_back(rManager->PlaySingle(rManager->ClipPop));
  EXPECT_EQ(rUsed, rManager->SoundSources);                     // in pool order
  EXPECT_EQ(rManager->PlaySingle(rManager->ClipPop), nullptr);  // the fifth is not heard
  EXPECT_EQ(m_sWorld.m_sAudio.PlayCount("Pop"), 4);

  // Once a sound ends (0.2 s at pitch 0.75 at most) its source takes the next one.
  m_sWorld.m_sEngine.RunFor(0.3f);
  // The slowest play lasts 0.2 / 0.75, about 0.27 s, so after 0.3 s all four sources are idle and
  // the search starts again at index 0.
  EXPECT_EQ(rManager->PlaySingle(rManager->ClipPop), rManager->SoundSources[0]);
  // Three sources are idle here, so the null answer comes from the missing clip and not from a
  // full pool.
  EXPECT_EQ(rManager->PlaySingle(nullptr), nullptr);
}

TEST_F(SoundManagerTest, EachPlayTakesARandomPitchWithinTheRange) {
  CSoundManager* rManager = Build(1);
  // Both start values lie outside 0.75 to 1.25, so the first pitch replaces each of them.
  float fLow = 10.0f, fHigh = 0.0f;
  for (int n = 0; n < 200; ++n) {
    engine::AudioSource* rSource = rManager->PlaySingle(rManager->ClipPop);
    ASSERT_NE(rSource, nullptr);
    EXPECT_GE(rSource->Pitch(), 0.75f);
    EXPECT_LE(rSource->Pitch(), 1.25f);
    fLow = std::min(fLow, rSource->Pitch());
    fHigh = std::max(fHigh, rSource->Pitch());
    // The pool has one source; unless it is stopped, the next PlaySingle finds it busy and returns
    // null.
    rSource->Stop();
  }
  EXPECT_LT(fLow, 0.8f);  // the whole range is used
  EXPECT_GT(fHigh, 1.2f);

  // Equal limits leave one possible pitch, which allows an exact comparison.
  rManager->LowPitchRange = rManager->HighPitchRange = 1.0f;
  EXPECT_EQ(rManager->PlaySingle(rManager->ClipPop)->Pitch(), 1.0f);
}

TEST_F(SoundManagerTest, PlayLoopKeepsItsSourceBusy) {
  CSoundManager* rManager = Build(2);
  engine::AudioSource* rLoop = rManager->PlayLoop(rManager->ClipPop);
  ASSERT_NE(rLoop, nullptr);
  m_sWorld.m_sEngine.RunFor(2.0f);
  EXPECT_TRUE(rLoop->IsPlaying());
  // The loop still holds index 0 after ten clip lengths, so the effect goes to index 1.
  EXPECT_EQ(rManager->PlaySingle(rManager->ClipPop), rManager->SoundSources[1]);
}

TEST_F(SoundManagerTest, VolumeComesFromTheStoreAndCanBeSetLive) {
  struct Case {
    bool bStored;
    float fStored;
    float fExpected;
  };
  // An absent key gives 0.5, while a stored 0 stays silent instead of falling back to that
  // default. 1.7 and -0.2 are clamped to 1 and 0.
  for (const Case c : {Case{false, 0.0f, 0.5f}, Case{true, 0.3f, 0.3f}, Case{true, 0.0f, 0.0f}, Case{true, 1.7f, 1.0f},
                       Case{true, -0.2f, 0.0f}}) {
    AudioWorld sWorld;
    // The value has to be stored before the first frame, because Start reads it there.
    if (c.bStored) sWorld.m_sEngine.settings->SetFloat("Sound Volume", c.fStored);
    engine::SceneObject* rObject = sWorld.m_sEngine.scenes.Active().CreateObject("SoundManager");
    CSoundManager* rManager = rObject->AddComponent<CSoundManager>();
    for (int n = 0; n < 3; ++n) rManager->SoundSources.push_back(rObject->AddComponent<engine::AudioSource>());
    sWorld.m_sEngine.RunFrame();  // Start
    for (engine::AudioSource* rSource : rManager->SoundSources) EXPECT_FLOAT_EQ(rSource->Volume(), c.fExpected);
    rManager->Volume(0.8f);
    for (engine::AudioSource* rSource : rManager->SoundSources) EXPECT_FLOAT_EQ(rSource->Volume(), 0.8f);
  }
}

TEST_F(SoundManagerTest, LivesThroughSceneLoadsAsTheInstance) {
  m_sWorld.m_sEngine.scenes.Register("Next", [](engine::Scene&) {});
  CSoundManager* rManager = Build(4);
  EXPECT_EQ(CSoundManager::Instance(), rManager);
  m_sWorld.m_sEngine.scenes.Load("Next");
  m_sWorld.m_sEngine.RunFrame();
  m_sWorld.m_sEngine.RunFrame();
  ASSERT_EQ(CSoundManager::Instance(), rManager);
  // The manager's object belongs to the persistent scene, which loading Next does not clear.
  EXPECT_EQ(&rManager->Object().GetScene(), &m_sWorld.m_sEngine.scenes.Persistent());
  EXPECT_NE(rManager->PlaySingle(rManager->ClipPop), nullptr);  // its pool came along
  rManager->Object().Destroy();
  m_sWorld.m_sEngine.RunFrame();
  EXPECT_EQ(CSoundManager::Instance(), nullptr);
}

}  // namespace
