// The window renderer: a real, resizable portrait window.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/painter.h"

namespace engine::backend {

/// A resizable window with an accelerated renderer (vsync), or SDL's software renderer
/// where no accelerated one can be made.
class WindowRenderer : public PaintingRenderer {
 public:
  /// Opens the window; null (with a reason) when there is no display or no renderer.
  static std::unique_ptr<WindowRenderer> Create(PixelSize screen, const std::filesystem::path& fontFile,
                                                std::string& error);
  ~WindowRenderer() override;

  /// The drawable size in pixels (more than the window size on dense displays).
  PixelSize ScreenSize() const override;
  /// Resizes the window; fullscreen when asked. The run's window size is then the game's
  /// choice, not the player's, and is not remembered (RememberedSize).
  void SetScreenSize(PixelSize size, bool fullscreen) override;
  /// Full screen at the desktop's resolution, or back to the window it was.
  void SetFullscreen(bool fullscreen);
  /// True while the window covers the screen.
  bool Fullscreen() const;
  /// The size the player gave the window (in window coordinates; the size before going full
  /// screen while full screen), or {0, 0} after the game resized it itself.
  PixelSize RememberedSize() const;
  /// Always false.
  bool IsHeadless() const override { return false; }

  /// The window.
  SDL_Window* Window() const { return window_; }
  /// Renderer pixels per window coordinate (above 1 on high-density displays).
  Vec2 PixelsPerWindowUnit() const;
  /// True when presenting waits for the display's refresh.
  bool VSync() const { return vsync_; }
  /// The renderer's name ("opengl", "software", ...).
  std::string RendererName() const;

 protected:
  void Submit(const DrawList& list) override;

 private:
  WindowRenderer() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  PixelSize windowed_{};  // the window's size when it last went full screen
  bool sizedByGame_ = false;
};

}  // namespace engine::backend
