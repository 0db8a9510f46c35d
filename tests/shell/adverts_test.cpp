// Advertising: the banner for the whole run, the two interstitials taking turns, the consent
// answer reaching every request, the level's introduction waiting for an interstitial, and a
// run without adverts.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/adverts/adverts.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/services/adverts.h"
#include "engine/services/device.h"
#include "game/play/grid_play.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// An advertising service whose interstitials load only when the test says so.
class CFakeAdverts : public engine::Adverts {
 public:
  // What the tests set and read for one advert. It lives in the fake service and not in the advert
  // object, so it can still be checked after the object has been destroyed.
  struct SView {
    bool bLoaded = false;
    int nLoads = 0;
    int nShows = 0;
    bool bDestroyed = false;
    bool bShowing = false;  // shown and not yet closed by the player
    std::vector<engine::AdRequest> rRequests;
  };

  // Keeps no state of its own: each call goes through to the owner's entry for its slot, so the
  // service must outlive it.
  class CInterstitial : public engine::AdInterstitial {
   public:
    CInterstitial(CFakeAdverts& rOwner, int nSlot) : m_rOwner(rOwner), m_nSlot(nSlot) {}
    void Load(const engine::AdRequest& sRequest) override {
      // Counts the request but leaves bLoaded alone, so a load never completes until a test sets
      // the flag.
      m_rOwner.Views[m_nSlot].nLoads++;
      m_rOwner.Views[m_nSlot].rRequests.push_back(sRequest);
    }
    bool IsLoaded() const override { return m_rOwner.Views[m_nSlot].bLoaded; }
    void Show() override {
      m_rOwner.Views[m_nSlot].nShows++;
      // Showing uses the advert up: it has to be loaded again before it can be shown a second
      // time.
      m_rOwner.Views[m_nSlot].bLoaded = false;
      // No method of the fake clears this, so a slot that has been shown goes on saying that it
      // shows.
      m_rOwner.Views[m_nSlot].bShowing = true;
      m_rOwner.Order.push_back(m_nSlot);
    }
    bool IsShowing() const override { return m_rOwner.Views[m_nSlot].bShowing; }
    void Destroy() override {
      // Only the first Destroy of a slot is written to Order, so a repeated call adds no second
      // entry. Slots start at 1, so the sign alone tells a show from a destruction.
      if (!m_rOwner.Views[m_nSlot].bDestroyed) m_rOwner.Order.push_back(-m_nSlot);
      m_rOwner.Views[m_nSlot].bDestroyed = true;
    }

   private:
    CFakeAdverts& m_rOwner;
    int m_nSlot;
  };

  // Works like the interstitial, but with nothing to show: a banner only counts its loads and
  // notes its destruction.
  class CBanner : public engine::AdBanner {
   public:
    CBanner(CFakeAdverts& rOwner, int nSlot) : m_rOwner(rOwner), m_nSlot(nSlot) {}
    void Load(const engine::AdRequest& sRequest) override {
      m_rOwner.Views[m_nSlot].nLoads++;
      m_rOwner.Views[m_nSlot].rRequests.push_back(sRequest);
    }
    void Destroy() override {
      if (!m_rOwner.Views[m_nSlot].bDestroyed) m_rOwner.Order.push_back(-m_nSlot);
      m_rOwner.Views[m_nSlot].bDestroyed = true;
    }

   private:
    CFakeAdverts& m_rOwner;
    int m_nSlot;
  };

  // The callback is dropped, so the loads the tests expect at the start have to come without
  // waiting for it.
  void Initialise(std::function<void()> onComplete) override {
    ++nInitialised;
    (void)onComplete;
  }
  engine::AdRequest BuildRequest() override { return {}; }
  // Remembers the width asked for, which a test compares with kFullWidth; the size returned is the
  // same whatever the width.
  engine::AdSize PortraitAnchoredAdaptiveBannerSize(int nWidth) override {
    BannerWidth = nWidth;
    return {540, 84};
  }
  std::unique_ptr<engine::AdBanner> CreateBanner(const std::string&, engine::AdSize,
                                                 engine::AdPosition ePosition) override {
    BannerPosition = ePosition;
    // The number is taken before the entry is added: with an empty map the first advert gets 1,
    // the next 2. A test that indexed Views before the adverts were made would add an entry itself
    // and shift the numbers.
    const int nSlot = static_cast<int>(Views.size()) + 1;
    // The bare index adds an empty entry. Without it the next advert created would get the same
    // slot number.
    Views[nSlot];
    return std::make_unique<CBanner>(*this, nSlot);
  }
  std::unique_ptr<engine::AdInterstitial> CreateInterstitial(const std::string&) override {
    const int nSlot = static_cast<int>(Views.size()) + 1;
    Views[nSlot];
    return std::make_unique<CInterstitial>(*this, nSlot);
  }

