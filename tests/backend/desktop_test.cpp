// The desktop's conventions: the locale's language, --version and --fullscreen, F11, the
// window's size kept between runs, and where the store lives.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/options.h"
#include "engine/backend/platform.h"
#include "engine/backend/sdl/window_renderer.h"
#include "engine/backend/sdl/x11_window.h"
#include "engine/services/device.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using namespace engine;

// Covers what a desktop run takes from its surroundings: environment variables, command-line
// arguments and the settings file. The early tests call the parsing and path functions directly,
// while the window tests build a whole platform, act on its SDL window and then read the stored
// JSON. Those tests close the platform by leaving a block, and the stored size is read only after
// that, so the braces are part of the sequence. Variables set with setenv stay set for later tests
// in the same process.
TEST(Device, LocaleLanguageTakesLcAllThenLcMessagesThenLang) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
  };
  // The first of the three that is neither null nor empty decides alone, and its language is the
  // part before the underscore. C and POSIX count as a decision for English, with or without an
  // encoding after them.
  const Case cases[] = {
      {"de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", "de"},
      {nullptr, "fr_FR.UTF-8", "it_IT.UTF-8", "fr"},
      {"", "", "it_IT.UTF-8", "it"},  // empty counts as unset
      {nullptr, nullptr, "pt_BR", "pt"},
      {"C", nullptr, "de_DE.UTF-8", "en"},  // C decides, it does not fall through
      {"POSIX", "de_DE", "de_DE", "en"},
      {nullptr, "C.UTF-8", "bg_BG.UTF-8", "en"},
      {nullptr, nullptr, "el_GR.UTF-8", "el"},
      {nullptr, nullptr, nullptr, ""},  // nothing set: the backend's locales decide
      {"", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    // A null pointer must not be streamed as a C string, so the failure message shows a dash in
    // its place.
    EXPECT_EQ(Device::LocaleLanguage(c.lcAll, c.lcMessages, c.lang), c.language)
        << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-") << " / "
        << (c.lang ? c.lang : "-");
  }
}

TEST(Device, TheLocaleDecidesTheLanguageUnlessOneIsNamed) {
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "de_AT.UTF-8", 1);
  ::setenv("LANG", "en_GB.UTF-8", 1);
  // LC_ALL is set but empty, which counts as unset, so LC_MESSAGES decides over LANG whatever the
  // shell running the test had exported.
  Device device;
  EXPECT_EQ(device.Language(), "de");
  device.SetLanguageOverride("fr");
  EXPECT_EQ(device.Language(), "fr");
  ::setenv("LC_ALL", "C", 1);
  // An empty override hands the choice back to the environment. The same device now answers "en",
  // so the LC_ALL set after its construction is taken into account.
  device.SetLanguageOverride("");
  EXPECT_EQ(device.Language(), "en");
}

// A browser's runtime sets LANG whatever the player reads: there the host's locales decide.
TEST(Device, AHostWhoseLocaleVariablesSayNothingGivesItsOwnLocales) {
  struct Page : engine::DeviceHost {
    bool variablesSpeak = false;
    engine::PixelSize ScreenSize() const override { return {540, 960}; }
    void SetScreenSize(engine::PixelSize, bool) override {}
    std::vector<std::string> PreferredLocales() const override { return {"pt-BR", "en-US"}; }
    bool OpenUrl(const std::string&) override { return false; }
    bool LocaleVariablesSpeak() const override { return variablesSpeak; }
  };
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "", 1);
  ::setenv("LANG", "de_DE.UTF-8", 1);
  Page page;
  Device device(&page);
  EXPECT_EQ(device.Language(), "pt");
  page.variablesSpeak = true;
  EXPECT_EQ(device.Language(), "de");
}

