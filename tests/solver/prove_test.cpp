// hexpop-lab's level codes, run as the built program: a level's code loads the same grid, a
// bad code is refused with its reason, and prove wins an easy level and suggests its stars.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace provetest {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class ProveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hexpop-prove-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the lab on szCommands; the exit status and its JSON lines.
  int Lab(const std::string& szCommands, std::vector<json>& rLines) {
    std::ofstream(dir / "in.txt") << szCommands;
    const fs::path sOut = dir / "out.txt";
    const std::string szCommand = (fs::path(HEXPOP_BINARY_DIR) / "hexpop-lab").string() + " '" +
                                  (dir / "in.txt").string() + "' > '" + sOut.string() + "' 2>/dev/null";
    const int nRaw = std::system(szCommand.c_str());
    std::ifstream sFile(sOut);
    for (std::string szLine; std::getline(sFile, szLine);) rLines.push_back(json::parse(szLine));
    return WIFEXITED(nRaw) ? WEXITSTATUS(nRaw) : -1;
  }

  fs::path dir;
};

TEST_F(ProveTest, ACodeLoadsTheLevelItCameFrom) {
  std::vector<json> rCode;
  ASSERT_EQ(Lab("level 13\ncode\ngrid\n", rCode), 0);
  ASSERT_EQ(rCode.size(), 3u);
  const std::string szCode = rCode[1]["code"].get<std::string>();
  std::vector<json> rBack;
  ASSERT_EQ(Lab("decode " + szCode + "\ngrid\ncode\n", rBack), 0);
  ASSERT_EQ(rBack.size(), 3u);
  EXPECT_EQ(rBack[0]["rows"], 14) << rBack[0];
  // Level 14 is in another section: the code keeps its digits, the colours are those of the slot.
  EXPECT_EQ(rBack[1]["bubbles"], rCode[2]["bubbles"]);
  EXPECT_EQ(rBack[2]["code"], szCode);
}

TEST_F(ProveTest, BadCodesAreRefusedWithTheirReason) {
  std::vector<json> rLines;
  EXPECT_NE(Lab("decode B%\nprove AAAA\ndecode\n", rLines), 0);
  ASSERT_EQ(rLines.size(), 3u);
  EXPECT_NE(rLines[0]["error"].get<std::string>().find("\"%\""), std::string::npos) << rLines[0];
  EXPECT_NE(rLines[1]["error"].get<std::string>().find("version 0"), std::string::npos) << rLines[1];
  EXPECT_NE(rLines[2]["error"].get<std::string>().find("needs a level code"), std::string::npos) << rLines[2];
}

TEST_F(ProveTest, ProveWinsAnEasyLevelAndSuggestsItsStars) {
  std::vector<json> rCode;
  ASSERT_EQ(Lab("level 0\ncode\n", rCode), 0);
  std::vector<json> rProve;
  ASSERT_EQ(Lab("prove " + rCode[1]["code"].get<std::string>() + " 1 20\n", rProve), 0);
  ASSERT_EQ(rProve.size(), 1u);
  const json& s = rProve[0];
  EXPECT_TRUE(s["won"].get<bool>()) << s;
  EXPECT_GT(s["shotsUsed"].get<int>(), 0);
  EXPECT_LE(s["shotsUsed"], s["shotsGiven"]);
  EXPECT_FALSE(s["script"].empty());
  // The suggestion is what the winning line earned, rounded down to tens.
  const int nSuggested = s["suggestedStars"].get<int>();
  EXPECT_GE(nSuggested, 10);
  EXPECT_LE(nSuggested, std::max(10, s["starPoints"].get<int>()));
  EXPECT_EQ(nSuggested % 10, 0);
}

}  // namespace
}  // namespace provetest
