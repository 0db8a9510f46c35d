// hexpop-lab's level codes, run as the built program: a level's code loads the same grid, a
// bad code is refused with its reason, and prove wins an easy level, suggests its stars and
// has the game confirm its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "solver/lab_run.h"

namespace provetest {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class ProveTest : public labrun::CLabRun {
 protected:
  // Runs the game headless on the store settings.json with szOptions.
  int Game(const std::string& szOptions, std::vector<json>& rLines) {
    return Run((fs::path(HEXPOP_BINARY_DIR) / "hexpop").string() + " --headless --settings '" +
                   (dir / "settings.json").string() + "' " + szOptions,
               rLines);
  }

  json Store() {
    std::ifstream sFile(dir / "settings.json");
    return json::parse(sFile, nullptr, false);
  }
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
  // The line was found on the play model; the game plays it to the same win in as many shots.
  EXPECT_GT(s["shotsSimulated"].get<int>(), 0);
  EXPECT_TRUE(s["confirmed"].get<bool>()) << s;
  EXPECT_TRUE(s["game"]["won"].get<bool>()) << s;
  EXPECT_EQ(s["game"]["shotsUsed"], s["shotsUsed"]);
  // The model counts the gems' catches at their average; the game's husks decide them.
  EXPECT_NEAR(s["game"]["stars"].get<int>(), s["stars"].get<int>(), 1) << s;
}

// A shared level is played from its code at once, its win replayed from the proof; its best is
// stored under its own key and the map's progress stays as it was.
TEST_F(ProveTest, TheGamePlaysACodeApartFromTheMapsProgress) {
  std::vector<json> rCode;
  ASSERT_EQ(Lab("level 1\ncode\n", rCode), 0);
  const std::string szCode = rCode[1]["code"].get<std::string>();
  std::vector<json> rProve;
  ASSERT_EQ(Lab("prove " + szCode + " 2 20\n", rProve), 0);
  ASSERT_TRUE(rProve[0]["won"].get<bool>()) << rProve[0];
  {
    std::ofstream sScript(dir / "line.txt");
    for (const json& sLine : rProve[0]["script"]) sScript << sLine.get<std::string>() << "\n";
    std::ofstream(dir / "settings.json") << json{{"CurrentLevel", 0}, {"HighestLevel", 0}}.dump();
  }
  std::vector<json> rReport;
  ASSERT_EQ(Game("--seed 2 --level " + szCode + " --script '" + (dir / "line.txt").string() + "'", rReport), 0)
      << szErr;
  ASSERT_FALSE(rReport.empty());
  // "result" once the won dialog is up.
  const std::string szState = rReport.back().value("state", "");
  EXPECT_TRUE(szState == "won" || szState == "result") << rReport.back();
  const json sStore = Store();
  const std::string szKey = szCode.substr(szCode.size() - 4);
  EXPECT_GT(sStore.value("SharedHiScore_" + szKey, 0), 0) << sStore;
  EXPECT_EQ(sStore.value("HighestLevel", -1), 0) << sStore;
  EXPECT_FALSE(sStore.contains("HiScore_0")) << sStore;
  EXPECT_FALSE(sStore.contains("Stars_0")) << sStore;
}

TEST_F(ProveTest, ABadCodeStopsTheGameBeforeTheStoreIsTouched) {
  const std::string szStore = json{{"CurrentLevel", 3}, {"HighestLevel", 5}}.dump();
  std::ofstream(dir / "settings.json") << szStore;
  std::vector<json> rLines;
  EXPECT_EQ(Game("--level 'B%zz'", rLines), 2);
  EXPECT_NE(szErr.find("bad --level: the level code holds \"%\""), std::string::npos) << szErr;
  EXPECT_EQ(std::count(szErr.begin(), szErr.end(), '\n'), 1) << szErr;
  std::ifstream sFile(dir / "settings.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(sFile), std::istreambuf_iterator<char>()), szStore);
}

}  // namespace
}  // namespace provetest
