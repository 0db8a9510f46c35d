/*
 * Renders frames into an SDL surface only on demand. Submit just marks the picture stale; Surface
 * paints the last frame if needed and returns the pixels, and a resize rebuilds surface, renderer
 * and painter together.
 */
#include "engine/backend/null/null_renderer.h"

#include "engine/core/log.h"

namespace engine::backend {

std::unique_ptr<NullRenderer> NullRenderer::Create(PixelSize screen, const std::filesystem::path& fontFile,
                                                   std::string& error) {
  std::unique_ptr<NullRenderer> r(new NullRenderer());
  r->fontFile_ = fontFile;
  if (!r->Make(screen, error)) return nullptr;
  if (!r->painter_->CheckFont(error)) return nullptr;
  return r;
}

NullRenderer::~NullRenderer() { Release(); }

void NullRenderer::Release() {
  // Users go before what they use: the painter destroys textures of the renderer, and the renderer
  // draws into the surface.
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

bool NullRenderer::Make(PixelSize size, std::string& error) {
  if (size.width <= 0 || size.height <= 0) {
    error = "bad screen size";
    return false;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  // Catches a failed surface as well as a failed renderer; Release then frees a surface left
  // without its renderer.
  if (!renderer_) {
    error = std::string("cannot make the offscreen picture: ") + SDL_GetError();
    Release();
    return false;
  }
  size_ = size;
  painter_ = Painter::Make(renderer_, fontFile_);
  return true;
}

void NullRenderer::SetScreenSize(PixelSize size, bool) {
  if (size == size_ || size.width <= 0 || size.height <= 0) return;
  Release();
  painted_ = false;
  std::string error;
  if (!Make(size, error)) Log(LogLevel::Error, error);
}

void NullRenderer::Submit(const DrawList&) { painted_ = false; }

SDL_Surface* NullRenderer::Surface() {
  if (!painted_ && painter_) {
    PaintFrame(LastFrame(), Painter::Mode::Changes);
    // SDL may queue draw calls, so they are flushed before the surface's pixels are read.
    SDL_RenderFlush(renderer_);
    painted_ = true;
  }
  return surface_;
}

SDL_Surface* NullRenderer::RepaintWhole() {
  // Brings the painter up to date first, since RepaintLast redraws the frame it painted last.
  Surface();
  if (painter_) {
    painter_->RepaintLast();
    SDL_RenderFlush(renderer_);
  }
  return surface_;
}

}  // namespace engine::backend
