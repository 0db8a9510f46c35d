// The advertising stand-in, device facts and command-line options.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/options.h"
#include "engine/render/assets.h"
#include "engine/services/adverts.h"
#include "engine/services/device.h"
#include "engine/services/web.h"
#include "platform_fixture.h"

namespace {

using namespace engine;

// Drives the local advert service by hand-advanced time, and checks device facts, web address
// rules and command-line parsing through plain calls. An advert is created from the service, asked
// to load, and becomes ready only when a later Advance has used up the load delay, so each test
// sets the delay or failure mode before loading. The closing tests go through a whole platform,
// where running frames takes the place of calling Advance and where the options decide whether an
// advert service exists.
TEST(LocalAdverts, LoadsCompleteAfterTheDelayOrFail) {
  LocalAdverts adverts;
  adverts.SetLoadDelay(0.5f);
  auto first = adverts.CreateInterstitial("unit-i");
  auto second = adverts.CreateInterstitial("unit-i");
  AdRequest request = adverts.BuildRequest();
  // The same request object serves all three loads below, so this flag must turn up in each load
  // record.
  request.nonPersonalised = true;
  first->Load(request);
  adverts.Advance(0.4f);
  EXPECT_FALSE(first->IsLoaded());
  adverts.Advance(0.1f);
  // 0.4 s and then 0.1 s add up to the 0.5 s delay; reaching it exactly is enough.
  EXPECT_TRUE(first->IsLoaded());
  EXPECT_FALSE(second->IsLoaded());  // never asked to load

  adverts.SetFailLoads(true);
  second->Load(request);
  adverts.Advance(1.0f);
  EXPECT_FALSE(second->IsLoaded());
  EXPECT_EQ(adverts.Count("interstitial-failed"), 1);
  adverts.SetFailLoads(false);
  second->Load(request);  // asked again after a failure, it loads
  adverts.Advance(0.5f);
  EXPECT_TRUE(second->IsLoaded());

  // Every load is recorded with the request it was given.
  int loads = 0;
  for (const LocalAdverts::Record& r : adverts.Records()) {
    // The list also holds other operations, so only loads are counted.
    if (r.operation != "interstitial-load") continue;
    ++loads;
    EXPECT_EQ(r.unitId, "unit-i");
    EXPECT_TRUE(r.request.nonPersonalised);
  }
  // One load for the first advert and two for the second: a load that later fails is still
  // recorded as a load.
  EXPECT_EQ(loads, 3);
}

// The constructor argument is the screen width in pixels, which the adaptive banner takes as its
// own width. With a zero delay nothing completes inside the call that asked for it; the ready
// callback and both loads wait for the next Advance, even one of 0 seconds.
TEST(LocalAdverts, InterstitialIsShownOnceAndBannerStaysUntilDestroyed) {
  LocalAdverts adverts(720);
  adverts.SetLoadDelay(0.0f);
  bool ready = false;
  adverts.Initialise([&] { ready = true; });
  EXPECT_FALSE(ready);  // never inside the call
  const AdSize size = adverts.PortraitAnchoredAdaptiveBannerSize();
  EXPECT_EQ(size.width, 720);
  EXPECT_GE(size.height, 50);
  auto banner = adverts.CreateBanner("unit-b", size, AdPosition::Bottom);
  banner->Load(adverts.BuildRequest());
  auto interstitial = adverts.CreateInterstitial("unit-i");
  interstitial->Show();  // not loaded: nothing shows
  EXPECT_FALSE(adverts.InterstitialShowing());
  interstitial->Load(adverts.BuildRequest());
  adverts.Advance(0.0f);
  EXPECT_TRUE(ready);
  // No show call is made for the banner: once loaded it is on screen, unlike the interstitial,
  // which waits for Show.
  EXPECT_TRUE(adverts.OnScreen().bannerShown);
  EXPECT_EQ(adverts.OnScreen().bannerSize, size);

  interstitial->Show();
  EXPECT_TRUE(adverts.InterstitialShowing());
  // Showing consumes the loaded advert at once, before it is closed, so another showing needs
  // another Load.
  EXPECT_FALSE(interstitial->IsLoaded());  // used up
  adverts.CloseInterstitial();
  EXPECT_FALSE(adverts.InterstitialShowing());

  banner->Destroy();
  EXPECT_FALSE(adverts.OnScreen().bannerShown);
  banner->Load(adverts.BuildRequest());  // a destroyed view ignores further calls
  adverts.Advance(1.0f);
  EXPECT_FALSE(adverts.OnScreen().bannerShown);
}

TEST(LocalAdverts, HandlesOutlivingTheServiceDoNothing) {
  // Declared outside the block so that the handle is still alive after the service that made it is
  // destroyed. Its methods must then cope without the service.
  std::unique_ptr<AdInterstitial> orphan;
  {
    LocalAdverts adverts;
    orphan = adverts.CreateInterstitial("unit");
  }
  orphan->Load({});
  orphan->Show();
  EXPECT_FALSE(orphan->IsLoaded());
}

TEST(Device, LanguageCodesFromLocales) {
  // The code is the lower-cased part before the region, encoding or modifier: "pt-BR" gives "pt".
  // Locales that name no language, such as "C" and "POSIX", and text that is not two letters, such
  // as "1x", give an empty string.
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"pt-BR", "pt"}, {"EN", "en"}, {"fr", "fr"}, {"sr@latin", "sr"}, {"C", ""},
      {"POSIX", ""},         {"", ""},        {"1x", ""},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(Device::LanguageOfLocale(locale), code) << locale;
}

