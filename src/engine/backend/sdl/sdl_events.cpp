/*
 * Drains SDL's event queue and appends what the game can use to a list of InputEvents, in the
 * order SDL delivered it. Keys and controller buttons pass through lookup functions whose Count
 * result means "not used", and such events are dropped. Mouse and touch are merged into one
 * pointer: whichever presses first owns it until its own release, and that owner is kept from one
 * poll to the next. Controllers are opened and closed as SDL reports them, and the destructor
 * closes those still open.
 */
#include "engine/backend/sdl/internal/sdl_events.h"

#include "engine/backend/sdl/window_renderer.h"

namespace engine::backend {

// The window is borrowed and may be null: Poll then scales the mouse by 1 and F11 does nothing.
SdlEvents::SdlEvents(WindowRenderer* window) : window_(window) {
  // Without controllers the game is still played with the keys and the pointer.
  controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// The controllers are closed while their subsystem is still up, because quitting it can free what
// the handles point to. SDL counts the inits of a subsystem, so a failed init must not be matched
// by a quit.
SdlEvents::~SdlEvents() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  open_.clear();
  if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

PadButton SdlEvents::MapPadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return PadButton::Count;
  }
}

// Works on keycodes, which follow the keyboard layout, so Z and Y are the keys that carry those
// letters for the player.
Key SdlEvents::MapKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_F12: return Key::F12;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_TAB: return Key::Tab;
    case SDLK_v: return Key::Volume;
    case SDLK_DELETE:
    case SDLK_BACKSPACE: return Key::Delete;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Ctrl;
    case SDLK_z: return Key::Z;
    case SDLK_y: return Key::Y;
    default: return Key::Count;
  }
}

void SdlEvents::Poll(std::vector<InputEvent>& out) {
  // Both sizes are read once per poll. With a window 400 units wide drawn 800 pixels wide the
  // scale is 2, and a mouse at x 150 is reported at 300.
  const Vec2 scale = window_ ? window_->PixelsPerWindowUnit() : Vec2{1.0f, 1.0f};
  const PixelSize screen = window_ ? window_->ScreenSize() : PixelSize{};
  auto mouseAt = [&](int x, int y) { return Vec2{static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y}; };
  // SDL gives a finger's place as a fraction of the window, so it is multiplied by the drawable
  // size and needs no scale: 0.25 on a width of 1080 is 270.
  auto fingerAt = [&](float x, float y) {
    return Vec2{x * static_cast<float>(screen.width), y * static_cast<float>(screen.height)};
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: out.push_back({InputEvent::Type::Quit}); break;
      case SDL_WINDOWEVENT:
        // A browser sends this when its tab is hidden; a desktop when the window is minimised.
        if (e.window.event == SDL_WINDOWEVENT_HIDDEN || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          out.push_back({InputEvent::Type::Hidden});
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // F11 is used up here, press and release alike. Skipping repeats keeps a held key from
        // switching full screen back and forth.
        if (e.key.keysym.sym == SDLK_F11) {
          if (window_ && e.type == SDL_KEYDOWN && e.key.repeat == 0) window_->SetFullscreen(!window_->Fullscreen());
          break;
        }
        const Key key = MapKey(e.key.keysym.sym);
        if (key == Key::Count) break;
        InputEvent ev{e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp};
        ev.key = key;
        ev.repeat = e.key.repeat != 0;
        out.push_back(ev);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches, marked with this id; letting them through
        // would report each touch twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || owner_ != Owner::None) break;
        owner_ = Owner::Mouse;
        out.push_back({InputEvent::Type::PointerDown, mouseAt(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        // The release counts only if the mouse's press was accepted, so a press ignored during a
        // touch does not end that touch.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || owner_ != Owner::Mouse) break;
        owner_ = Owner::None;
        out.push_back({InputEvent::Type::PointerUp, mouseAt(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        // Unlike a finger's, the mouse's moves are passed on with no button held, which allows
        // hovering.
        if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) break;
        out.push_back({InputEvent::Type::PointerMove, mouseAt(e.motion.x, e.motion.y)});
        break;
      case SDL_FINGERDOWN:
        if (owner_ != Owner::None) break;
        owner_ = Owner::Finger;
        // The id tells this finger from later ones, whose moves and lifts are ignored.
        finger_ = e.tfinger.fingerId;
        out.push_back({InputEvent::Type::PointerDown, fingerAt(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERMOTION:
        if (owner_ != Owner::Finger || e.tfinger.fingerId != finger_) break;
        out.push_back({InputEvent::Type::PointerMove, fingerAt(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERUP:
        // When the owner lifts, another finger still on the screen does not take over; the pointer
        // waits for a new press.
        if (owner_ != Owner::Finger || e.tfinger.fingerId != finger_) break;
        owner_ = Owner::None;
        out.push_back({InputEvent::Type::PointerUp, fingerAt(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_CONTROLLERDEVICEADDED: {
        // which is the device index here; later events name the instance id.
        SDL_GameController* controller = controllers_ ? SDL_GameControllerOpen(e.cdevice.which) : nullptr;
        if (!controller) break;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (open_.count(id) != 0) {  // already open: SDL reported it twice
          // SDL counts the opens of a controller, so this gives back only the second one and the
          // handle in the map stays good.
          SDL_GameControllerClose(controller);
          break;
        }
        open_[id] = controller;
        out.push_back({InputEvent::Type::PadAdded});
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = open_.find(e.cdevice.which);
        // A controller that was never opened has no entry, so PadRemoved is sent only for one that
        // had its PadAdded.
        if (it == open_.end()) break;
        SDL_GameControllerClose(it->second);
        open_.erase(it);
        out.push_back({InputEvent::Type::PadRemoved});
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const PadButton button = MapPadButton(e.cbutton.button);
        if (button == PadButton::Count) break;
        InputEvent ev{e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadDown : InputEvent::Type::PadUp};
        ev.button = button;
        out.push_back(ev);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        PadAxis axis = PadAxis::Count;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) axis = PadAxis::LeftX;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) axis = PadAxis::LeftY;
        // The right stick and the triggers end here.
        if (axis == PadAxis::Count) break;
        InputEvent ev{InputEvent::Type::PadMove};
        ev.axis = axis;
        // SDL's range is -32768..32767: both ends reach 1.
        ev.value = e.caxis.value < 0 ? static_cast<float>(e.caxis.value) / 32768.0f
                                     : static_cast<float>(e.caxis.value) / 32767.0f;
        // No dead zone is applied: -16384 goes out as -0.5, and the small drift of a resting stick
        // goes out too.
        out.push_back(ev);
        break;
      }
      default: break;
    }
  }
}

}  // namespace engine::backend
