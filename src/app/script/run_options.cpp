/*
 * Splits the command line between the scripted-play options, which are read here, and everything
 * else, which goes to the platform's parser. ParseRunOptions walks argv once, stores its own
 * values, collects the remaining words and then merges the platform's result into the same
 * SRunOptions. The first error ends the parsing, and its text in szError is what makes Ok() false.
 * The result is only returned: CurrentRunOptions() shows defaults until SetCurrentRunOptions() has
 * been called.
 */
#include "app/script/run_options.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace App {
namespace {

// Built on the first call, so there is no start-up order to mind. The getter and the setter below
// share this one object.
SRunOptions& Current() {
  static SRunOptions sOptions;
  return sOptions;
}

// The whole text must be digits: from_chars takes no leading space or sign here, and a number over
// 64 bits sets ec. "12x" stops at the x, so ptr falls short of the end and the result is false,
// though nSeed already holds 12.
bool ParseSeed(std::string_view szText, std::uint64_t& nSeed) {
  if (szText.empty()) return false;
  const auto sResult = std::from_chars(szText.data(), szText.data() + szText.size(), nSeed);
  return sResult.ec == std::errc() && sResult.ptr == szText.data() + szText.size();
}

// A new option needs its name here and a branch in ParseRunOptions; without the name it would go
// to the platform's parser.
bool IsOurs(const std::string& szName) {
  return szName == "--seed" || szName == "--scene" || szName == "--script" || szName == "--report" ||
         szName == "--level" || szName == "--import-level" || szName == "--export-level";
}

}  // namespace

double SRunOptions::MaxSeconds() const {
  // A negative value means no length was given, so 0 counts as a real limit and is returned as it
  // is.
  if (engine.maxSeconds >= 0.0) return engine.maxSeconds;
  return engine.headless ? HEADLESS_MAX_SECONDS : -1.0;
}

SParsedRunOptions ParseRunOptions(int argc, const char* const* argv) {
  SParsedRunOptions sResult;
  SRunOptions& sOptions = sResult.sOptions;
  // Ours are taken out; the rest (and argv[0]) go to the platform's parser in their order.
  std::vector<const char*> rRest;
  rRest.push_back(argc > 0 ? argv[0] : "hexpop");
  for (int i = 1; i < argc; ++i) {
    std::string szArg = argv[i];
    std::string szValue;
    bool bHasValue = false;
    // Only the first '=' splits: "--report=a=b.json" gives the name --report and the value
    // a=b.json.
    if (const std::size_t nEq = szArg.find('='); szArg.rfind("--", 0) == 0 && nEq != std::string::npos) {
      szValue = szArg.substr(nEq + 1);
      szArg = szArg.substr(0, nEq);
      bHasValue = true;
    }
    // Takes no value, so it is handled before IsOurs; "--pictures=x" goes on to the platform's
    // parser.
    if (szArg == "--pictures" && !bHasValue) {
      sOptions.bPictures = true;
      continue;
    }
    if (!IsOurs(szArg)) {
      // Pushes the original word, not szArg, which has lost its "=value" by now.
      rRest.push_back(argv[i]);
      continue;
    }
    if (!bHasValue) {
      if (i + 1 >= argc) {
        sResult.szError = "option " + szArg + " needs a value (see --help)";
        return sResult;
      }
      // Advancing i keeps the loop from reading the value again as an option.
      szValue = argv[++i];
    }
    // Catches "--seed=" as well as an empty word. An empty string in the options can therefore
    // mean "not given".
    if (szValue.empty()) {
      sResult.szError = "option " + szArg + " needs a value (see --help)";
      return sResult;
    }
    if (szArg == "--seed") {
      std::uint64_t nSeed = 0;
      if (!ParseSeed(szValue, nSeed)) {
        sResult.szError = "bad --seed '" + szValue + "': expected a whole number from 0 to 18446744073709551615";
        return sResult;
      }
      // A repeated option overwrites the earlier one. Being optional, the field tells seed 0 from
      // no seed.
      sOptions.nSeed = nSeed;
    } else if (szArg == "--scene") {
      sOptions.szScene = szValue;
      sOptions.bSceneGiven = true;
    } else if (szArg == "--script") {
      sOptions.szScript = szValue;
    } else if (szArg == "--report") {
      sOptions.szReport = szValue;
    } else if (szArg == "--level") {
      sOptions.szLevelCode = szValue;
    } else if (szArg == "--import-level") {
      sOptions.szImportLevel = szValue;
    } else if (szArg == "--export-level") {
      sOptions.szExportLevel = szValue;
    }
  }
  // Runs after the loop, so a mistake in an option read here is reported before one in a platform
  // option, whatever their order.
  const engine::backend::ParsedOptions sEngine =
      engine::backend::ParseOptions(static_cast<int>(rRest.size()), rRest.data());
  if (!sEngine.Ok()) {
    sResult.szError = sEngine.error;
    return sResult;
  }
  sOptions.engine = sEngine.options;
  // Checked once everything is read, so the order of the two options does not matter.
  if (!sOptions.szImportLevel.empty() && !sOptions.szExportLevel.empty()) {
    sResult.szError = "--import-level and --export-level cannot be given together";
  }
  return sResult;
}

