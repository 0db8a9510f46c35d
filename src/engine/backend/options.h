// Command-line options of the programs built on the platform.
#pragma once

#include <string>

#include "engine/services/device.h"

namespace engine::backend {

/// Which SDL renderer a window draws with.
enum class RendererMode {
  Auto,         ///< the accelerated one on a real GPU, else SDL's software renderer
  Software,     ///< SDL's software renderer, straight into the window
  Accelerated,  ///< SDL's accelerated renderer (GL), whatever the driver
};

/// What the platform is built from.
struct Options {
  bool headless = false;       ///< --headless: no window, no sound, simulated clock
  PixelSize screen{540, 960};  ///< --screen WxH
  bool screenGiven = false;    ///< --screen was named (else a window takes its remembered size)
  bool fullscreen = false;     ///< --fullscreen: a window starts full screen (F11 toggles it)
  std::string settingsFile;    ///< --settings FILE (empty: the default store)
  std::string language;        ///< --language CODE (empty: the device's)
  std::string assetDir;        ///< --assets DIR (empty: $HEXPOP_ASSETS or the build's)
  std::string fontFile;        ///< --font FILE (empty: $HEXPOP_FONT or the build's)
  double maxSeconds = -1.0;    ///< --max-seconds T (negative: no limit)
  std::string screenshot;      ///< --screenshot FILE, written when the run ends
  /// --adverts stand-in: the local advertising stand-in serves the run (tests, layout checks).
  /// Without it the run has no advertising service: this platform links no advertising network.
  bool standInAdverts = false;
  /// A headless run reads game controllers through SDL too (a test plugs in SDL's virtual one);
  /// otherwise it takes no input but its script's, whatever is plugged into the machine.
  bool headlessPads = false;
  /// Window frames of 1/60 s of game time whatever the real time, as headless: a browser's
  /// scripted run plays exactly as the native one, however fast its animation frames come.
  bool simulatedClock = false;
  RendererMode renderer = RendererMode::Auto;  ///< --renderer software|accelerated
  bool help = false;                           ///< --help
  bool version = false;                        ///< --version
};

/// The options, or the reason they could not be read.
struct ParsedOptions {
  Options options;
  std::string error;  ///< one line; empty when the options are good
  bool Ok() const { return error.empty(); }
};

/// Reads argv (options as "--name value" or "--name=value").
ParsedOptions ParseOptions(int argc, const char* const* argv);
/// The help text listing every option.
std::string OptionsHelp(const std::string& program);
/// The one line --version prints ("hexpop 0.1").
std::string VersionLine(const std::string& program);

}  // namespace engine::backend