  // Slots in creation order: 1 banner, 2 interstitial1, 3 interstitial2.
  std::map<int, SView> Views;
  std::vector<int> Order;  // shows (+slot) and destructions (-slot)
  int nInitialised = 0;
  int BannerWidth = 0;
  engine::AdPosition BannerPosition = engine::AdPosition::Top;
};

// These follow the order in which CAdverts creates its adverts; if that order changes, they must
// change too.
constexpr int BANNER = 1;
constexpr int FIRST = 2;
constexpr int SECOND = 3;

class AdvertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sEngine.adverts = &Service;
    m_sEngine.device = &m_sDevice;
  }
  // Starts the adverts with a device language and a stored consent answer. A null answer leaves
  // the key unset, while an empty string is stored as it is; the consent cases below test both.
  // Both settings are made before the component exists, so that its first requests can already
  // carry them. The one frame run here is enough for those first loads, which the tests count as
  // soon as this returns.
  CAdverts& Make(const std::string& szLanguage = "en", const char* szAnswer = nullptr) {
    m_sDevice.SetLanguageOverride(szLanguage);
    if (szAnswer != nullptr) m_sEngine.settings->SetString("GDPR", szAnswer);
    CAdverts* rAdverts = m_sEngine.scenes.Active().CreateObject("Adverts")->AddComponent<CAdverts>();
    m_sEngine.RunFrame();
    return *rAdverts;
  }

  // The service and the device are declared before the engine, so they are destroyed after it. The
  // engine holds pointers to both, and adverts destroyed along with its scenes still write into
  // Views and Order.
  CFakeAdverts Service;
  engine::Device m_sDevice;
  engine::Engine m_sEngine;
};

TEST_F(AdvertsTest, StartsWithTheBannerAtTheBottomAndTheFirstInterstitialLoading) {
  CAdverts& rAdverts = Make();
  EXPECT_EQ(CAdverts::Instance(), &rAdverts);
  // Make creates the object in the active scene; being found in the persistent one means that it
  // moved there, so that a change of scene does not take it away.
  EXPECT_EQ(&rAdverts.Object().GetScene(), &m_sEngine.scenes.Persistent());
  EXPECT_EQ(Service.nInitialised, 1);
  EXPECT_EQ(Service.BannerWidth, engine::Adverts::kFullWidth);
  EXPECT_EQ(Service.BannerPosition, engine::AdPosition::Bottom);
  EXPECT_EQ(Service.Views[BANNER].nLoads, 1);
  EXPECT_EQ(Service.Views[FIRST].nLoads, 1);
  EXPECT_EQ(Service.Views[SECOND].nLoads, 0);
  EXPECT_EQ(rAdverts.toggle, CAdverts::TYPE::INTERSTITIAL1);
}

TEST_F(AdvertsTest, TheInterstitialsTakeTurnsWhenBothAreLoaded) {
  CAdverts& rAdverts = Make();
  Service.Views[FIRST].bLoaded = Service.Views[SECOND].bLoaded = true;
  rAdverts.ShowInterstitial();
  EXPECT_EQ(Service.Order, std::vector<int>({FIRST}));
  EXPECT_EQ(rAdverts.toggle, CAdverts::TYPE::INTERSTITIAL2);
  EXPECT_EQ(Service.Views[FIRST].nLoads, 2);   // shown, so asked to load again
  EXPECT_EQ(Service.Views[SECOND].nLoads, 0);  // still loaded: left alone

  // The first was used up by its own show and the second is still loaded, so this call shows slot
  // 3 and hands the turn back.
  rAdverts.ShowInterstitial();
  EXPECT_EQ(Service.Order, std::vector<int>({FIRST, SECOND}));
  EXPECT_EQ(rAdverts.toggle, CAdverts::TYPE::INTERSTITIAL1);
}

