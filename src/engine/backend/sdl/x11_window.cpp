/*
 * Asks the X server itself whether a window manager is running and how large a window really is.
 * The X functions are looked up at run time, and both questions first pass one check that the
 * window is on X11 and that the functions were found. If that check fails, or the build has no X
 * headers, the answers are "there is a manager" and "size not known", which leaves callers with
 * what SDL says.
 */
#include "engine/backend/sdl/x11_window.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && __has_include(<X11/Xlib.h>)
#define HEXPOP_ASKS_X11 1
#include <SDL_syswm.h>
// Last: the X headers define words such as None and Status as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine::backend {

#ifdef HEXPOP_ASKS_X11
namespace {

// The few X calls needed, from the library SDL itself loaded: the game does not link it.
struct SX11 {
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                    unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  using GetWindowAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  using DefaultRoot = Window (*)(Display*);

  InternAtom internAtom = nullptr;
  GetWindowProperty getWindowProperty = nullptr;
  Free free = nullptr;
  GetWindowAttributes getWindowAttributes = nullptr;
  DefaultRoot defaultRoot = nullptr;

  // If the library does not load, the pointers stay null and Usable reports it. The library is not
  // unloaded, so the pointers stay good.
  SX11() {
    void* rLibrary = SDL_LoadObject("libX11.so.6");
    if (rLibrary == nullptr) return;
    internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(rLibrary, "XInternAtom"));
    getWindowProperty = reinterpret_cast<GetWindowProperty>(SDL_LoadFunction(rLibrary, "XGetWindowProperty"));
    free = reinterpret_cast<Free>(SDL_LoadFunction(rLibrary, "XFree"));
    getWindowAttributes = reinterpret_cast<GetWindowAttributes>(SDL_LoadFunction(rLibrary, "XGetWindowAttributes"));
    defaultRoot = reinterpret_cast<DefaultRoot>(SDL_LoadFunction(rLibrary, "XDefaultRootWindow"));
  }
  // One missing function counts the same as no library, so callers need no null checks of their
  // own.
  bool Usable() const { return internAtom && getWindowProperty && free && getWindowAttributes && defaultRoot; }
};

// The lookup runs on the first call only; a failed one is not tried again.
const SX11& X11() {
  static const SX11 sX11;
  return sX11;
}

bool OnX11(SDL_Window* window, Display*& display, Window& xWindow) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  // SDL reads this version to learn which layout of the struct the caller was built with, so it
  // must be set before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  if (!X11().Usable()) return false;
  display = info.info.x11.display;
  xWindow = info.info.x11.window;
  return display != nullptr;
}

}  // namespace

bool HasWindowManager(SDL_Window* window) {
  Display* display = nullptr;
  Window xWindow = 0;
  if (!OnX11(window, display, xWindow)) return true;
  // A window manager of today names its own window on the root (the atom itself SDL makes
  // whether one runs or not).
  const SX11& x = X11();
  const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  if (check == 0) return false;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // A property that does not exist still returns Success, but with type None and a count of 0,
  // hence the three tests below. A length of 1 is enough for one window id.
  const int result = x.getWindowProperty(display, x.defaultRoot(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                         &count, &after, &data);
  // Xlib allocates the data and the caller frees it; the id itself is not read, only that there is
  // one.
  if (data != nullptr) x.free(data);
  return result == Success && type == XA_WINDOW && count > 0;
}

bool ServerWindowSize(SDL_Window* window, PixelSize& size) {
  Display* display = nullptr;
  Window xWindow = 0;
  if (!OnX11(window, display, xWindow)) return false;
  XWindowAttributes attributes{};
  // Zero means the call failed; size is then left as the caller had it.
  if (X11().getWindowAttributes(display, xWindow, &attributes) == 0) return false;
  size = {attributes.width, attributes.height};
  return true;
}

#else

bool HasWindowManager(SDL_Window*) { return true; }

bool ServerWindowSize(SDL_Window*, PixelSize&) { return false; }

#endif

}  // namespace engine::backend
