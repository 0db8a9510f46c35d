// The music rotation across runs and within one, and the stored volume.
#include <gtest/gtest.h>

#include "app/audio/music_manager.h"
#include "audio_fixture.h"

namespace {

constexpr double TRACK_SECONDS = 2.0;

// One application start: a manager with five short tracks, started in a fresh engine
// whose store holds what the previous run left.
class CMusicRun {
 public:
  explicit CMusicRun(const engine::Settings& sStore) {
    *m_sWorld.m_sEngine.settings = sStore;
    engine::SceneObject* rObject = m_sWorld.m_sEngine.scenes.Active().CreateObject("MusicManager");
    engine::AudioSource* rSource = rObject->AddComponent<engine::AudioSource>();
    m_rManager = rObject->AddComponent<CMusicManager>();
    m_rManager->audioSource = rSource;
    m_rManager->audioClipBeHappy = QuietClip("BeHappy", TRACK_SECONDS);
    m_rManager->audioClipGoodThings = QuietClip("GoodThings", TRACK_SECONDS);
    m_rManager->audioClipHappyDigitalAnthem = QuietClip("HappyDigitalAnthem", TRACK_SECONDS);
    m_rManager->audioClipUkuleleTheme = QuietClip("UkuleleTheme", TRACK_SECONDS);
    m_rManager->audioClipWithASmile = QuietClip("WithASmile", TRACK_SECONDS);
    m_sWorld.m_sEngine.RunFrame();  // Start
  }
  std::string Playing() const {
    engine::AudioSource* rSource = m_rManager->audioSource;
    return rSource->IsPlaying() ? rSource->Clip()->Name() : "";
  }
  int Stored() const { return Store().GetInt("Music Track", -100); }
  engine::Settings& Store() const { return *m_sWorld.m_sEngine.settings; }
  void RunFor(float fSeconds) { m_sWorld.m_sEngine.RunFor(fSeconds); }

  AudioWorld m_sWorld;
  CMusicManager* m_rManager = nullptr;
};

engine::Settings StoreWith(int nTrack) {
  engine::Settings sStore;
  sStore.SetInt("Music Track", nTrack);
  return sStore;
}

TEST(MusicManagerTest, EachStartBeginsWithTheTrackAfterThePreviousStart) {
  struct Case {
    const char* szName;
    engine::Settings sStore;
    const char* szPlays;
    int nStored;
  };
  const Case cases[] = {
      {"fresh install", engine::Settings(), "BeHappy", 1},
      {"track 1", StoreWith(1), "GoodThings", 2},
      {"track 4", StoreWith(4), "WithASmile", 0},
      // A damaged store still gives music: the number is taken round the five tracks.
      {"stored 7", StoreWith(7), "HappyDigitalAnthem", 3},
      {"stored -1", StoreWith(-1), "WithASmile", 0},
  };
  for (const Case& c : cases) {
    CMusicRun sRun(c.sStore);
    EXPECT_EQ(sRun.Playing(), c.szPlays) << c.szName;
    EXPECT_EQ(sRun.Stored(), c.nStored) << c.szName;
  }

  // The value carries over: the start after a fresh install plays the second track.
  engine::Settings sStore;
  { sStore = CMusicRun(sStore).Store(); }
  EXPECT_EQ(CMusicRun(sStore).Playing(), "GoodThings");
}

TEST(MusicManagerTest, TracksFollowEachOtherWithASecondBetween) {
  CMusicRun sRun{engine::Settings()};
  sRun.RunFor(static_cast<float>(TRACK_SECONDS) + 0.5f);
  EXPECT_EQ(sRun.Playing(), "");  // the gap
  EXPECT_EQ(sRun.Stored(), 1);
  sRun.RunFor(0.6f);
  EXPECT_EQ(sRun.Playing(), "GoodThings");
  EXPECT_EQ(sRun.Stored(), 2);
  // Round all five and back to the first.
  sRun.RunFor(4 * static_cast<float>(TRACK_SECONDS + 1.0));
  EXPECT_EQ(sRun.Playing(), "BeHappy");
  EXPECT_EQ(sRun.Stored(), 1);
}

TEST(MusicManagerTest, PausingTheGameDoesNotHoldUpTheNextTrack) {
  CMusicRun sRun{engine::Settings()};
  sRun.m_sWorld.m_sEngine.time.SetScale(0.0f);
  sRun.RunFor(static_cast<float>(TRACK_SECONDS) + 1.1f);
  EXPECT_EQ(sRun.Playing(), "GoodThings");
}

TEST(MusicManagerTest, AMissingTrackStopsTheChainButStillAdvances) {
  engine::Settings sStore = StoreWith(2);
  CMusicRun sRun(sStore);
  sRun.m_rManager->audioClipUkuleleTheme = nullptr;
  sRun.RunFor(static_cast<float>(TRACK_SECONDS) + 1.1f);  // the missing track 3 is skipped
  EXPECT_EQ(sRun.Playing(), "");
  EXPECT_EQ(sRun.Stored(), 4);
  sRun.RunFor(30.0f);  // and nothing is scheduled after it
  EXPECT_EQ(sRun.Playing(), "");
  EXPECT_EQ(sRun.Stored(), 4);
}

TEST(MusicManagerTest, VolumeComesFromTheStoreAndCanBeSetLive) {
  EXPECT_FLOAT_EQ(CMusicRun(engine::Settings()).m_rManager->audioSource->Volume(), 0.5f);
  engine::Settings sStore;
  sStore.SetFloat("Music Volume", 0.8f);
  CMusicRun sRun(sStore);
  EXPECT_FLOAT_EQ(sRun.m_rManager->audioSource->Volume(), 0.8f);
  sRun.m_rManager->Volume(0.25f);
  EXPECT_FLOAT_EQ(sRun.m_rManager->audioSource->Volume(), 0.25f);
  sStore.SetFloat("Music Volume", 40.0f);  // a hand-edited store
  EXPECT_FLOAT_EQ(CMusicRun(sStore).m_rManager->audioSource->Volume(), 1.0f);
}

TEST(MusicManagerTest, IsTheInstanceAndSurvivesSceneLoads) {
  CMusicRun sRun{engine::Settings()};
  EXPECT_EQ(CMusicManager::Instance(), sRun.m_rManager);
  engine::Scenes& rScenes = sRun.m_sWorld.m_sEngine.scenes;
  rScenes.Register("Map", [](engine::Scene&) {});
  rScenes.Load("Map");
  sRun.RunFor(0.1f);
  EXPECT_EQ(CMusicManager::Instance(), sRun.m_rManager);
  EXPECT_EQ(sRun.Playing(), "BeHappy");
}

}  // namespace
