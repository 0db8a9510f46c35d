// The editor from end to end, as a player on the desktop goes: the game drawn a level with the
// keys, proved it and gave its code; a second run opens that code and plays the proof's line
// to the win.
#include <fstream>
#include <string>
#include <vector>

#include "lab_run.h"

namespace {

// The screen the two runs share: where the crossbow stands follows the screen's shape, and a
// line holds for the view it was searched for.
class EditorRun : public labrun::CLabRun, public ::testing::WithParamInterface<const char*> {
 protected:
  // The game headless, with a seed both runs share (the proof is of that seed's game).
  int Game(const std::string& szArgs, const std::string& szScript, std::vector<json>& rLines) {
    const std::filesystem::path sScript = dir / "run.script";
    std::ofstream(sScript) << szScript;
    return Run((std::filesystem::path(HEXPOP_BINARY_DIR) / "hexpop").string() +
                   " --headless --seed 7 --language en --screen " + GetParam() + " --settings '" +
                   (dir / "settings.json").string() + "' " + szArgs + " --script '" + sScript.string() + "'",
               rLines);
  }
};

TEST_P(EditorRun, ALevelDrawnWithKeysIsProvedSharedAndWonFromItsCode) {
  // Two pairs of colours on the top row; no star points asked, so the first winning line ends
  // the search. An undo and a redo on the way change nothing.
  std::string szDraw =
      "wait 0.1\n"
      "key left\nkey left\nkey enter\nkey right\nkey enter\n"
      "key pagedown\nkey right\nkey enter\nkey right\nkey enter\n"
      "key ctrl+z\nkey ctrl+y\n";
  for (int n = 0; n < 10; ++n) szDraw += "tap StarsLess\n";
  szDraw += "report\ntap Prove\nuntil dialog ProofButtons 300\nreport\ntap Share\nreport\n";
  std::vector<json> rLines;
  ASSERT_EQ(Game("--scene Editor", szDraw, rLines), 0) << szErr;
  ASSERT_GE(rLines.size(), 3u);
  const json& sDrawn = rLines[0]["editor"];
  EXPECT_EQ(sDrawn["note"], "");
  EXPECT_FALSE(sDrawn["code"].is_null());
  const json& sProved = rLines[1]["editor"];
  ASSERT_TRUE(sProved.contains("proof")) << sProved.dump();
  EXPECT_EQ(sProved["proof"]["won"], true);
  EXPECT_GE(sProved["proof"]["shotsUsed"].get<int>(), 2);
  const std::string szCode = sProved["code"].get<std::string>();
  EXPECT_EQ(szCode, sDrawn["code"].get<std::string>());
  const std::string szLine = sProved["proof"]["script"].get<std::string>();

  // The shared code opens in the play scene at once; the proof's line wins it.
  std::vector<json> rPlayed;
  ASSERT_EQ(Game("--level " + szCode, szLine, rPlayed), 0) << szErr;
  ASSERT_GE(rPlayed.size(), 2u);
  const json& sWon = rPlayed[rPlayed.size() - 2];
  EXPECT_EQ(sWon["scene"], "Game");
  EXPECT_EQ(sWon["state"], "result");
  EXPECT_EQ(rPlayed.back()["reason"], "script");
}

// The default headless screen, and a tall phone's (the browser tests' 360 x 740 at 3x).
INSTANTIATE_TEST_SUITE_P(Screens, EditorRun, ::testing::Values("540x960", "1080x2220"),
                         [](const ::testing::TestParamInfo<const char*>& rInfo) {
                           return std::string(rInfo.param) == "540x960" ? "Default" : "TallPhone";
                         });

}  // namespace