// Puts the program name in front, since argv[0] is not an option. The vector is taken by value so
// the insertion stays local.
backend::ParsedOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "hexpop");
  return backend::ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, VersionFullScreenAndAGivenScreenAreRead) {
  const auto plain = Parse({});
  ASSERT_TRUE(plain.Ok());
  EXPECT_FALSE(plain.options.version);
  EXPECT_FALSE(plain.options.fullscreen);
  EXPECT_FALSE(plain.options.screenGiven);

  // screenGiven tells a size named on the command line from the default one; the window tests
  // below rely on that difference.
  const auto all = Parse({"--version", "--fullscreen", "--screen", "600x800"});
  ASSERT_TRUE(all.Ok()) << all.error;
  EXPECT_TRUE(all.options.version);
  EXPECT_TRUE(all.options.fullscreen);
  EXPECT_TRUE(all.options.screenGiven);
  EXPECT_EQ(all.options.screen, (PixelSize{600, 800}));

  // Both are plain switches, so even a value that looks like agreement is an error and not a way
  // to turn them on.
  for (const char* bad : {"--version=2", "--fullscreen=yes"}) {
    const auto result = Parse({bad});
    EXPECT_FALSE(result.Ok()) << bad;
    EXPECT_NE(result.error.find("takes no value"), std::string::npos) << result.error;
  }
  EXPECT_EQ(backend::VersionLine("hexpop"), std::string("hexpop ") + HEXPOP_VERSION);
}

TEST(Options, HelpSaysWhereAWindowKeepsItsStore) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folders.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("hexpop-help-" + std::to_string(::getpid()));
  ::unsetenv("HEXPOP_SETTINGS");
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  const std::string help = backend::OptionsHelp("hexpop");
  EXPECT_NE(help.find((data / "Hexpop" / "hexpop" / "settings.json").string()), std::string::npos) << help;
  // The help text and the function must name the same file, both following XDG_DATA_HOME.
  EXPECT_EQ(backend::DefaultSettingsFile(), data / "Hexpop" / "hexpop" / "settings.json");
  // remove_all does not fail on a missing path, so this holds whether or not the folder was ever
  // created.
  std::filesystem::remove_all(data);
}

// Real windows on SDL's offscreen video driver: no display is needed.
class WindowRunTest : public ::testing::Test {
 protected:
  // SDL chooses its drivers when its subsystems start, so the variables have to be in place before
  // a test calls Open.
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Process id and test name together give each test a store of its own, so a size kept by one
    // cannot change the opening size in another.
    folder_ =
        std::filesystem::temp_directory_path() / ("hexpop-window-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended early may have left a folder of the same name, and an old settings file in
    // it would count as a kept size.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Each platform opened within one test gets the same settings file, which is how a second run
  // sees what the first one left. On failure the error is recorded and null is returned, so
  // callers assert on the result before using it.
  std::unique_ptr<backend::Platform> Open(backend::Options options = {}) {
    options.settingsFile = Store().string();
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver SDL loads for the window keeps what it allocates until the process ends.
    __lsan::ScopedDisabler driverAllocations;
#endif
    std::string error;
    auto platform = backend::Platform::Create(options, error);
    EXPECT_TRUE(platform) << error;
    return platform;
  }
  static backend::WindowRenderer& Window(backend::Platform& platform) {
    // The cast is to a reference, so a renderer of another kind throws std::bad_cast instead of
    // yielding a null to be used later.
    return dynamic_cast<backend::WindowRenderer&>(platform.GetRenderer());
  }
  // Queues a key down and a key up addressed to the platform's own window, then runs one frame to
  // handle them. One call is therefore one full switch.
  static void PressF11(backend::Platform& platform) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = SDLK_F11;
      e.key.windowID = SDL_GetWindowID(Window(platform).Window());
      SDL_PushEvent(&e);
    }
    platform.RunFrame();
  }
  // A missing file reads as an empty object. Looking up a size in that gives a JSON null, so the
  // comparison fails with a message instead of throwing; a malformed file does throw from parse.
  nlohmann::json Stored() const {
    std::ifstream in(Store());
    return in ? nlohmann::json::parse(in) : nlohmann::json::object();
  }
  std::filesystem::path Store() const { return folder_ / "settings.json"; }

 private:
  std::filesystem::path folder_;
};

TEST_F(WindowRunTest, F11SwitchesFullScreenAndFullScreenOptionStartsThere) {
  {
    auto platform = Open();
    ASSERT_TRUE(platform);
    EXPECT_FALSE(Window(*platform).Fullscreen());
    PressF11(*platform);
    EXPECT_TRUE(Window(*platform).Fullscreen());
    PressF11(*platform);
    EXPECT_FALSE(Window(*platform).Fullscreen());
  }
  backend::Options options;
  // Starting in full screen must leave F11 working the same way: the first press leads out to the
  // window.
  options.fullscreen = true;
  auto platform = Open(options);
  ASSERT_TRUE(platform);
  EXPECT_TRUE(Window(*platform).Fullscreen());
  PressF11(*platform);
  EXPECT_FALSE(Window(*platform).Fullscreen());
}

