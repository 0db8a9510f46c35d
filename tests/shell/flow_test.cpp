// The scene flow from the consent screen to play, for players who are asked and who are not.
#include <gtest/gtest.h>

#include "app/audio/music_manager.h"
#include "app/flow/consent.h"
#include "app/flow/startup.h"
#include "engine/render/renderer.h"
#include "engine/services/device.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Runs the game from launch in a scripted shell and checks which scenes pass, when, and what is
// stored on the way to play. Each test starts a run, steps it by frames or seconds, then compares
// the scenes recorded since the start, the clock and the settings. Stored answers outlive a run
// within one test, so a second start can check what the first one saved. The consent scene is in
// this list even for players who are not asked, because it still loads and passes by itself.
const std::vector<std::string> FULL_FLOW = {"GDPR", "Splash", "Startup", "Title", "Game"};

TEST_F(ShellTest, EnglishSkipsTheConsentScreenAndReachesPlayAfterTheTitle) {
  CRun& rRun = Start("en");
  ASSERT_TRUE(rRun.UntilScene("Title", 1.0f));
  // The consent, splash and start-up scenes pass in a frame each.
  EXPECT_LE(rRun.Engine().time.FrameCount(), 5);
  // Unscaled time, so the title's wait of about 2 seconds is measured in real seconds whatever the
  // game's time scale. The tolerance of 0.05 is three frames at 60 a second.
  const double fTitleAt = rRun.Engine().time.UnscaledNow();
  ASSERT_TRUE(rRun.UntilScene("Game", 5.0f));
  EXPECT_NEAR(rRun.Engine().time.UnscaledNow() - fTitleAt, 2.0, 0.05);
  EXPECT_EQ(rRun.ScenesSeen, FULL_FLOW);  // each scene once: "Splash" was requested once
  EXPECT_FALSE(rRun.Settings().HasKey("GDPR"));
  EXPECT_EQ(rRun.Platform().GetDevice().TargetFrameRate(), 60);
}

// From the first picture on, every frame on the way into play shows a scene: no empty frame
// flashes between the splash, the title and the level, with a tap at the title or without.
TEST_F(ShellTest, NoEmptyFrameShowsOnTheWayIntoPlay) {
  // The second pass starts a fresh run, so the drawn flag and the frame count begin again with it.
  for (const bool bTap : {false, true}) {
    CRun& rRun = Start("en");
    bool bDrawn = false;
    int nInGame = 0;
    // Gives up after 240 frames, and otherwise ends once three frames have shown the game scene,
    // so the level's first frames are checked too.
    for (int nFrame = 0; nFrame < 60 * 4 && nInGame < 3; ++nFrame) {
      if (bTap && rRun.SceneName() == "Title") {
        rRun.Input().ScriptPress({270.0f, 480.0f});
        rRun.Input().ScriptRelease({270.0f, 480.0f});
      }
      rRun.Frame();
      const std::size_t nDrawn = rRun.Platform().GetRenderer().LastFrame().Size();
      // Tested before the flag is updated: empty frames are allowed until something is first
      // drawn, and from then on none is.
      if (bDrawn) {
        EXPECT_GT(nDrawn, 0u) << "frame " << nFrame << " in " << rRun.SceneName() << (bTap ? ", tapped" : "");
      }
      bDrawn = bDrawn || nDrawn > 0;
      if (rRun.SceneName() == "Game") ++nInGame;
    }
    EXPECT_TRUE(bDrawn);
    EXPECT_EQ(nInGame, 3) << (bTap ? "tapped" : "untapped");
  }
}