// A tick is 100 ns and the last field is nanoseconds. In the 2000 case 456789 ns becomes 4567
// ticks, the remainder being dropped, on top of 730179 whole days and 3723 seconds.
TEST(Device, TicksCountFromTheFirstDayOfYearOne) {
  EXPECT_EQ(Device::Ticks({1, 1, 1, 0, 0, 0, 0}), 0);
  EXPECT_EQ(Device::Ticks({1970, 1, 1, 0, 0, 0, 0}), 621355968000000000LL);
  EXPECT_EQ(Device::Ticks({2000, 3, 1, 1, 2, 3, 456789}), 630874693230004567LL);
}

TEST(Device, OnlyWebAddressesAreOpened) {
  // The scheme must be http or https in either letter case, the host must not be empty, and a
  // space or line break anywhere refuses the address.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/dev?id=1", true},
      {"HTTP://example.org", true},
      {"https://user@host:8080/x", true},
      {"https://", false},
      {"https:///path", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--flag", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(IsWebAddress(url), ok) << url;

  Device device;  // no backend: nothing is ever opened
  EXPECT_FALSE(device.OpenWebAddress("file:///etc/passwd"));
  // The refused address is still recorded, so this list holds what was asked for, not what was
  // opened.
  EXPECT_EQ(device.OpenedAddresses().size(), 1u);
}

TEST(Options, ParsedOrRefusedWithOneLine) {
  using engine::backend::ParseOptions;
  // Takes the arguments by value because it puts a program name in front, in the place of argv[0].
  auto parse = [](std::vector<const char*> args) {
    args.insert(args.begin(), "hexpop");
    return ParseOptions(static_cast<int>(args.size()), args.data());
  };
  // Values are given both as a separate argument and after an equals sign; both forms must parse
  // alike.
  const auto good = parse({"--headless", "--screen", "720x1280", "--max-seconds=2.5", "--settings", "s.json",
                           "--screenshot", "a.png", "--language", "de", "--adverts", "stand-in"});
  ASSERT_TRUE(good.Ok()) << good.error;
  EXPECT_TRUE(good.options.standInAdverts);
  EXPECT_FALSE(parse({"--headless"}).options.standInAdverts);
  EXPECT_TRUE(good.options.headless);
  EXPECT_EQ(good.options.screen, (PixelSize{720, 1280}));
  EXPECT_DOUBLE_EQ(good.options.maxSeconds, 2.5);
  EXPECT_EQ(good.options.settingsFile, "s.json");
  EXPECT_EQ(good.options.screenshot, "a.png");
  EXPECT_EQ(good.options.language, "de");

  // Each message is only a part of the expected error. "0x100" fails for its zero width and
  // "10x10x" for the text left over after a valid size.
  const std::pair<std::vector<const char*>, const char*> bad[] = {
      {{"--wat"}, "unknown option '--wat'"},
      {{"--screen", "720"}, "bad --screen"},
      {{"--screen", "0x100"}, "bad --screen"},
      {{"--screen", "10x10x"}, "bad --screen"},
      {{"--max-seconds", "-1"}, "bad --max-seconds"},
      {{"--max-seconds", "soon"}, "bad --max-seconds"},
      {{"--settings"}, "needs a value"},
      {{"--headless=yes"}, "takes no value"},
      {{"--adverts", "network"}, "bad --adverts"},
      {{"--adverts"}, "needs a value"},
  };
  for (const auto& [args, message] : bad) {
    const auto result = parse(args);
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(message), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos);
  }
}

}  // namespace

