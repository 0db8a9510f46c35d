// The window's events as input events: mouse and the first finger as one pointer, keys, quit.
#pragma once

#include <SDL.h>

#include "engine/input/input.h"

namespace engine::backend {

class WindowRenderer;

/// Reads SDL's event queue. Positions become renderer pixels. Mouse events that SDL makes
/// up from touches are skipped, and while one device holds the pointer the other is ignored.
/// F11 switches the window between full screen and a window; the game never sees it.
class SdlEvents : public InputSource {
 public:
  /// Reads events for this window.
  explicit SdlEvents(WindowRenderer& window) : window_(window) {}
  /// Appends the events that arrived since the last call.
  void Poll(std::vector<InputEvent>& out) override;

  /// The key of an SDL key code, or Key::Count for keys the game does not read.
  static Key MapKey(SDL_Keycode code);

 private:
  enum class Owner { None, Mouse, Finger };
  WindowRenderer& window_;
  Owner owner_ = Owner::None;
  SDL_FingerID finger_ = 0;
};

}  // namespace engine::backend
