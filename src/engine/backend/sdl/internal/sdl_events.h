// The window's events as input events: mouse and the first finger as one pointer, keys,
// game controllers, quit.
#pragma once

#include <SDL.h>

#include <map>

#include "engine/input/input.h"

namespace engine::backend {

class WindowRenderer;

/// Reads SDL's event queue. Positions become renderer pixels. Mouse events that SDL makes
/// up from touches are skipped, and while one device holds the pointer the other is ignored.
/// F11 switches the window between full screen and a window; the game never sees it.
/// Game controllers are opened as they are plugged in (SDL reports those present at start
/// the same way) and closed as they go; their buttons and sticks arrive as one pad.
/// Without a window (a headless run) only the controllers and quit are read.
class SdlEvents : public InputSource {
 public:
  /// Reads events for this window, or without one for the controllers alone.
  explicit SdlEvents(WindowRenderer* window);
  ~SdlEvents() override;
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;
  /// Appends the events that arrived since the last call.
  void Poll(std::vector<InputEvent>& out) override;

  /// The key of an SDL key code, or Key::Count for keys the game does not read.
  static Key MapKey(SDL_Keycode code);
  /// The pad button of an SDL controller button, or PadButton::Count for others.
  static PadButton MapPadButton(Uint8 button);

 private:
  enum class Owner { None, Mouse, Finger };
  WindowRenderer* window_;
  Owner owner_ = Owner::None;
  SDL_FingerID finger_ = 0;
  bool controllers_ = false;  // the game controller subsystem started
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace engine::backend
