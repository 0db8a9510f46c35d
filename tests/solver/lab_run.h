// The fixture of the tests that run the built lab and game as programs: a folder of the test's
// own, a program's exit status with its JSON lines and error output, and the lab on commands.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace labrun {

class CLabRun : public ::testing::Test {
 protected:
  using json = nlohmann::json;

  void SetUp() override {
    // A parameterised test's name holds a '/', which no folder name may.
    std::string szName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : szName) {
      if (c == '/') c = '_';
    }
    dir = std::filesystem::temp_directory_path() / ("hexpop-lab-run-" + std::to_string(::getpid()) + "-" + szName);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs a program; the exit status, its JSON lines (into rLines) and its error output (szErr).
  int Run(const std::string& szCommand, std::vector<json>& rLines) {
    const std::filesystem::path sOut = dir / "out.txt";
    const int nRaw =
        std::system((szCommand + " > '" + sOut.string() + "' 2>'" + (dir / "err.txt").string() + "'").c_str());
    std::ifstream sFile(sOut);
    for (std::string szLine; std::getline(sFile, szLine);) rLines.push_back(json::parse(szLine));
    std::ifstream sErr(dir / "err.txt");
    szErr.assign(std::istreambuf_iterator<char>(sErr), std::istreambuf_iterator<char>());
    return WIFEXITED(nRaw) ? WEXITSTATUS(nRaw) : -1;
  }

  // Runs the lab on szCommands.
  int Lab(const std::string& szCommands, std::vector<json>& rLines) {
    std::ofstream(dir / "in.txt") << szCommands;
    return Run(
        (std::filesystem::path(HEXPOP_BINARY_DIR) / "hexpop-lab").string() + " '" + (dir / "in.txt").string() + "'",
        rLines);
  }

  std::string szErr;
  std::filesystem::path dir;
};

}  // namespace labrun
