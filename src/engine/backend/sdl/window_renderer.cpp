#include "engine/backend/sdl/window_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/backend/sdl/renderer_choice.h"
#include "engine/backend/sdl/x11_window.h"
#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

#include <cmath>
#endif

namespace engine::backend {
namespace {

#ifdef __EMSCRIPTEN__
// Pixels of pictures rasterised in one animation frame: a twentieth of a 1080 x 2220 screen.
constexpr std::size_t kBrowserRasterPixels = 120000;

// The page's canvas fills the window in CSS pixels; the game's window is made as many device
// pixels, so that the art is rasterised sharp at a phone's pixel ratio. (SDL sizes the canvas
// one to one with the window's points, whatever the ratio, for WebGL and software alike.)
void FitCanvas(SDL_Window* window) {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS) return;
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int now[2] = {0, 0};
  SDL_GetWindowSize(window, &now[0], &now[1]);
  if (now[0] != width || now[1] != height) SDL_SetWindowSize(window, width, height);
}
#endif

// SDL falls back to drivers that show nothing when there is no display; a player would
// see no window at all, so that counts as no display unless asked for by name.
bool ShowsNothing(const char* driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  const std::string_view name = driver ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// How often the frame loop looks for the probe's answer.
constexpr double kProbePollSeconds = 0.05;

}  // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::Create(PixelSize screen, const std::filesystem::path& fontFile,
                                                       RendererMode mode, std::string& error) {
  std::unique_ptr<WindowRenderer> r(new WindowRenderer());
  r->fontFile_ = fontFile;
#ifdef __EMSCRIPTEN__
  // A browser has no child processes to ask, and its WebGL always draws on the GPU or on a
  // rasteriser made for it: left to choose, the page draws with WebGL.
  const bool probing = false;
  const bool accelerated = mode != RendererMode::Software;
#else
  // The child must start before this process opens the display.
  const bool probing = mode == RendererMode::Auto && r->probe_.Start();
  const bool accelerated = mode == RendererMode::Accelerated;
#endif
  // The software renderer draws into the window's own pixels, not into a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window (no display? try --headless): ") + SDL_GetError();
    return nullptr;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display found (set DISPLAY, or run with --headless)";
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // The pixel ratio is applied by FitCanvas instead.
  constexpr Uint32 kHighDpi = 0;
#else
  constexpr Uint32 kHighDpi = SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  r->window_ = SDL_CreateWindow("Hexpop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width, screen.height,
                                SDL_WINDOW_RESIZABLE | kHighDpi);
  if (!r->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(r->window_, 90, 120);
#ifdef __EMSCRIPTEN__
  FitCanvas(r->window_);
#endif
  if (mode != RendererMode::Auto) {
    Log(LogLevel::Info, "renderer: " + ChooseRenderer(mode, {}).reason);
  } else if (accelerated) {
    Log(LogLevel::Info, "renderer: accelerated: the browser's WebGL");
  } else if (!probing) {
    Log(LogLevel::Info, "renderer: software: the GL driver cannot be asked for its name here");
  }
  if (!r->MakeRenderer(accelerated, error)) return nullptr;
  r->painter_ = Painter::Make(r->renderer_, fontFile);
#ifdef __EMSCRIPTEN__
  // One thread does everything in a page: a scene's pictures are rasterised over several
  // animation frames (each well under the 50 ms a browser counts as a long task at a phone's
  // speed) instead of in one frame that holds the page.
  r->painter_->SetRasterBudget(kBrowserRasterPixels);
#endif
  if (!r->painter_->CheckFont(error)) return nullptr;
  SDL_AddEventWatch(&WindowRenderer::OnEvent, r.get());
  return r;
}

bool WindowRenderer::MakeRenderer(bool accelerated, std::string& error) {
  vsync_ = false;
  accelerated_ = false;
  if (accelerated) {
#ifdef __EMSCRIPTEN__
    // SDL's OpenGL ES 2 renderer on WebGL 1. (Not WebGL 2: SDL hands its vertex buffer
    // uploads of nothing to glBufferSubData, which this Emscripten turns into a WebGL 2 call
    // that copies the whole array and fails.) No vsync flag: the browser presents on its
    // animation frames, and the swap interval would set the main loop's timing before there
    // is one.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
#else
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#endif
    if (renderer_) {
      vsync_ = true;
      accelerated_ = true;
    } else {
      Log(LogLevel::Warning, std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    }
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  return true;
}

void WindowRenderer::DropRenderer() {
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

WindowRenderer::~WindowRenderer() {
  SDL_DelEventWatch(&WindowRenderer::OnEvent, this);
  DropRenderer();
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int WindowRenderer::OnEvent(void* self, SDL_Event* event) {
  auto* r = static_cast<WindowRenderer*>(self);
  if (event->type == SDL_WINDOWEVENT && SDL_GetWindowFromID(event->window.windowID) == r->window_) {
    const auto what = event->window.event;
    if (what == SDL_WINDOWEVENT_EXPOSED || what == SDL_WINDOWEVENT_SIZE_CHANGED || what == SDL_WINDOWEVENT_RESTORED ||
        what == SDL_WINDOWEVENT_SHOWN) {
      r->exposed_ = true;
    }
  }
  return 0;
}

PixelSize WindowRenderer::ScreenSize() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

Vec2 WindowRenderer::PixelsPerWindowUnit() const {
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const PixelSize px = ScreenSize();
  if (ww <= 0 || wh <= 0) return {1.0f, 1.0f};
  return {static_cast<float>(px.width) / static_cast<float>(ww),
          static_cast<float>(px.height) / static_cast<float>(wh)};
}

void WindowRenderer::SetScreenSize(PixelSize size, bool fullscreen) {
  if (size.width <= 0 || size.height <= 0) return;
  sizedByGame_ = true;
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
  SDL_SetWindowSize(window_, size.width, size.height);
}

bool WindowRenderer::Fullscreen() const {
  return coversScreen_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void WindowRenderer::SetFullscreen(bool fullscreen) {
  if (fullscreen == Fullscreen()) return;
  if (fullscreen) {
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    SDL_GetWindowPosition(window_, &windowedAt_.x, &windowedAt_.y);
  }
  if (coversScreen_ || !HasWindowManager(window_)) {
    // SDL would take the request as done and draw at the display's size into a window that
    // nobody resized: with no window manager the window is simply sized over the display.
    SDL_Rect bounds{};
    if (fullscreen && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
      SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, bounds.w, bounds.h);
      coversScreen_ = true;
    } else if (!fullscreen) {
      SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
      SDL_SetWindowPosition(window_, windowedAt_.x, windowedAt_.y);
      coversScreen_ = false;
    }
    return;
  }
  // The desktop's own resolution: no mode change, so switching is quick and safe.
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

PixelSize WindowRenderer::RememberedSize() const {
  if (sizedByGame_) return {};
  if (Fullscreen()) return windowed_;
  PixelSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  // Only a size the window really has: SDL's own idea of it can be a full-screen size that
  // never came about.
  if (PixelSize onServer; ServerWindowSize(window_, onServer)) size = onServer;
  return size;
}

std::string WindowRenderer::RendererName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

double WindowRenderer::SecondsToNextWork() const {
  return std::min(Renderer::SecondsToNextWork(), probe_.Running() ? kProbePollSeconds : kNoWork);
}

void WindowRenderer::Submit(const DrawList& list) {
#ifdef __EMSCRIPTEN__
  // The page was resized or turned (SDL has set the window back to CSS pixels).
  FitCanvas(window_);
#endif
  if (std::string glRenderer; probe_.Running() && probe_.Poll(glRenderer)) {
    const RendererChoice choice = ChooseRenderer(RendererMode::Auto, glRenderer);
    Log(LogLevel::Info, "renderer: " + choice.reason);
    if (choice.accelerated) {
      DropRenderer();
      std::string error;
      if (!MakeRenderer(true, error)) {
        Log(LogLevel::Error, error);
        std::abort();  // neither renderer can be made again: nothing can be drawn
      }
      painter_ = Painter::Make(renderer_, fontFile_);
      exposed_ = true;
    }
  }
  // After an expose or a resize the display (or the window's surface) lost the pixels.
  const bool whole = exposed_;
  exposed_ = false;
  if (accelerated_) {
    // The back buffer holds nothing after a present: a changed frame is painted whole.
    const PaintResult& paint = PaintFrame(list, whole ? Painter::Mode::Whole : Painter::Mode::WholeWhenChanged);
    if (paint.Nothing()) return;
    SDL_RenderPresent(renderer_);
    ++presents_;
    return;
  }
  // The window's pixels stay as painted: only the changed rectangles go to the display.
  const PaintResult& paint = PaintFrame(list, whole ? Painter::Mode::Whole : Painter::Mode::Changes);
  SDL_RenderFlush(renderer_);
  if (paint.full) {
    SDL_UpdateWindowSurface(window_);
  } else if (!paint.rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, paint.rects.data(), static_cast<int>(paint.rects.size()));
  } else {
    return;
  }
  ++presents_;
}

}  // namespace engine::backend