TEST_F(WindowRunTest, TheWindowOpensAtTheSizeThePlayerLeftIt) {
  {
    auto platform = Open();
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->GetDevice().ScreenSize(), (PixelSize{540, 960}));
    SDL_SetWindowSize(Window(*platform).Window(), 600, 800);  // as the player drags its edge
    // The new size reaches the platform through SDL's events, so a frame is run before the
    // platform closes.
    platform->RunFrame();
  }
  EXPECT_EQ(Stored()["Window Width"], 600);
  EXPECT_EQ(Stored()["Window Height"], 800);
  {
    auto platform = Open();
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->GetDevice().ScreenSize(), (PixelSize{600, 800}));
    // Closed while full screen: the window's own size is the one kept.
    PressF11(*platform);
    ASSERT_TRUE(Window(*platform).Fullscreen());
  }
  EXPECT_EQ(Stored()["Window Width"], 600);
  backend::Options named;  // a size named for the run wins over the kept one, and is kept
  named.screen = {450, 700};
  named.screenGiven = true;
  {
    auto platform = Open(named);
    ASSERT_TRUE(platform);
    // The store still holds 600x800 at this point, so 450x700 can only come from the named option.
    EXPECT_EQ(platform->GetDevice().ScreenSize(), (PixelSize{450, 700}));
  }
  EXPECT_EQ(Stored()["Window Width"], 450);
  EXPECT_EQ(Stored()["Window Height"], 700);
  {
    auto platform = Open();
    ASSERT_TRUE(platform);
    // The game sizing the window itself (the screenshot tool) is not the player's choice.
    platform->GetDevice().SetScreenSize(180, 120);
  }
  // The last run named no size and set 180x120 itself, yet the 450x700 of the run before is still
  // stored.
  EXPECT_EQ(Stored()["Window Width"], 450);
  EXPECT_EQ(Stored()["Window Height"], 700);
}

TEST_F(WindowRunTest, AKeptSizeThatNoWindowCanHaveIsIgnored) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before Open reads it.
  std::ofstream(Store()) << R"({"Window Width": 20000, "Window Height": 5})";
  auto platform = Open();
  ASSERT_TRUE(platform);
  // Neither number is clamped into range; the window falls back to the default width and height
  // together.
  EXPECT_EQ(platform->GetDevice().ScreenSize(), (PixelSize{540, 960}));
}

// On a bare X server (no window manager) SDL takes a full-screen request as done and draws at
// the display's size into a window nobody resized. F11 sizes the window over the display and
// back instead, and the size kept is one the window really had. Run by the ctest entry
// Window.FullScreenWithoutAWindowManager, under its own virtual X server.
TEST(BareX, F11CoversTheDisplayAndKeepsTheWindowsOwnSize) {
  if (std::getenv("HEXPOP_BARE_X") == nullptr) GTEST_SKIP() << "needs a bare X server";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("hexpop-bare-x-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  backend::Options options;
  options.settingsFile = (folder / "settings.json").string();
  {
    std::string error;
    auto platform = backend::Platform::Create(options, error);
    ASSERT_TRUE(platform) << error;
    auto& window = dynamic_cast<backend::WindowRenderer&>(platform->GetRenderer());
    ASSERT_FALSE(backend::HasWindowManager(window.Window()));
    const auto serverSize = [&] {
      PixelSize size;
      EXPECT_TRUE(backend::ServerWindowSize(window.Window(), size));
      return size;
    };
    const struct {
      bool fullscreen;
      PixelSize size;
    } steps[] = {{true, {1280, 1024}}, {false, {540, 960}}, {true, {1280, 1024}}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.fullscreen ? "full screen" : "window");
      window.SetFullscreen(step.fullscreen);
      for (int n = 0; n < 10; ++n) platform->RunFrame();
      EXPECT_EQ(window.Fullscreen(), step.fullscreen);
      // The picture is drawn at the size the window has on the server.
      EXPECT_EQ(serverSize(), step.size);
      EXPECT_EQ(platform->GetDevice().ScreenSize(), step.size);
    }
    // Closed while covering the screen: the window's own size is kept.
  }
  std::ifstream in(folder / "settings.json");
  const nlohmann::json stored = nlohmann::json::parse(in);
  EXPECT_EQ(stored["Window Width"], 540);
  EXPECT_EQ(stored["Window Height"], 960);
  std::filesystem::remove_all(folder);
}

}  // namespace
