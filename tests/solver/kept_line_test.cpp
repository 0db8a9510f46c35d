// Lines the solver once found for the first level of a section, kept as they were: the game must
// still win them, so a change of the rules or of those levels that breaks them shows here,
// without a search in the test.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace solvertest {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Replays stored shots in the built game and checks that they still clear the level. A case's
// level, counted from 1, and its seed pick the script under tests/solver/lines and also set up the
// game, so both must match the run the line was found in. The settings file and the game's output
// lie in a folder that SetUp makes and TearDown removes. The game is a separate process, so its
// settings have to be written before it starts.
struct SKeptLine {
  const char* szName;
  int nLevel;
  int nSeed;
};

void PrintTo(const SKeptLine& s, std::ostream* rOut) { *rOut << s.szName; }

class KeptLineTest : public ::testing::TestWithParam<SKeptLine> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("hexpop-kept-line-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().nLevel));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_P(KeptLineTest, TheGameStillWinsIt) {
  const SKeptLine& s = GetParam();
  char szFile[32];
  // Level 71 with seed 1 gives "071-seed-1.txt".
  std::snprintf(szFile, sizeof szFile, "%03d-seed-%d.txt", s.nLevel, s.nSeed);
  const fs::path sLine = fs::path(HEXPOP_SOURCE_DIR) / "tests" / "solver" / "lines" / szFile;
  ASSERT_TRUE(fs::exists(sLine)) << sLine;
  // The settings count levels from 0, so level 71 is stored as 70.
  std::ofstream(dir / "settings.json") << json{{"CurrentLevel", s.nLevel - 1}, {"HighestLevel", s.nLevel - 1}}.dump();
  const std::string szGame = (fs::path(HEXPOP_BINARY_DIR) / "hexpop").string() + " --headless --scene Game --seed " +
                             std::to_string(s.nSeed) + " --settings '" + (dir / "settings.json").string() +
                             "' --script '" + sLine.string() + "' > '" + (dir / "out.txt").string() + "' 2>/dev/null";
  const int nRaw = std::system(szGame.c_str());
  // std::system returns a wait status, not an exit code; WEXITSTATUS means something only once
  // WIFEXITED holds.
  ASSERT_TRUE(WIFEXITED(nRaw) && WEXITSTATUS(nRaw) == 0) << szGame;
  std::vector<json> rReport;
  std::ifstream sOut(dir / "out.txt");
  for (std::string szText; std::getline(sOut, szText);) rReport.push_back(json::parse(szText));
  ASSERT_GE(rReport.size(), 1u);
  // Only the first report line is judged, so a kept script must not report before its last shot
  // has played out.
  const json& sResult = rReport.front();
  EXPECT_EQ(sResult["state"], "result") << sResult.dump();
  EXPECT_EQ(sResult["bubbles"], 0) << sResult.dump();
}

INSTANTIATE_TEST_SUITE_P(Sections, KeptLineTest,
                         ::testing::Values(SKeptLine{"SwapLevel71", 71, 1}, SKeptLine{"DripLevel91", 91, 1}),
                         [](const ::testing::TestParamInfo<SKeptLine>& sInfo) {
                           return std::string(sInfo.param.szName);
                         });

}  // namespace
}  // namespace solvertest
