// The level lab's command reader, on the lab's own headless platform: every line gets a
// report that is JSON (an error names its line, a command its name), and nothing aborts.
//
// Input: lab commands, one a line (the first 12 lines are run). So that a run stays short
// and writes only into a folder of its own, waits of more than a second are left out, so are
// the players (solve, survey, aims and model play whole games, for up to a minute or over every
// level; their own tests cover them), and a picture's name is taken inside that folder (a name with a folder in it is
// left out).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script/report.h"
#include "engine/backend/platform.h"
#include "fuzz_check.h"
#include "lab.h"

namespace {

// The folder pictures go to: one of this run's own.
const std::string& PictureFolder() {
  static const std::string szFolder = [] {
    std::string szName = (std::filesystem::temp_directory_path() / "hexpop-fuzz-lab-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(szName.data()) != nullptr, "cannot make a folder for pictures");
    return szName;
  }();
  return szFolder;
}

Game::CLab& Lab() {
  // Made once and never destroyed: the platform's services must outlive every input, and
  // at exit the order of static destructors is not theirs to choose.
  static Game::CLab* rLab = [] {
    engine::backend::Options sOptions;
    sOptions.headless = true;
    std::string szError;
    std::unique_ptr<engine::backend::Platform> rPlatform = engine::backend::Platform::Create(sOptions, szError);
    FUZZ_CHECK(rPlatform != nullptr, "the headless platform does not start: %s", szError.c_str());
    return new Game::CLab(*rPlatform.release());
  }();
  return *rLab;
}

// The line as run: long waits and the searches are left out, and pictures are put in the picture folder (a
// name with a folder in it is left out).
bool Prepare(std::string& szLine) {
  std::string szArgs;
  std::string szWord = Game::CLab::SplitWord(szLine, szArgs);
  // The lab drops a line's closing carriage return before it reads the command.
  if (szArgs.empty() && !szWord.empty() && szWord.back() == '\r') szWord.pop_back();
  // survey-picture reads and writes files it is named: its own test covers it.
  if (szWord == "solve" || szWord == "survey" || szWord == "aims" || szWord == "model" || szWord == "survey-picture") {
    return false;
  }
  if (szWord == "wait") {
    const double f = std::strtod(szArgs.c_str(), nullptr);
    return f <= 1.0;
  }
  if (szWord == "picture" && !szArgs.empty()) {
    if (szArgs.find('/') != std::string::npos) return false;
    szLine = "picture " + PictureFolder() + "/" + szArgs;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Game::CLab& rLab = Lab();
  std::istringstream sInput(std::string(reinterpret_cast<const char*>(data), size));
  std::int32_t nLine = 0;
  for (std::string szLine; nLine < 12 && std::getline(sInput, szLine);) {
    ++nLine;
    // The lab reads a line as its text without a closing carriage return.
    if (!szLine.empty() && szLine.back() == '\r') szLine.pop_back();
    if (!Prepare(szLine)) continue;
    const nlohmann::ordered_json sReport = rLab.RunLine(szLine, nLine);
    if (sReport.is_null()) continue;
    FUZZ_CHECK(sReport.is_object(), "line %d: a report that is no object", nLine);
    const std::string szText = App::ReportText(sReport);
    const nlohmann::json sRead = nlohmann::json::parse(szText, nullptr, false);
    FUZZ_CHECK(sRead.is_object(), "line %d: the report does not read back: %s", nLine, szText.c_str());
    if (sRead.contains("error")) {
      FUZZ_CHECK(sRead["error"].is_string() && sRead["line"] == nLine && !sRead.contains("cmd"),
                 "line %d: a bad error report: %s", nLine, szText.c_str());
    } else {
      std::string szArgs;
      FUZZ_CHECK(sRead["cmd"] == Game::CLab::SplitWord(szLine, szArgs), "line %d: the report names another command: %s",
                 nLine, szText.c_str());
    }
  }
  return 0;
}