TEST_F(ShellTest, ATapAtTheTitleStartsPlayAtOnce) {
  CRun& rRun = Start("en");
  ASSERT_TRUE(rRun.UntilScene("Title", 1.0f));
  rRun.Frames(3);
  const int nTapFrame = rRun.Engine().time.FrameCount();
  rRun.Input().ScriptPress({270.0f, 480.0f});
  rRun.Input().ScriptRelease({270.0f, 480.0f});
  ASSERT_TRUE(rRun.UntilScene("Game", 0.5f));
  EXPECT_LE(rRun.Engine().time.FrameCount() - nTapFrame, 3);
  EXPECT_EQ(rRun.ScenesSeen, FULL_FLOW);
  // The title's own wait, cut short, loads nothing more.
  rRun.Seconds(2.5f);
  // The 2.5 seconds outlast the title's 2 second wait, so a second load would show here as an
  // extra scene.
  EXPECT_EQ(rRun.ScenesSeen, FULL_FLOW);
}

TEST_F(ShellTest, GermanFirstRunWaitsForAnAnswerAndLaterRunsGoStraightOn) {
  CRun& rRun = StartWithAdverts("de");
  rRun.Seconds(3.0f);
  EXPECT_EQ(rRun.SceneName(), "GDPR");
  ASSERT_NE(rRun.Find("AppName"), nullptr);
  ASSERT_TRUE(rRun.Tap("No"));
  ASSERT_TRUE(rRun.UntilScene("Title", 0.5f));
  // The run stops at the title, so the list ends one scene short of the full flow.
  EXPECT_EQ(rRun.ScenesSeen, std::vector<std::string>({"GDPR", "Splash", "Startup", "Title"}));
  EXPECT_EQ(rRun.Settings().GetString("GDPR"), "No");

  CRun& rNext = StartWithAdverts("de");
  // Read before any frame is stepped here, so the answer can only come from the store the first
  // run left.
  EXPECT_EQ(rNext.Settings().GetString("GDPR"), "No");  // it was saved
  ASSERT_TRUE(rNext.UntilScene("Title", 1.0f));
  EXPECT_EQ(rNext.ScenesSeen, std::vector<std::string>({"GDPR", "Splash", "Startup", "Title"}));
}

TEST_F(ShellTest, YesIsStoredAndGoesOn) {
  CRun& rRun = StartWithAdverts("fr");
  rRun.Frames(5);
  ASSERT_TRUE(rRun.Tap("Yes"));
  ASSERT_TRUE(rRun.UntilScene("Title", 0.5f));
  EXPECT_EQ(rRun.Settings().GetString("GDPR"), "Yes");
}

struct SConsentCase {
  const char* szLanguage;
  const char* szStored;  // null: nothing stored
  bool bAsked;
};

// GoogleTest finds this by argument lookup, so it must stay in the struct's namespace. Null is
// tested first because a std::string cannot be built from it.
void PrintTo(const SConsentCase& c, std::ostream* rOut) {
  *rOut << c.szLanguage << ", " << (c.szStored ? "stored \"" + std::string(c.szStored) + "\"" : "nothing stored")
        << ": " << (c.bAsked ? "asked" : "not asked");
}

// Test names must be unique and hold only letters, digits and underscores, so null and the empty
// answer get words of their own: "de" with "" becomes de_EmptyAnswer.
std::string ConsentName(const ::testing::TestParamInfo<SConsentCase>& sInfo) {
  const char* szStored = sInfo.param.szStored;
  return std::string(sInfo.param.szLanguage) + "_" +
         (!szStored   ? "NothingStored"
          : *szStored ? szStored
                      : "EmptyAnswer");
}

class ConsentScreenTest : public ShellTest, public ::testing::WithParamInterface<SConsentCase> {};

TEST_P(ConsentScreenTest, IsShownOnlyToConsentLanguagesWithoutAnAnswer) {
  const SConsentCase& sCase = GetParam();
  // Stored before the start so that the run finds it. An empty string is still written, which
  // makes it a different case from null.
  if (sCase.szStored != nullptr) Store([&](engine::Settings& rStore) { rStore.SetString("GDPR", sCase.szStored); });
  CRun& rRun = StartWithAdverts(sCase.szLanguage);
  rRun.Frames(10);
  EXPECT_EQ(rRun.SceneName() == "GDPR", sCase.bAsked) << rRun.SceneName();
  // Nothing is written by merely passing the screen.
  EXPECT_EQ(rRun.Settings().GetString("GDPR", "(none)"), sCase.szStored ? sCase.szStored : "(none)");
}

