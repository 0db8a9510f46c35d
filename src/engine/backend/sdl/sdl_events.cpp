#include "engine/backend/sdl/internal/sdl_events.h"

#include "engine/backend/sdl/window_renderer.h"

namespace engine::backend {

Key SdlEvents::MapKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_F12:
      return Key::F12;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return Key::Count;
  }
}

void SdlEvents::Poll(std::vector<InputEvent>& out) {
  const Vec2 scale = window_.PixelsPerWindowUnit();
  const PixelSize screen = window_.ScreenSize();
  auto mouseAt = [&](int x, int y) { return Vec2{static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y}; };
  auto fingerAt = [&](float x, float y) {
    return Vec2{x * static_cast<float>(screen.width), y * static_cast<float>(screen.height)};
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.push_back({InputEvent::Type::Quit});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.keysym.sym == SDLK_F11) {
          if (e.type == SDL_KEYDOWN && e.key.repeat == 0) window_.SetFullscreen(!window_.Fullscreen());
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
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || owner_ != Owner::None) break;
        owner_ = Owner::Mouse;
        out.push_back({InputEvent::Type::PointerDown, mouseAt(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || owner_ != Owner::Mouse) break;
        owner_ = Owner::None;
        out.push_back({InputEvent::Type::PointerUp, mouseAt(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) break;
        out.push_back({InputEvent::Type::PointerMove, mouseAt(e.motion.x, e.motion.y)});
        break;
      case SDL_FINGERDOWN:
        if (owner_ != Owner::None) break;
        owner_ = Owner::Finger;
        finger_ = e.tfinger.fingerId;
        out.push_back({InputEvent::Type::PointerDown, fingerAt(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERMOTION:
        if (owner_ != Owner::Finger || e.tfinger.fingerId != finger_) break;
        out.push_back({InputEvent::Type::PointerMove, fingerAt(e.tfinger.x, e.tfinger.y)});
        break;
      case SDL_FINGERUP:
        if (owner_ != Owner::Finger || e.tfinger.fingerId != finger_) break;
        owner_ = Owner::None;
        out.push_back({InputEvent::Type::PointerUp, fingerAt(e.tfinger.x, e.tfinger.y)});
        break;
      default:
        break;
    }
  }
}

}  // namespace engine::backend
