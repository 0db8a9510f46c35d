#include "engine/backend/sdl/window_renderer.h"

#include <cstdlib>
#include <string_view>

namespace engine::backend {
namespace {

// SDL falls back to drivers that show nothing when there is no display; a player would
// see no window at all, so that counts as no display unless asked for by name.
bool ShowsNothing(const char* driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  const std::string_view name = driver ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

}  // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::Create(PixelSize screen, const std::filesystem::path& fontFile,
                                                       std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window (no display? try --headless): ") + SDL_GetError();
    return nullptr;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display found (set DISPLAY, or run with --headless)";
    return nullptr;
  }
  std::unique_ptr<WindowRenderer> r(new WindowRenderer());
  r->window_ = SDL_CreateWindow("Hexpop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width,
                                screen.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!r->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(r->window_, 90, 120);
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (r->renderer_) {
    r->vsync_ = true;
  } else {
    // No accelerated driver (a remote or virtual display): draw in software.
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r->renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  r->painter_ = std::make_unique<Painter>(r->renderer_, fontFile);
  if (!r->painter_->CheckFont(error)) return nullptr;
  return r;
}

WindowRenderer::~WindowRenderer() {
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
  return {static_cast<float>(px.width) / static_cast<float>(ww), static_cast<float>(px.height) / static_cast<float>(wh)};
}

void WindowRenderer::SetScreenSize(PixelSize size, bool fullscreen) {
  if (size.width <= 0 || size.height <= 0) return;
  sizedByGame_ = true;
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
  SDL_SetWindowSize(window_, size.width, size.height);
}

bool WindowRenderer::Fullscreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void WindowRenderer::SetFullscreen(bool fullscreen) {
  if (fullscreen == Fullscreen()) return;
  if (fullscreen) SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  // The desktop's own resolution: no mode change, so switching is quick and safe.
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

PixelSize WindowRenderer::RememberedSize() const {
  if (sizedByGame_) return {};
  if (Fullscreen()) return windowed_;
  PixelSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

std::string WindowRenderer::RendererName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

void WindowRenderer::Submit(const DrawList& list) {
  painter_->Paint(list);
  SDL_RenderPresent(renderer_);
}

}  // namespace engine::backend