// Only the exact answers "Yes" and "No" count; "", "yes" and "Maybe" are asked again. In English
// even an empty answer is not asked about, as the language alone rules the question out.
INSTANTIATE_TEST_SUITE_P(Languages, ConsentScreenTest,
                         ::testing::Values(SConsentCase{"en", nullptr, false}, SConsentCase{"ja", nullptr, false},
                                           SConsentCase{"de", nullptr, true}, SConsentCase{"de", "No", false},
                                           SConsentCase{"de", "Yes", false}, SConsentCase{"de", "", true},
                                           SConsentCase{"de", "yes", true}, SConsentCase{"de", "Maybe", true},
                                           SConsentCase{"hr", nullptr, true}, SConsentCase{"sh", nullptr, true},
                                           SConsentCase{"bs", nullptr, true}, SConsentCase{"tr", nullptr, true},
                                           SConsentCase{"en", "", false}),
                         ConsentName);

// The list holds 25 codes; sh, hr, sr and bs count as one language, which gives 22.
TEST(ConsentLanguages, AreTheTwentyTwoLanguagesWithSerboCroatianUnderFourCodes) {
  const std::vector<std::string> rAsked = {"bg", "cs", "da", "nl", "et", "fi", "fr", "de", "el", "hu", "it", "lv", "lt",
                                           "pl", "pt", "ro", "sh", "hr", "sr", "bs", "sk", "sl", "es", "sv", "tr"};
  for (const std::string& szLanguage : rAsked) EXPECT_TRUE(App::IsConsentLanguage(szLanguage)) << szLanguage;
  // Codes must match exactly: upper case, a region suffix and the empty string are all refused.
  for (const char* szLanguage : {"en", "ga", "mt", "no", "ru", "uk", "ja", "", "DE", "de_DE"}) {
    EXPECT_FALSE(App::IsConsentLanguage(szLanguage)) << szLanguage;
  }
}

TEST_F(ShellTest, StartupSeedsTheRandomSourceFromTheLocalTimeTicks) {
  CRun& rRun = Start("en");
  ASSERT_TRUE(rRun.UntilScene("Startup", 1.0f));
  const engine::LocalDateTime sNow = rRun.Platform().GetDevice().LocalTime();
  const std::uint64_t nTicks = static_cast<std::uint64_t>(engine::Device::Ticks(sNow));
  // The seed is the low 32 bits of the ticks: 0x100000005 would give 5.
  EXPECT_EQ(CStartup::StartupSeed(), nTicks & 0xFFFFFFFFu);
  // The seed drew nothing before the managers started: compare with a source seeded alike.
  engine::Random sExpected(nTicks & 0xFFFFFFFFu);
  // A copy, so that drawing from it does not advance the run's own source.
  engine::Random sCopy = rRun.Engine().playRandom;
  EXPECT_EQ(sCopy.Next(), sExpected.Next());
}

TEST_F(ShellTest, TheSeedOptionReplacesTheClock) {
  CRun& rRun = Start("en", "Splash");
  // Changed after the start but before the start-up scene, which reads the seed. Copying the
  // current options keeps the others as they were.
  App::SRunOptions sOptions = App::CurrentRunOptions();
  sOptions.nSeed = 1234;
  App::SetCurrentRunOptions(sOptions);
  ASSERT_TRUE(rRun.UntilScene("Startup", 1.0f));
  engine::Random sExpected(1234);
  engine::Random sCopy = rRun.Engine().playRandom;
  EXPECT_EQ(sCopy.Next(), sExpected.Next());
}

}  // namespace
}  // namespace shell_test
