// The platform builder: the engine with its renderer, input, device facts, adverts,
// physics and audio, and the main loop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/options.h"
#include "engine/engine.h"

namespace engine {
class Audio;
class Device;
class Input;
class LocalAdverts;
class Renderer;
class InputSource;
namespace physics {
class World;
}
}  // namespace engine

namespace engine::backend {

class AdvertOverlay;
class SdlDeviceHost;
class WindowRenderer;

/// The store a window run keeps when no --settings names one: $HEXPOP_SETTINGS, else
/// settings.json in SDL's per-user folder (under $XDG_DATA_HOME, or ~/.local/share).
std::filesystem::path DefaultSettingsFile();

/// One run of the engine on a backend: a window (real clock, vsync, capped at the target
/// frame rate) or headless (an offscreen picture, no sound, simulated 1/60 s frames run as
/// fast as possible, a pinned local time).
///
/// Creating it makes the engine current and sets the engine's renderer, input, device,
/// adverts, physics and audio; they are driven in frame order: input, physics, audio,
/// drawing, adverts.
class Platform {
 public:
  /// Builds everything from the options; null with a one-line reason when something the
  /// run needs is missing (display, font, asset folder) or the settings path cannot hold a
  /// store (a folder, a device, a FIFO).
  static std::unique_ptr<Platform> Create(const Options& options, std::string& error);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  /// The engine of this run.
  Engine& GetEngine() { return *engine_; }
  /// The renderer (window or offscreen).
  Renderer& GetRenderer() { return *renderer_; }
  /// The input subsystem.
  Input& GetInput() { return *input_; }
  /// The device facts.
  Device& GetDevice() { return *device_; }
  /// The advertising stand-in, or null when the run has none (no --adverts stand-in).
  LocalAdverts* GetAdverts() { return adverts_.get(); }
  /// The physics world.
  physics::World& GetPhysics() { return *physics_; }
  /// The audio subsystem (silent headless).
  Audio& GetAudio() { return *audio_; }
  /// True for a headless run.
  bool Headless() const { return options_.headless; }
  /// The options it was built from.
  const Options& GetOptions() const { return options_; }

  /// Runs frames until the engine is asked to quit or `maxSeconds` of (real in a window,
  /// simulated headless) time have passed; negative means no limit. Returns the frames run.
  std::int64_t Run(double maxSeconds = -1.0);
  /// Runs one frame (real time in a window, 1/60 s headless), then, in a window, waits as
  /// the frame rate or an idle screen asks: StepFrame followed by PaceFrame.
  void RunFrame();
  /// Runs one frame of the engine and returns at once: the browser calls it on each of its
  /// animation frames, which set the pace there.
  void StepFrame();
  /// While the renderer is still rasterising the pictures of the frame drawn last (a
  /// browser's, which spreads them over animation frames), goes on with them instead of a
  /// frame and says true: the game waits, as it would behind one long frame.
  bool CatchUpPictures();
  /// In a window, after StepFrame: holds the target frame rate, or sleeps until an event
  /// or the engine's next work when the frame drew nothing new. Headless it does nothing.
  void PaceFrame();

 private:
  Platform() = default;
  double WindowFrameSeconds();
  // Keeps the window's size, as the player left it, for the next run.
  void RememberWindowSize();

  Options options_;
  // The engine goes first at shutdown, so that its scenes' components can still reach
  // everything else while they are destroyed.
  std::unique_ptr<physics::World> physics_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<InputSource> events_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<SdlDeviceHost> host_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<LocalAdverts> adverts_;
  std::unique_ptr<AdvertOverlay> overlay_;
  std::unique_ptr<Engine> engine_;
  WindowRenderer* window_ = nullptr;  // renderer_, when it is a window
  std::uint64_t lastCounter_ = 0;
  std::uint64_t frameStart_ = 0;  // when the last StepFrame began
  bool sdlReady_ = false;
};

}  // namespace engine::backend
