// hexpop-lab's land, wait and seed commands, run as the built program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rulestest {
namespace {

namespace fs = std::filesystem;
// Reports keep their order of keys.
using json = nlohmann::ordered_json;

struct SRun {
  int nStatus = -1;
  std::vector<json> rReports;
};

SRun RunLab(const std::string& szCommands) {
  const fs::path sLab = fs::path(HEXPOP_BINARY_DIR) / "hexpop-lab";
  EXPECT_TRUE(fs::exists(sLab)) << sLab << " is built with the game";
  const fs::path sDir = fs::temp_directory_path() / ("hexpop-rules-lab-" + std::to_string(::getpid()));
  fs::create_directories(sDir);
  std::ofstream(sDir / "in.txt") << szCommands;
  const std::string szCommand =
      sLab.string() + " '" + (sDir / "in.txt").string() + "' > '" + (sDir / "out.txt").string() + "' 2>/dev/null";
  SRun sRun;
  const int nRaw = std::system(szCommand.c_str());
  sRun.nStatus = WIFEXITED(nRaw) ? WEXITSTATUS(nRaw) : -1;
  std::ifstream sOut(sDir / "out.txt");
  for (std::string szLine; std::getline(sOut, szLine);) sRun.rReports.push_back(json::parse(szLine));
  fs::remove_all(sDir);
  return sRun;
}

TEST(LabRules, LandReportsWhatLeftTheGridInOrderAndWaitLetsItPlayOut) {
  // Level 1: a shot of red at (1, 10) pops the red group of eight hanging there.
  const SRun sRun = RunLab("level 0\nland 1 10 0\nwait 2\nland 4 10 0\nwait 4\n");
  ASSERT_EQ(sRun.nStatus, 0);
  ASSERT_EQ(sRun.rReports.size(), 5u);
  const json& sLand = sRun.rReports[1];
  std::vector<std::string> rKeys;
  for (const auto& [szKey, sValue] : sLand.items()) rKeys.push_back(szKey);
  EXPECT_EQ(rKeys,
            (std::vector<std::string>{"cmd", "cell", "colour", "leaving", "revealed", "swapped", "poisoned", "painted",
                                      "popScore",
                                      "popLevel", "starPoints", "score", "bubbles", "colourCounts", "lowest", "rows"}));
  const std::vector<std::vector<int>> kOrder = {{1, 10}, {1, 9}, {2, 8}, {2, 7}, {3, 8}, {2, 9}, {1, 7}, {1, 8}};
  ASSERT_EQ(sLand["leaving"].size(), kOrder.size());
  for (std::size_t n = 0; n < kOrder.size(); ++n) {
    const json& sLeft = sLand["leaving"][n];
    EXPECT_EQ(sLeft["cell"].get<std::vector<int>>(), kOrder[n]);
    EXPECT_EQ(sLeft["how"], "pop");
    EXPECT_EQ(sLeft["type"], "COLOURED");
    EXPECT_EQ(sLeft["colour"], 0);
    EXPECT_NEAR(sLeft["delay"].get<double>(), 0.05 * static_cast<double>(n + 1), 1e-5);
    EXPECT_EQ(sLeft["score"], 10);
  }
  EXPECT_EQ(sLand["popScore"], 10);
  EXPECT_EQ(sLand["popLevel"], 1);
  EXPECT_EQ(sLand["starPoints"], 8);
  EXPECT_EQ(sLand["score"], 80);
  EXPECT_EQ(sLand["bubbles"], 49);
  EXPECT_EQ(sLand["colourCounts"][0], 14);
  EXPECT_EQ(sLand["rows"].size(), 10u);

  EXPECT_EQ(sRun.rReports[2]["starsCounter"], 8);
  EXPECT_EQ(sRun.rReports[2]["activeGems"], 0);

  // Nothing to hang from: it falls, drops a gem, and the gem is caught by a husk.
  const json& sFall = sRun.rReports[3];
  ASSERT_EQ(sFall["leaving"].size(), 1u);
  EXPECT_EQ(sFall["leaving"][0], json::parse(R"({"cell":[4,10],"how":"fall","type":"COLOURED","colour":0,
                                                  "delay":0.0,"score":0})"));
  EXPECT_EQ(sFall["popLevel"], 0);
  const json& sWait = sRun.rReports[4];
  EXPECT_EQ(sWait["cmd"], "wait");
  EXPECT_EQ(sWait["activeGems"], 0);
  EXPECT_GT(sWait["starsCounter"].get<int>(), 8);
  EXPECT_EQ(sWait["score"], 80);  // caught with a pop score of 0
}

TEST(LabRules, RevealsAndSwapsAreReportedAndASeedRepeatsTheDraw) {
  // Row 0: red, red, mystery magenta, swap red, orange. A magenta shot under the mystery.
  const std::string szScript = "layout 0 c00m1w0c2......\nseed 3\nland 2 1 1\nwait 0.1\ngrid\n";
  const SRun sFirst = RunLab(szScript);
  ASSERT_EQ(sFirst.nStatus, 0);
  ASSERT_EQ(sFirst.rReports.size(), 5u);
  EXPECT_EQ(sFirst.rReports[1], json::parse(R"({"cmd":"seed","seed":3})"));
  const json& sLand = sFirst.rReports[2];
  EXPECT_TRUE(sLand["leaving"].empty());
  EXPECT_EQ(sLand["revealed"], json::parse("[[2,0]]"));
  ASSERT_EQ(sLand["swapped"].size(), 1u);
  EXPECT_EQ(sLand["swapped"][0]["from"], json::parse("[3,0]"));
  // The candidates: the shot, then the three coloured bubbles of row 0.
  const json sTo = sLand["swapped"][0]["to"];
  EXPECT_TRUE(sTo == json::parse("[2,1]") || sTo == json::parse("[0,0]") || sTo == json::parse("[1,0]") ||
              sTo == json::parse("[4,0]"))
      << sTo;
  // The next frame the mystery shows its colour.
  EXPECT_EQ(sFirst.rReports[4]["rows"][0].get<std::string>().substr(6, 2), "c1");
  // The same seed draws the same target.
  EXPECT_EQ(RunLab(szScript).rReports[2]["swapped"], sLand["swapped"]);
}

TEST(LabRules, PaintIsReportedAndCounted) {
  // Row 0: green, a red drip, red; row 1: green, orange. Three reds pop; the drip paints both
  // bubbles below it.
  const SRun sRun = RunLab("layout 0 6d0c0........62\nland 3 0 0\n");
  ASSERT_EQ(sRun.nStatus, 0);
  const json& sLand = sRun.rReports.at(1);
  EXPECT_EQ(sLand["painted"], json::parse(R"([{"cell":[1,1],"colour":0},{"cell":[0,1],"colour":0}])"));
  EXPECT_EQ(sLand["colourCounts"], json::parse("[2,0,0,0,0,0,1,0,0]"));
  EXPECT_EQ(sLand["rows"][1].get<std::string>().substr(0, 5), "c0 c0");
}

TEST(LabRules, BadLandingsAndArgumentsAreReportedAndTheRunFails) {
  const SRun sRun = RunLab("land 1 1 1\nlevel 0\nland 2 0 1\nland 11 0 1\nland 1 1 9\nland 1 1\nwait -1\nseed x\n");
  EXPECT_EQ(sRun.nStatus, 1);
  ASSERT_EQ(sRun.rReports.size(), 8u);
  for (std::size_t n : {0u, 2u, 3u, 4u, 5u, 6u, 7u}) {
    EXPECT_TRUE(sRun.rReports[n].contains("error")) << n;
    EXPECT_EQ(sRun.rReports[n]["line"], static_cast<int>(n) + 1);
  }
  EXPECT_NE(sRun.rReports[2]["error"].get<std::string>().find("not empty"), std::string::npos);
}

TEST(LabRules, ColumnTenOfAnOddRowIsOutsideTheField) {
  // Row 0 has a column 10 (at x 4.0); row 1's would lie at 4.4, past the wall.
  const SRun sRun = RunLab("level 0\nland 10 1 0\nland 10 0 0\nland 10 3 1\n");
  EXPECT_EQ(sRun.nStatus, 1);
  ASSERT_EQ(sRun.rReports.size(), 4u);
  for (std::size_t n : {1u, 3u}) {
    ASSERT_TRUE(sRun.rReports[n].contains("error")) << sRun.rReports[n];
    EXPECT_NE(sRun.rReports[n]["error"].get<std::string>().find("outside the field"), std::string::npos)
        << sRun.rReports[n];
  }
  EXPECT_EQ(sRun.rReports[2]["cell"], json::array({10, 0}));
  EXPECT_EQ(sRun.rReports[2]["rows"][0].get<std::string>().substr(30), "c0");
}

}  // namespace
}  // namespace rulestest
