// Music and sound through the flow: made once by the start-up scene, alive across scene loads,
// the music rotating from one start to the next.
#include <gtest/gtest.h>

#include "app/audio/audio_managers.h"
#include "app/audio/music_manager.h"
#include "app/audio/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Starts runs through the shared fixture and then looks at the live music and sound managers, the
// platform's play counts and the run's settings. One test may call Start several times; what
// passes from start to start is the stored settings, so the order of the starts matters.
// PlayingTrack gives the clip's name as text, or "(silence)" when there is no manager, no source
// or nothing playing, so a missing manager shows as a readable mismatch and not as a crash.
std::string PlayingTrack() {
  const CMusicManager* rMusic = CMusicManager::Instance();
  if (rMusic == nullptr || rMusic->audioSource == nullptr || !rMusic->audioSource->IsPlaying()) return "(silence)";
  return rMusic->audioSource->Clip()->Name();
}

TEST_F(ShellTest, TheManagersAreMadeOnceAndOutliveEverySceneLoad) {
  CRun& rRun = Start("en");
  ASSERT_TRUE(rRun.UntilScene("Title", 1.0f));
  CMusicManager* rMusic = CMusicManager::Instance();
  CSoundManager* rSound = CSoundManager::Instance();
  ASSERT_NE(rMusic, nullptr);
  ASSERT_NE(rSound, nullptr);
  // Living in the persistent scene is what carries the object through the loads below.
  EXPECT_EQ(&rMusic->Object().GetScene(), &rRun.Scenes().Persistent());
  ASSERT_TRUE(rRun.UntilScene("Game", 3.0f));
  rRun.Scenes().Load("Map");
  rRun.Frames(2);
  rRun.Scenes().Load("Game");
  rRun.Frames(2);
  EXPECT_EQ(CMusicManager::Instance(), rMusic);
  EXPECT_EQ(CSoundManager::Instance(), rSound);
  // Instance() names one object even if a second copy exists, so the copies are counted too.
  EXPECT_EQ(rRun.Scenes().FindAllActive<CMusicManager>().size(), 1u);
  EXPECT_EQ(rRun.Scenes().FindAllActive<CSoundManager>().size(), 1u);
}

TEST_F(ShellTest, EachStartBeginsWithTheTrackAfterThePreviousStartsOne) {
  CRun& rFirst = Start("en");
  ASSERT_TRUE(rFirst.UntilScene("Title", 1.0f));
  EXPECT_EQ(PlayingTrack(), "be_happy");
  EXPECT_EQ(rFirst.Settings().GetInt("Music Track"), 1);
  ASSERT_TRUE(rFirst.UntilScene("Game", 3.0f));
  EXPECT_EQ(PlayingTrack(), "be_happy");  // the music goes on into play

  // This start finds the 1 stored by the first one, plays that track and stores 2.
  CRun& rSecond = Start("en");
  ASSERT_TRUE(rSecond.UntilScene("Title", 1.0f));
  EXPECT_EQ(PlayingTrack(), "good_things");
  EXPECT_EQ(rSecond.Settings().GetInt("Music Track"), 2);

  // 4 is the last position: its track plays and the stored number wraps to 0.
  Store([](engine::Settings& rStore) { rStore.SetInt("Music Track", 4); });
  CRun& rThird = Start("en");
  ASSERT_TRUE(rThird.UntilScene("Title", 1.0f));
  EXPECT_EQ(PlayingTrack(), "with_a_smile");
  EXPECT_EQ(rThird.Settings().GetInt("Music Track"), 0);
}

TEST_F(ShellTest, AFullPoolDropsTheNextEffect) {
  CRun& rRun = Start("en");
  ASSERT_TRUE(rRun.UntilScene("Title", 1.0f));
  CSoundManager& rSound = *CSoundManager::Instance();
  ASSERT_EQ(rSound.SoundSources.size(), static_cast<std::size_t>(SOUND_POOL_SIZE));
  const int nBefore = rRun.Platform().GetAudio().PlayCount("Pop");
  std::vector<engine::AudioSource*> rUsed;
  // No frame runs between these calls, so no pop can end and give its source back early.
  for (int n = 0; n < SOUND_POOL_SIZE; ++n) rUsed.push_back(rSound.PlaySingle(rSound.ClipPop));
  for (engine::AudioSource* rSource : rUsed) EXPECT_NE(rSource, nullptr);
  EXPECT_EQ(rSound.PlaySingle(rSound.ClipPop), nullptr);
  // One more pop was asked for than is counted here: the refused one never reached the audio.
  EXPECT_EQ(rRun.Platform().GetAudio().PlayCount("Pop"), nBefore + SOUND_POOL_SIZE);
  // Once a pop has ended its source takes the next one.
  rRun.Seconds(1.0f);
  EXPECT_NE(rSound.PlaySingle(rSound.ClipPop), nullptr);
}

TEST_F(ShellTest, TheStoredVolumesAreAppliedAtStart) {
  // The values differ from each other, so a swap of the two keys would show.
  Store([](engine::Settings& rStore) {
    rStore.SetFloat("Sound Volume", 0.2f);
    rStore.SetFloat("Music Volume", 0.9f);
  });
  CRun& rRun = Start("en");
  ASSERT_TRUE(rRun.UntilScene("Title", 1.0f));
  EXPECT_FLOAT_EQ(CMusicManager::Instance()->audioSource->Volume(), 0.9f);
  for (const engine::AudioSource* rSource : CSoundManager::Instance()->SoundSources) {
    EXPECT_FLOAT_EQ(rSource->Volume(), 0.2f);
  }
}

}  // namespace
}  // namespace shell_test