std::string RunOptionsHelp(const std::string& szProgram) {
  // The 600 seconds and the key names are typed out in this text, so a change to
  // HEADLESS_MAX_SECONDS or to kKeyNames in script.cpp must be repeated here.
  return engine::backend::OptionsHelp(szProgram) +
         "  --seed N             seed of the random source, in place of the one taken at start-up\n"
         "  --scene NAME         first scene: GDPR (the default), Splash, Startup, Title, Game, Map or\n"
         "                       Editor (the level editor);\n"
         "                       an unknown scene is an error (exit 2). Music, sound effects and adverts\n"
         "                       start in Startup, so a run that begins later has none of them\n"
         "  --level CODE         play the level of a level code (hexpop-lab code prints one) at once,\n"
         "                       in the Game scene unless --scene says otherwise; its best score and\n"
         "                       stars are kept apart from the map's progress. A bad code: exit 2\n"
         "  --import-level FILE  check the level file FILE and copy it into your levels (the folder\n"
         "                       my-levels beside the settings store), print its name and end;\n"
         "                       a file that is no sound level: one line, exit 2\n"
         "  --export-level NAME  print your level NAME (as the map and --import-level name it) as a\n"
         "                       level file to standard output and end; no such level: exit 2\n"
         "  --script FILE        play the commands of FILE, one a line (see below), then end the run\n"
         "  --report FILE        write report lines (JSON, one a line) to FILE (default: standard output)\n"
         "  --pictures           developer tool: the screen becomes 180x120 and F12 saves\n"
         "                       \"Screen<n> <width>x<height>.png\" in the working folder\n"
         "\n"
         "A headless run lasts 600 seconds of play unless --max-seconds says otherwise; a window has\n"
         "no limit. The exit status is 0; 1 when the platform cannot start, a script command fails, or\n"
         "the report or the screenshot cannot be written whole; 2 for a bad option (a bad level code\n"
         "among them), an unknown first\n"
         "scene, or a script or report file that cannot be used.\n"
         "\n"
         "Script commands (blank lines and lines starting with # are skipped):\n"
         "  wait T               let T seconds of game time pass\n"
         "  until COND [TIMEOUT] wait until COND holds; the run fails after TIMEOUT seconds (default 60).\n"
         "                       COND: ready | won | lost | scene NAME | dialog NAME\n"
         "                       (ready: a shot can be fired, with nothing over the play field)\n"
         "  shoot A T            press on the crossbow, pull to tension T (units) at angle A (degrees,\n"
         "                       positive to the right) from its pivot, and let go\n"
         "  press X Y, drag X Y, release\n"
         "                       the pointer at world points\n"
         "  tap NAME             press and release on the active object or button named NAME\n"
         "  key NAME             press and release a key: back, f12, enter, space, left, right, up,\n"
         "                       down, tab, delete, pageup, pagedown, v, z, y; ctrl+NAME holds Control\n"
         "  screenshot FILE      draw one more frame and write it to FILE (PNG)\n"
         "  report               write one report line\n";
}

const SRunOptions& CurrentRunOptions() { return Current(); }

// Assigns into the shared object, so references already taken from CurrentRunOptions() see the new
// values.
void SetCurrentRunOptions(const SRunOptions& sOptions) { Current() = sOptions; }

}  // namespace App