// The turn is the first one's, but only the second is loaded. The second shows, and the turn stays
// so that the first is still next. Afterwards neither is loaded, so both are asked: the first goes
// from its one load at the start to 2, the second from 0 to 1.
TEST_F(AdvertsTest, TheOtherOneStandsInAndTheTurnStays) {
  CAdverts& rAdverts = Make();
  Service.Views[SECOND].bLoaded = true;
  rAdverts.ShowInterstitial();
  EXPECT_EQ(Service.Order, std::vector<int>({SECOND}));
  EXPECT_EQ(rAdverts.toggle, CAdverts::TYPE::INTERSTITIAL1);
  EXPECT_EQ(Service.Views[FIRST].nLoads, 2);
  EXPECT_EQ(Service.Views[SECOND].nLoads, 1);
}

// A call that finds nothing to show still asks for loads, so that a later call may have something;
// it does not use up the turn.
TEST_F(AdvertsTest, NothingLoadedShowsNothingAndAsksBothToLoad) {
  CAdverts& rAdverts = Make();
  rAdverts.ShowInterstitial();
  EXPECT_TRUE(Service.Order.empty());
  EXPECT_EQ(rAdverts.toggle, CAdverts::TYPE::INTERSTITIAL1);
  EXPECT_EQ(Service.Views[FIRST].nLoads, 2);
  EXPECT_EQ(Service.Views[SECOND].nLoads, 1);
}

TEST_F(AdvertsTest, GoingAwayDestroysTheSecondTheFirstThenTheBanner) {
  Make();
  m_sEngine.scenes.Shutdown();
  // The reverse of the order of creation, with each slot once. No positive entry appears, because
  // nothing was shown.
  EXPECT_EQ(Service.Order, std::vector<int>({-SECOND, -FIRST, -BANNER}));
  EXPECT_EQ(CAdverts::Instance(), nullptr);
}

struct SConsentCase {
  const char* szLanguage;
  // Null means that no answer is stored, "" that an empty one is.
  const char* szAnswer;
  bool bNonPersonalised;
};

void PrintTo(const SConsentCase& c, std::ostream* rOut) {
  *rOut << c.szLanguage << ", " << (c.szAnswer ? "answer \"" + std::string(c.szAnswer) + "\"" : "no answer") << ": "
        << (c.bNonPersonalised ? "non-personalised" : "personalised");
}

std::string ConsentName(const ::testing::TestParamInfo<SConsentCase>& sInfo) {
  const char* szAnswer = sInfo.param.szAnswer;
  // GoogleTest wants test names that are unique and made of letters, digits and underscores, so
  // null and "" each get a word of their own. The null check must come before the answer is read.
  return std::string(sInfo.param.szLanguage) + "_" + (!szAnswer ? "NoAnswer" : *szAnswer ? szAnswer : "EmptyAnswer");
}

class NonPersonalisedTest : public AdvertsTest, public ::testing::WithParamInterface<SConsentCase> {};

TEST_P(NonPersonalisedTest, EveryRequestCarriesTheConsentAnswer) {
  const SConsentCase& sCase = GetParam();
  CAdverts& rAdverts = Make(sCase.szLanguage, sCase.szAnswer);
  rAdverts.ShowInterstitial();
  // The first call found nothing loaded and asked both interstitials; this one shows the first, so
  // the request made after a show is checked as well.
  Service.Views[FIRST].bLoaded = true;
  rAdverts.ShowInterstitial();
  int nRequests = 0;
  for (const auto& [nSlot, sView] : Service.Views) {
    for (const engine::AdRequest& sRequest : sView.rRequests) {
      EXPECT_EQ(sRequest.nonPersonalised, sCase.bNonPersonalised) << "slot " << nSlot;
      EXPECT_EQ(sRequest, rAdverts.request);  // one request, reused
      ++nRequests;
    }
  }
  // Guards against loops that pass because they found nothing: the banner and the first
  // interstitial load at the start, then both interstitials on the first call, which makes four.
  EXPECT_GE(nRequests, 4);
}

// In English only "No" turns personalised adverts off. In German and Spanish only "Yes" allows
// them: no answer, an empty one or an unknown word all count as a refusal.
INSTANTIATE_TEST_SUITE_P(Answers, NonPersonalisedTest,
                         ::testing::Values(SConsentCase{"en", nullptr, false}, SConsentCase{"en", "Yes", false},
                                           SConsentCase{"en", "No", true}, SConsentCase{"de", nullptr, true},
                                           SConsentCase{"de", "", true}, SConsentCase{"de", "Yes", false},
                                           SConsentCase{"de", "No", true}, SConsentCase{"es", "maybe", true}),
                         ConsentName);

