/*
 * Turns the command line into Options and writes the help and version texts. ParseOptions walks
 * the arguments once, splits "--name=value" or takes the next argument as the value, and stops at
 * the first mistake with a one-line error. Options read before a mistake stay set in the result,
 * so callers must check Ok() before using them.
 */
#include "engine/backend/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/backend/platform.h"

namespace engine::backend {
namespace {

// Reads "WIDTHxHEIGHT" with either case of x, and writes `size` only when the whole text is good.
bool ParseSize(std::string_view text, PixelSize& size) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0;
  int h = 0;
  const auto a = std::from_chars(text.data(), text.data() + x, w);
  const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  // Both numbers must use up their side completely: "540x960px" fails because the second parse
  // stops at the p, and "540x" because nothing follows the x.
  if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != text.data() + text.size()) {
    return false;
  }
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  size = {w, h};
  return true;
}

bool ParseSeconds(const std::string& text, double& seconds) {
  std::size_t used = 0;
  // stod throws when there is no number or it is out of range; both count as bad input here.
  try {
    seconds = std::stod(text, &used);
  } catch (...) {
    return false;
  }
  // Comparing the used length refuses trailing text: "5s" uses 1 of 2 characters. isfinite refuses
  // "inf" and "nan", which stod accepts.
  return used == text.size() && std::isfinite(seconds) && seconds >= 0.0;
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  ParsedOptions result;
  Options& o = result.options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasValue = false;
    // Only arguments starting with "--" are split, and at the first '=', so "--settings=a=b" gives
    // the value "a=b".
    if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasValue = true;
    }
    // Gets the value from after the '=' or else from the next argument, advancing `i` so the loop
    // does not read it as an option. The next argument is taken whatever it looks like:
    // "--settings --help" names a file "--help".
    auto takeValue = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= argc) {
        result.error = "option " + arg + " needs a value (see --help)";
        return false;
      }
      value = argv[++i];
      return true;
    };
    // Refuses a value on a plain switch, so "--headless=no" is an error and does not turn headless
    // on.
    auto noValue = [&]() -> bool {
      if (!hasValue) return true;
      result.error = "option " + arg + " takes no value";
      return false;
    };

    if (arg == "--help" || arg == "-h") {
      if (!noValue()) return result;
      // Parsing goes on after --help, so a later bad option still gives an error.
      o.help = true;
    } else if (arg == "--version") {
      if (!noValue()) return result;
      o.version = true;
    } else if (arg == "--fullscreen") {
      if (!noValue()) return result;
      o.fullscreen = true;
    } else if (arg == "--headless") {
      if (!noValue()) return result;
      o.headless = true;
    } else if (arg == "--screen") {
      if (!takeValue()) return result;
      if (!ParseSize(value, o.screen)) {
        result.error = "bad --screen '" + value + "': expected WIDTHxHEIGHT, e.g. 540x960";
        return result;
      }
      // Remembered apart from the size, since naming the default 540x960 must also override a
      // window's remembered size.
      o.screenGiven = true;
    } else if (arg == "--max-seconds") {
      if (!takeValue()) return result;
      if (!ParseSeconds(value, o.maxSeconds)) {
        result.error = "bad --max-seconds '" + value + "': expected a number of seconds >= 0";
        return result;
      }
    } else if (arg == "--adverts") {
      if (!takeValue()) return result;
      // An exact match is required, so a mistyped service stops the run instead of leaving it
      // without adverts.
      if (value != "stand-in") {
        result.error = "bad --adverts '" + value + "': the only advertising service is 'stand-in'";
        return result;
      }
      o.standInAdverts = true;
    } else if (arg == "--renderer") {
      if (!takeValue()) return result;
      if (value == "software") {
        o.renderer = RendererMode::Software;
      } else if (value == "accelerated") {
        o.renderer = RendererMode::Accelerated;
      } else {
        result.error = "bad --renderer '" + value + "': expected software or accelerated";
        return result;
      }
    } else if (arg == "--settings" || arg == "--screenshot" || arg == "--language" || arg == "--assets" ||
               arg == "--font") {
      if (!takeValue()) return result;
      // An empty string in these fields means "use the default", so "--font=" is refused here
      // rather than quietly treated as if the option were absent.
      if (value.empty()) {
        result.error = "option " + arg + " needs a value (see --help)";
        return result;
      }
      // The names were matched above, so exactly one of these assignments runs.
      if (arg == "--settings") o.settingsFile = value;
      if (arg == "--screenshot") o.screenshot = value;
      if (arg == "--language") o.language = value;
      if (arg == "--assets") o.assetDir = value;
      if (arg == "--font") o.fontFile = value;
    } else {
      result.error = "unknown option '" + arg + "' (see --help)";
      return result;
    }
  }
  return result;
}

std::string OptionsHelp(const std::string& program) {
  // The help shows the real path of the default store; when that is empty, a general phrase takes
  // its place.
  const std::string store = DefaultSettingsFile().string();
  return "Usage: " + program +
         " [options]\n"
         "  --headless           no window and no sound; simulated 1/60 s frames, as fast as possible\n"
         "  --screen WxH         window size in pixels (default: the size it had when last closed,\n"
         "                       else 540x960)\n"
         "  --fullscreen         start full screen; F11 switches between full screen and a window\n"
         "  --settings FILE      settings store to read and write. Without it a window keeps\n"
         "                       progress in " +
         (store.empty() ? "the user's data folder" : store) +
         "\n"
         "                       and a headless run keeps it in memory only\n"
         "  --language CODE      device language, e.g. en or de (default: the locale's, from\n"
         "                       LC_ALL, LC_MESSAGES or LANG; C and POSIX mean en)\n"
         "  --assets DIR         art folder (default: $HEXPOP_ASSETS, else the installed game's data,\n"
         "                       else the build's assets/)\n"
         "  --font FILE          font file (default: $HEXPOP_FONT, else the build's font)\n"
         "  --max-seconds T      end the run after T seconds\n"
         "  --renderer R         draw the window with R: software or accelerated (default: accelerated\n"
         "                       only when the GL driver is a GPU's, not a software rasteriser)\n"
         "  --screenshot FILE    write the last frame to FILE (PNG) when the run ends\n"
         "  --adverts stand-in   show the local advertising stand-in (banner strip, interstitial cards)\n"
         "                       for tests and layout checks; without it a run shows no adverts\n"
         "  --version            show the version\n"
         "  --help               show this help\n";
}

std::string VersionLine(const std::string& program) { return program + " " + HEXPOP_VERSION; }

}  // namespace engine::backend
