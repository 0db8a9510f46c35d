// hexpop-lab: builds levels into a headless play grid and reports on them.
//
//   hexpop-lab [FILE]     commands from FILE, or from standard input without one
//
// One command per line, one JSON object per report on standard output. Exit status: 0 when
// every line worked, 1 when any line failed or the reports could not be written, 2 when the
// commands cannot be read (a command file must be a regular file) or the headless platform
// cannot start.
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/script/report.h"
#include "engine/backend/platform.h"
#include "engine/core/read_file.h"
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
    "  code               the level code of the loaded level (its shooters, stars, goal, help)\n"
    "  decode CODE        load the level of CODE in place of level index 0 (solve 1 plays it)\n"
    "  land C R K         a shot of colour K (0..8) lands in the empty cell column C, row R\n"
    "                     (columns 0..10 in even rows, 0..9 in odd ones)\n"
    "  wait T             run the simulated clock for T seconds (effects, gems, catches)\n"
    "  seed S             seed the random source with S\n"
    "  solve N [SEED] [SECONDS] [ordinary]\n"
    "                     play level N (1..100) with SEED (1) for at most SECONDS (60) of\n"
    "                     search; the report holds the line played as a game script\n"
    "                     (ordinary: a casual player's one-shot policy instead)\n"
    "  survey [FIRST LAST] [SEEDS] [SECONDS] [ORDINARY-SEEDS]\n"
    "                     both players over levels FIRST..LAST (1..100) and seeds 1..SEEDS\n"
    "                     (5; the ordinary player 1..ORDINARY-SEEDS, as many by default), one\n"
    "                     after another; one line per level, progress on standard error\n"
    "  survey-picture LINES PICTURE.svg\n"
    "                     the survey's picture from its level lines (of several runs) in LINES\n"
    "  prove CODE [SEED] [SECONDS]\n"
    "                     the line search (the level editor's Prove) on the level of CODE: won,\n"
    "                     shots, stars, the star points of its line, a suggested star total and\n"
    "                     the winning line; then the line played by the real game: confirmed\n"
    "                     or not, and the game's figures\n"
    "  aims [SHOTS] [SEED] SHOTS (20) seeded shots on every level through the real game: how\n"
    "                     often the predicted cell was the one the shot settled in\n"
    "  model [SEED] [SECONDS] [LAST | FIRST-LAST]\n"
    "                     the strong player's line of each level (1..100) in the real game and\n"
    "                     in the play model: how often their states agree after a shot\n"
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
    // Reports that cannot be written (a full disk) would make every later command's work lost.
    if (!std::cout) break;
  }
  if (!std::cout.flush()) {
    std::cerr << "hexpop-lab: cannot write the reports to standard output\n";
    return 1;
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
  // A command file is read whole first: a folder, a pipe or a device never starts a run.
  constexpr std::size_t kCommandLimit = 4 * 1024 * 1024;
  std::string szText;
  std::string szError;
  if (!engine::ReadWholeFile(szFile, kCommandLimit, szText, szError)) {
    std::cerr << "hexpop-lab: cannot open command file " << szFile << ": " << szError << "\n";
    return 2;
  }
  std::istringstream sInput(szText);
  return Run(sInput);
}