namespace platform_test {
namespace {

TEST_F(PlatformTest, DeviceFactsOfAHeadlessRun) {
  Device& device = platform->GetDevice();
  EXPECT_EQ(device.ScreenWidth(), 540);
  EXPECT_EQ(device.ScreenHeight(), 960);
  EXPECT_EQ(Device::ProductName(), "Hexpop");
  EXPECT_EQ(device.LocalTime(), (LocalDateTime{2025, 1, 1, 12, 0, 0, 0}));  // pinned headless
  Frames(3);
  // The count starts at zero for each platform, so exactly the three frames run here are seen.
  EXPECT_EQ(device.FrameCount(), 3);
  device.SetLanguageOverride("de_AT");
  EXPECT_EQ(device.Language(), "de");
  device.Quit();
  EXPECT_TRUE(platform->GetEngine().QuitRequested());
}

// With the time scale at 0 the game's clock stands still, yet the load must finish. At 60 frames a
// second 29 frames are about 0.483 s, short of the 0.5 s delay, and 31 are about 0.517 s, past it;
// the frame on the boundary is left untested.
TEST_F(PlatformTest, AdvertLoadsCountUnscaledTimeEvenWhilePaused) {
  LocalAdverts& adverts = *platform->GetAdverts();
  adverts.SetLoadDelay(0.5f);
  auto interstitial = adverts.CreateInterstitial("unit");
  interstitial->Load(adverts.BuildRequest());
  platform->GetEngine().time.SetScale(0.0f);
  Frames(29);
  EXPECT_FALSE(interstitial->IsLoaded());
  Frames(2);
  EXPECT_TRUE(interstitial->IsLoaded());
}

TEST(PlatformOptions, WithoutTheStandInARunHasNoAdvertisingService) {
  backend::Options options;
  options.headless = true;
  std::string error;
  auto platform = backend::Platform::Create(options, error);
  ASSERT_TRUE(platform) << error;
  EXPECT_EQ(platform->GetAdverts(), nullptr);
  EXPECT_EQ(platform->GetEngine().adverts, nullptr);
  // A frame has to run with the advert pointer null.
  platform->RunFrame();
}

TEST(PlatformOptions, LanguageOptionAndMissingFilesGiveOneLine) {
  backend::Options options;
  options.headless = true;
  options.language = "fr";
  std::string error;
  {
    auto platform = backend::Platform::Create(options, error);
    ASSERT_TRUE(platform) << error;
    EXPECT_EQ(platform->GetDevice().Language(), "fr");
  }
  options.fontFile = "/nonexistent/font.ttf";
  EXPECT_FALSE(backend::Platform::Create(options, error));
  EXPECT_NE(error.find("font not found: /nonexistent/font.ttf"), std::string::npos) << error;
  // Each bad path is cleared before the next is tried, so that every error has a single cause. The
  // last Create shows that earlier failures do not spoil a later start.
  options.fontFile.clear();
  options.assetDir = "/nonexistent/assets";
  EXPECT_FALSE(backend::Platform::Create(options, error));
  EXPECT_NE(error.find("asset folder not found"), std::string::npos) << error;
  options.assetDir.clear();
  EXPECT_TRUE(backend::Platform::Create(options, error)) << error;
}

}  // namespace
}  // namespace platform_test
