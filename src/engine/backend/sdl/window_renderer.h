// The window renderer: a real, resizable portrait window.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/options.h"
#include "engine/backend/painter.h"
#include "engine/backend/sdl/internal/gl_probe.h"

namespace engine::backend {

/// A resizable window. Where the GL driver is a GPU's it draws with SDL's accelerated
/// renderer (vsync) and presents whole frames; where GL would rasterise on the CPU it draws
/// with SDL's software renderer straight into the window's own pixels and hands the display
/// only the rectangles that changed. A frame equal to the last one presents nothing.
///
/// Left to choose (RendererMode::Auto), the window draws in software from the first frame
/// while a child process finds out which GL driver opens here; on a GPU it then changes
/// over to the accelerated renderer.
class WindowRenderer : public PaintingRenderer {
 public:
  /// Opens the window; null (with a reason) when there is no display or no renderer.
  static std::unique_ptr<WindowRenderer> Create(PixelSize screen, const std::filesystem::path& fontFile,
                                                RendererMode mode, std::string& error);
  ~WindowRenderer() override;

  /// The drawable size in pixels (more than the window size on dense displays).
  PixelSize ScreenSize() const override;
  /// Resizes the window; fullscreen when asked. The run's window size is then the game's
  /// choice, not the player's, and is not remembered (RememberedSize).
  void SetScreenSize(PixelSize size, bool fullscreen) override;
  /// Full screen at the desktop's resolution, or back to the window it was. With no window
  /// manager to carry out the request (a bare X server), the window is sized over the display.
  void SetFullscreen(bool fullscreen);
  /// True while the window covers the screen.
  bool Fullscreen() const;
  /// The size the player gave the window (in window coordinates; the size before going full
  /// screen while full screen), as the display server has it, or {0, 0} after the game
  /// resized it itself.
  PixelSize RememberedSize() const;
  /// Always false.
  bool IsHeadless() const override { return false; }
  /// While the renderer is still being chosen, the next frame is due soon.
  double SecondsToNextWork() const override;

  /// The window.
  SDL_Window* Window() const { return window_; }
  /// Renderer pixels per window coordinate (above 1 on high-density displays).
  Vec2 PixelsPerWindowUnit() const;
  /// True when presenting waits for the display's refresh.
  bool VSync() const { return vsync_; }
  /// The renderer's name ("opengl", "software", ...).
  std::string RendererName() const;
  /// True while drawing with the accelerated renderer.
  bool Accelerated() const { return accelerated_; }
  /// Frames handed to the display (unchanged frames are not).
  std::int64_t Presents() const { return presents_; }

 protected:
  void Submit(const DrawList& list) override;

 private:
  WindowRenderer() = default;
  bool MakeRenderer(bool accelerated, std::string& error);
  void DropRenderer();
  static int OnEvent(void* self, SDL_Event* event);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::filesystem::path fontFile_;
  GlProbe probe_;
  bool accelerated_ = false;
  bool vsync_ = false;
  bool exposed_ = false;  // the display lost the window's pixels
  std::int64_t presents_ = 0;
  PixelSize windowed_{};       // the window's size when it last went full screen
  SDL_Point windowedAt_{};     // and its place, where the game itself made it cover the screen
  bool coversScreen_ = false;  // sized over the display by the game: no window manager to ask
  bool sizedByGame_ = false;
};

}  // namespace engine::backend
