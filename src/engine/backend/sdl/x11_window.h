// What the X server itself says of a window: SDL takes a full-screen request as done even
// where no window manager is there to carry it out.
#pragma once

#include <SDL.h>

#include "engine/services/device.h"

namespace engine::backend {

/// Whether a window manager looks after the window's display. True where the window is not on
/// X11 (other systems always have one) or the X library cannot be asked.
bool HasWindowManager(SDL_Window* window);

/// The window's size as the X server has it, in its pixels; false where the window is not on
/// X11 or the X library cannot be asked.
bool ServerWindowSize(SDL_Window* window, PixelSize& size);

}  // namespace engine::backend
