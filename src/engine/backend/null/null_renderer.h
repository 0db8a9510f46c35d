// The headless renderer: no window; the frame is drawn into an offscreen picture.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/painter.h"

namespace engine::backend {

/// Draws with SDL's software renderer into a surface of the screen size, so headless
/// screenshots show the real picture, identically on every run. The pixels are painted
/// only when someone looks at them (Surface, SaveScreenshot): headless frames cost no more
/// than building their draw list. Like the window, it paints only what changed since the
/// picture was last looked at.
class NullRenderer : public PaintingRenderer {
 public:
  /// Null (with a reason) when the picture or the font cannot be made.
  static std::unique_ptr<NullRenderer> Create(PixelSize screen, const std::filesystem::path& fontFile,
                                              std::string& error);
  ~NullRenderer() override;

  /// The picture's size.
  PixelSize ScreenSize() const override { return size_; }
  /// Makes a new picture of that size.
  void SetScreenSize(PixelSize size, bool fullscreen) override;
  /// Always true.
  bool IsHeadless() const override { return true; }

  /// The offscreen picture of the last frame drawn.
  SDL_Surface* Surface();
  /// Paints the last frame again, whole (to compare with what painting the changes gave).
  SDL_Surface* RepaintWhole();

 protected:
  void Submit(const DrawList& list) override;

 private:
  NullRenderer() = default;
  bool Make(PixelSize size, std::string& error);
  void Release();

  std::filesystem::path fontFile_;
  PixelSize size_{};
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool painted_ = false;
};

}  // namespace engine::backend