// The build's stand-in, as the game runs it.
TEST_F(ShellTest, TheStandInShowsWhichKindOfRequestItGot) {
  // Stored before the run starts, so that the answer is there for the very first request.
  Store([](engine::Settings& rStore) { rStore.SetString("GDPR", "No"); });
  CRun& rRun = StartWithAdverts("de");
  ASSERT_TRUE(rRun.UntilScene("Title", 1.0f));
  rRun.Seconds(1.0f);
  const engine::LocalAdverts& rService = *rRun.Platform().GetAdverts();
  const engine::LocalAdverts::Screen sScreen = rService.OnScreen();
  EXPECT_TRUE(sScreen.bannerShown);
  EXPECT_NE(sScreen.bannerLabel.find("non-personalised"), std::string::npos) << sScreen.bannerLabel;
  int nLoads = 0;
  for (const engine::LocalAdverts::Record& sRecord : rService.Records()) {
    // A record of a finished load contains "-load" too, as part of "-loaded", so those are left
    // out and only the requests are counted.
    if (sRecord.operation.find("-load") == std::string::npos || sRecord.operation.find("loaded") != std::string::npos)
      continue;
    EXPECT_TRUE(sRecord.request.nonPersonalised) << sRecord.operation;
    ++nLoads;
  }
  EXPECT_EQ(nLoads, 2);  // the banner and the first interstitial
}

TEST_F(ShellTest, TheFirstLevelAfterTheTitleAsksForAnInterstitial) {
  CRun& rRun = StartWithAdverts("en");
  ASSERT_TRUE(rRun.UntilScene("Game", 4.0f));
  rRun.Frames(2);
  const engine::LocalAdverts& rService = *rRun.Platform().GetAdverts();
  // The title's two seconds are long enough for the first interstitial to load.
  EXPECT_EQ(rService.Count("interstitial-show"), 1);
  EXPECT_TRUE(rService.InterstitialShowing());
}

}  // namespace
}  // namespace shell_test

