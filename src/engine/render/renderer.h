// The renderer: the subsystem that draws each frame, whatever the backend.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/draw_list.h"
#include "engine/services/device.h"

namespace engine {

/// Draws the scenes once a frame (Subsystem::Draw): builds the draw list, then hands it to
/// the backend to submit. Backends: a real window (backend/sdl) and an offscreen picture for
/// headless runs (backend/null); both draw the same picture.
class Renderer : public Subsystem {
 public:
  /// The size used when no renderer exists (tests of components without a platform).
  static constexpr PixelSize kDefaultScreen{540, 960};

  ~Renderer() override = default;

  /// The drawable area in pixels.
  virtual PixelSize ScreenSize() const = 0;
  /// Resizes the window (or the offscreen picture); fullscreen only means something in a window.
  virtual void SetScreenSize(PixelSize size, bool fullscreen) = 0;
  /// True for the offscreen backend.
  virtual bool IsHeadless() const = 0;
  /// Writes the last drawn frame to a PNG file; false with a one-line reason when it cannot.
  virtual bool SaveScreenshot(const std::filesystem::path& file, std::string& error) = 0;
  /// The same for a caller that cannot stop over it (a key in play): a failure is logged.
  bool SaveScreenshot(const std::filesystem::path& file);

  /// Builds this frame's draw list and submits it.
  void Draw() override;
  /// 0 while an active animator or particle system moves; else the time to an animator's
  /// next picture.
  double SecondsToNextWork() const override;

  /// Layers drawn in screen pixels over everything (not owned).
  void AddOverlay(Overlay* overlay);
  /// Stops drawing an overlay.
  void RemoveOverlay(Overlay* overlay);

  /// The list drawn last (also what a screenshot shows).
  const DrawList& LastFrame() const { return list_; }
  /// Frames drawn so far.
  std::int64_t FramesDrawn() const { return framesDrawn_; }
  /// True when the last frame drew what the one before drew but for drawables that change
  /// on schedule: whatever changes next, SecondsToNextWork knows when, and the window may
  /// sleep until then.
  bool LastFrameSettled() const { return settled_; }

 protected:
  /// Draws the list and shows it.
  virtual void Submit(const DrawList& list) = 0;

 private:
  DrawListBuilder builder_;
  DrawList list_;
  std::vector<Overlay*> overlays_;
  std::int64_t framesDrawn_ = 0;
  // Last frame's commands but those of drawables that change on schedule.
  std::vector<DrawCommand> unscheduled_;
  Color lastClear_{};
  PixelSize lastScreen_{};
  bool settled_ = false;
  bool Settle(const DrawList& list);
};

/// The running engine's renderer, or null when the platform was built without one.
inline Renderer* GetRenderer() { return Engine::Exists() ? Engine::Current().renderer : nullptr; }

/// The screen size of the running renderer, else Renderer::kDefaultScreen.
PixelSize CurrentScreenSize();

}  // namespace engine
