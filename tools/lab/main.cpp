// hexpop-lab: builds levels into a headless play grid and reports on them.
//
//   hexpop-lab [FILE]     commands from FILE, or from standard input without one
//
// One command per line, one JSON object per report on standard output. Exit status: 0 when
// every line worked, 1 when any line failed, 2 when the commands cannot be read or the
// headless platform cannot start.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/script/report.h"
#include "engine/backend/platform.h"
#include "lab.h"

namespace {

const char* const kUsage =
    "usage: hexpop-lab [FILE]\n"
    "Reads lab commands from FILE (or standard input), one per line, and writes one JSON\n"
    "object per report. Commands:\n"
    "  level N            load level index N (0..99) of the level files\n"
    "  layout S TEXT      load TEXT (rest of the line) with the colours of section S (0..9)\n"
    "  generate N SEED    generate a layout into entry N with random seed SEED, then load it\n"
    "  grid               the grid's rows, bubble count, colour counts and lowest row y\n"
    "  stats              rows of the layout, bubbles per type, colours present\n"
    "  text               the layout string that was loaded\n"
    "  picture FILE       draw the loaded grid to a PNG file\n"
    "  land C R K         a shot of colour K (0..8) lands in the empty cell column C, row R\n"
    "                     (columns 0..10 in even rows, 0..9 in odd ones)\n"
    "  wait T             run the simulated clock for T seconds (effects, gems, catches)\n"
    "  seed S             seed the random source with S\n"
    "  solve N [SEED] [SECONDS] [ordinary]\n"
    "                     play level N (1..100) with SEED (1) for at most SECONDS (60) of\n"
    "                     search; the report holds the line played as a game script\n"
    "                     (ordinary: a casual player's one-shot policy instead)\n"
    "  survey [FIRST LAST] [SEEDS] [SECONDS]\n"
    "                     both players over levels FIRST..LAST (1..100) and seeds 1..SEEDS\n"
    "                     (5), one after another; one line per level, progress on standard\n"
    "                     error\n"
    "  aims [SHOTS] [SEED] SHOTS (20) seeded shots on every level through the real game: how\n"
    "                     often the predicted cell was the one the shot settled in\n"
    "Blank lines and lines starting with # are skipped.\n";

int Run(std::istream& rInput) {
  engine::backend::Options sOptions;
  // Headless, and without a settings file: the lab never touches a player's progress.
  sOptions.headless = true;
  std::string szError;
  std::unique_ptr<engine::backend::Platform> rPlatform = engine::backend::Platform::Create(sOptions, szError);
  if (!rPlatform) {
    std::cerr << "hexpop-lab: " << szError << "\n";
    return 2;
  }
  Game::CLab sLab(*rPlatform);
  std::string szLine;
  for (std::int32_t nLine = 1; std::getline(rInput, szLine); ++nLine) {
    const nlohmann::ordered_json sReport = sLab.RunLine(szLine, nLine);
    if (!sReport.is_null()) std::cout << App::ReportText(sReport) << std::endl;
  }
  return sLab.AnyFailed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string szFile;
  for (int n = 1; n < argc; ++n) {
    const std::string szArg = argv[n];
    if (szArg == "--help" || szArg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (szArg.size() > 1 && szArg[0] == '-') {
      std::cerr << "hexpop-lab: unknown option " << szArg << " (see --help)\n";
      return 2;
    }
    if (!szFile.empty()) {
      std::cerr << "hexpop-lab: more than one command file given (see --help)\n";
      return 2;
    }
    szFile = szArg;
  }
  if (szFile.empty() || szFile == "-") return Run(std::cin);
  // A folder opens like a file but reads as no lines at all.
  std::error_code ec;
  if (std::filesystem::is_directory(szFile, ec)) {
    std::cerr << "hexpop-lab: cannot open command file " << szFile << ": it is a folder\n";
    return 2;
  }
  std::ifstream sInput(szFile);
  if (!sInput) {
    std::cerr << "hexpop-lab: cannot open command file " << szFile << "\n";
    return 2;
  }
  return Run(sInput);
}