namespace shell_test {
namespace {

Game::CGrid* PlayGrid(CRun& rRun) {
  engine::SceneObject* rObject = rRun.Find("Grid");
  return rObject != nullptr ? rObject->GetComponent<Game::CGrid>() : nullptr;
}

// A missing object counts as not shown, so a check that a message is hidden holds whether it is
// inactive or not there at all.
bool Shown(CRun& rRun, const char* szName) {
  engine::SceneObject* rObject = rRun.Find(szName);
  return rObject != nullptr && rObject->ActiveInHierarchy();
}

// The level's introduction is for the player to see: none of it runs behind an interstitial.
TEST_F(ShellTest, TheIntroductionWaitsUntilTheInterstitialIsClosedByTheBackKey) {
  CRun& rRun = StartWithAdverts("en");
  ASSERT_TRUE(rRun.UntilScene("Game", 4.0f));
  rRun.Frames(2);
  engine::LocalAdverts& rService = *rRun.Platform().GetAdverts();
  ASSERT_TRUE(rService.InterstitialShowing());
  Game::CGrid* rGrid = PlayGrid(rRun);
  ASSERT_NE(rGrid, nullptr);
  ASSERT_NE(CAdverts::Instance(), nullptr);
  EXPECT_TRUE(CAdverts::Instance()->InterstitialShowing());

  // Long enough for the whole introduction; nothing of it has started.
  rRun.Seconds(8.0f);
  // Eight seconds behind the advert have changed nothing: the level still counts as loading, and
  // no shooters have been handed out.
  EXPECT_TRUE(rGrid->IsLoadingLevel());
  EXPECT_EQ(rGrid->ShooterTotal(), 0);  // the rows load with the level's shooters
  EXPECT_FALSE(Shown(rRun, "MessagePopTheTop"));
  EXPECT_FALSE(Shown(rRun, "MessageReadySetGo"));

  // The back key closes the advert and does nothing else: no pause dialog.
  rRun.Input().ScriptKeyTap(engine::Key::Back);
  rRun.Frames(2);
  EXPECT_FALSE(rService.InterstitialShowing());
  EXPECT_EQ(rService.Count("interstitial-closed"), 1);
  EXPECT_FALSE(Shown(rRun, "MessagePaused"));
  EXPECT_EQ(rRun.Engine().time.Scale(), 1.0f);

  // Now the introduction plays: the rows load, then the goal message shows.
  EXPECT_GT(rGrid->ShooterTotal(), 0);
  // Looks after each of up to 480 frames and stops at the first sight, so a message that shows
  // only briefly is not missed. Either goal message will do.
  bool bGoalSeen = false;
  for (int nFrame = 0; nFrame < 8 * 60 && !bGoalSeen; ++nFrame) {
    rRun.Frame();
    bGoalSeen = Shown(rRun, "MessagePopTheTop") || Shown(rRun, "MessagePopInTime");
  }
  EXPECT_TRUE(bGoalSeen);
  EXPECT_FALSE(rGrid->IsLoadingLevel());
}

// The consent screen's first frame is drawn only where it asks: skipped, it draws nothing
// (not even its backdrop) before the next scene's first picture.
TEST_F(ShellTest, ASkippedConsentScreenDrawsNothing) {
  struct SCase {
    const char* szLanguage;
    bool bAdverts;
    bool bAsks;
  };
  for (const SCase& sCase :
       {SCase{"en", false, false}, SCase{"de", false, false}, SCase{"en", true, false}, SCase{"de", true, true}}) {
    CRun& rRun = sCase.bAdverts ? StartWithAdverts(sCase.szLanguage) : Start(sCase.szLanguage);
    rRun.Frame();  // the first frame loaded the scene; this one draws it
    const std::size_t nDrawn = rRun.Platform().GetRenderer().LastFrame().Size();
    if (sCase.bAsks) {
      EXPECT_GT(nDrawn, 0u) << sCase.szLanguage;
      EXPECT_EQ(rRun.SceneName(), "GDPR");
    } else {
      EXPECT_EQ(nDrawn, 0u) << sCase.szLanguage << (sCase.bAdverts ? " with adverts" : "");
    }
  }
}

// With no interstitial in the way the back key is the game's again.
TEST_F(ShellTest, TheBackKeyPausesOnceNoInterstitialShows) {
  CRun& rRun = StartWithAdverts("en");
  ASSERT_TRUE(rRun.UntilScene("Game", 4.0f));
  rRun.Frames(2);
  ASSERT_TRUE(rRun.Platform().GetAdverts()->InterstitialShowing());
  // Closed through the service and not with the key, so that the tap below is the first one in
  // this run and can only be meant for the game.
  rRun.Platform().GetAdverts()->CloseInterstitial();
  rRun.Frames(2);
  rRun.Input().ScriptKeyTap(engine::Key::Back);
  rRun.Seconds(1.0f);
  EXPECT_TRUE(Shown(rRun, "MessagePaused"));
}

// A build without an advertising network: no banner, no interstitial, no room kept for a
// banner, and no consent question about a partner that does not exist.
TEST_F(ShellTest, WithoutAnAdvertisingServiceThereAreNoAdvertsAndNoConsentQuestion) {
  CRun& rRun = Start("de");  // a consent language, no answer stored
  ASSERT_TRUE(rRun.UntilScene("Title", 1.0f));
  // The GDPR scene is still passed through; that no question was answered there shows in the key
  // staying unset.
  EXPECT_EQ(rRun.ScenesSeen, std::vector<std::string>({"GDPR", "Splash", "Startup", "Title"}));
  EXPECT_FALSE(rRun.Settings().HasKey("GDPR"));
  EXPECT_EQ(rRun.Engine().adverts, nullptr);
  EXPECT_FALSE(CAdverts::Served());
  // The CAdverts object exists even without a service, so the game can ask it for the banner
  // height or a showing interstitial and gets 0 and false.
  ASSERT_NE(CAdverts::Instance(), nullptr);
  EXPECT_EQ(CAdverts::Instance()->BannerHeight(), 0);
  EXPECT_EQ(CAdverts::Instance()->banner, nullptr);

  ASSERT_TRUE(rRun.UntilScene("Game", 4.0f));
  rRun.Frames(2);
  EXPECT_FALSE(CAdverts::Instance()->InterstitialShowing());
  // The introduction starts at once.
  Game::CGrid* rGrid = PlayGrid(rRun);
  ASSERT_NE(rGrid, nullptr);
  // After the same two frames that leave the total at 0 behind an interstitial, the shooters are
  // already there.
  EXPECT_GT(rGrid->ShooterTotal(), 0);
}

}  // namespace
}  // namespace shell_test
