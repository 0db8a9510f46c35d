// Keys and game controllers through SDL's own event queue, on a real window of SDL's offscreen
// video driver: what the SDL path hands the input is what the game reads.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/platform.h"
#include "engine/input/input.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using namespace engine;

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder_ =
        std::filesystem::temp_directory_path() / ("hexpop-sdl-input-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    backend::Options options;
    options.settingsFile = (folder_ / "settings.json").string();
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver SDL loads for the window keeps what it allocates until the process ends.
    __lsan::ScopedDisabler driverAllocations;
#endif
    std::string error;
    platform_ = backend::Platform::Create(options, error);
    ASSERT_TRUE(platform_) << error;
  }
  void TearDown() override {
    platform_.reset();
    std::filesystem::remove_all(folder_);
  }
  Input& In() { return platform_->GetInput(); }
  void Frame() { platform_->RunFrame(); }
  static void PushKey(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    SDL_PushEvent(&e);
  }
  // Controller events as a pad SDL never opened would send them: the game reads them all.
  static void PushPadButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 4242;
    e.cbutton.button = button;
    SDL_PushEvent(&e);
  }
  static void PushPadAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 4242;
    e.caxis.axis = axis;
    e.caxis.value = value;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<backend::Platform> platform_;

 private:
  std::filesystem::path folder_;
};

TEST_F(SdlInputTest, KeysArriveAsTheGameReadsThem) {
  struct SCase {
    SDL_Keycode code;
    Key key;
  };
  for (const SCase& c :
       {SCase{SDLK_LEFT, Key::Left}, SCase{SDLK_RIGHT, Key::Right}, SCase{SDLK_UP, Key::Up},
        SCase{SDLK_DOWN, Key::Down}, SCase{SDLK_SPACE, Key::Space}, SCase{SDLK_RETURN, Key::Enter},
        SCase{SDLK_KP_ENTER, Key::Enter}, SCase{SDLK_TAB, Key::Tab}, SCase{SDLK_ESCAPE, Key::Back},
        SCase{SDLK_v, Key::Volume}, SCase{SDLK_DELETE, Key::Delete}, SCase{SDLK_BACKSPACE, Key::Delete},
        SCase{SDLK_PAGEUP, Key::PageUp}, SCase{SDLK_PAGEDOWN, Key::PageDown}, SCase{SDLK_LCTRL, Key::Ctrl},
        SCase{SDLK_RCTRL, Key::Ctrl}, SCase{SDLK_z, Key::Z}, SCase{SDLK_y, Key::Y}}) {
    SCOPED_TRACE(SDL_GetKeyName(c.code));
    PushKey(SDL_KEYDOWN, c.code);
    Frame();
    EXPECT_TRUE(In().KeyPressed(c.key));
    EXPECT_TRUE(In().KeyHeld(c.key));
    EXPECT_EQ(In().LastDevice(), InputDevice::Keys);
    PushKey(SDL_KEYUP, c.code);
    Frame();
    EXPECT_TRUE(In().KeyReleased(c.key));
    EXPECT_FALSE(In().KeyHeld(c.key));
    EXPECT_EQ(In().BackReleased(), c.key == Key::Back);
  }
}

TEST_F(SdlInputTest, ControllerButtonsAndTheLeftStickArriveAsOnePad) {
  struct SCase {
    Uint8 button;
    PadButton pad;
  };
  for (const SCase& c :
       {SCase{SDL_CONTROLLER_BUTTON_A, PadButton::A}, SCase{SDL_CONTROLLER_BUTTON_B, PadButton::B},
        SCase{SDL_CONTROLLER_BUTTON_X, PadButton::X}, SCase{SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
        SCase{SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
        SCase{SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
        SCase{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right}}) {
    SCOPED_TRACE(static_cast<int>(c.button));
    PushPadButton(SDL_CONTROLLERBUTTONDOWN, c.button);
    Frame();
    EXPECT_TRUE(In().PadPressed(c.pad));
    EXPECT_EQ(In().LastDevice(), InputDevice::Pad);
    PushPadButton(SDL_CONTROLLERBUTTONUP, c.button);
    Frame();
    EXPECT_TRUE(In().PadReleased(c.pad));
    EXPECT_EQ(In().BackReleased(), c.pad == PadButton::B);  // B is a back key
  }
  PushPadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  PushPadAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
  PushPadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // not read
  Frame();
  EXPECT_EQ(In().PadAxisValue(PadAxis::LeftX), -1.0f);
  EXPECT_EQ(In().PadAxisValue(PadAxis::LeftY), 1.0f);
  PushPadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  Frame();
  EXPECT_EQ(In().PadAxisValue(PadAxis::LeftX), 0.0f);
}

// A controller plugged in while the game runs is opened, read, and let go of when unplugged.
TEST_F(SdlInputTest, AControllerPluggedInIsReadUntilUnplugged) {
  // The offscreen window never has the focus, without which SDL holds a pad's input back.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  Frame();
  ASSERT_TRUE(In().PadConnected());
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
  ASSERT_NE(joystick, nullptr);  // the input opened it
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  Frame();
  Frame();
  EXPECT_EQ(In().PadAxisValue(PadAxis::LeftX), 1.0f);
  EXPECT_TRUE(In().PadHeld(PadButton::A));
  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
  Frame();
  EXPECT_FALSE(In().PadConnected());
  // Unplugged, it lets go of everything without a press or a release.
  EXPECT_EQ(In().PadAxisValue(PadAxis::LeftX), 0.0f);
  EXPECT_FALSE(In().PadHeld(PadButton::A));
  EXPECT_FALSE(In().PadReleased(PadButton::A));
}

}  // namespace
