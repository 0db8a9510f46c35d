// hexpop-lab's players, run as the built program: a line the solver finds is replayed by the
// game itself, which must win it with the same score and stars; the survey's report lines.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "solver/lab_run.h"

namespace solvertest {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class SolverTest : public labrun::CLabRun {
 protected:
  // Plays a solve's script in the game, started at its level with its seed; the exit status
  // and the report lines.
  int Replay(const json& sSolve, std::vector<json>& rReport) {
    {
      std::ofstream sScript(dir / "line.txt");
      for (const json& sLine : sSolve["script"]) sScript << sLine.get<std::string>() << "\n";
      const int nLevel = sSolve["level"].get<int>();
      std::ofstream(dir / "settings.json") << json{{"CurrentLevel", nLevel - 1}, {"HighestLevel", nLevel - 1}}.dump();
    }
    const std::string szGame = (fs::path(HEXPOP_BINARY_DIR) / "hexpop").string() + " --headless --scene Game --seed " +
                               std::to_string(sSolve["seed"].get<int>()) + " --settings '" +
                               (dir / "settings.json").string() + "' --script '" + (dir / "line.txt").string() + "'";
    return Run(szGame, rReport);
  }
};

struct SLevelCase {
  const char* szName;
  int nLevel;
  int nSeed;
};

void PrintTo(const SLevelCase& s, std::ostream* rOut) { *rOut << s.szName; }

class SolvedLineTest : public SolverTest, public ::testing::WithParamInterface<SLevelCase> {};

TEST_P(SolvedLineTest, TheGameReplaysItToAWinWithTheSameScoreAndStars) {
  const SLevelCase& s = GetParam();
  std::vector<json> rSolved;
  ASSERT_EQ(Lab("solve " + std::to_string(s.nLevel) + " " + std::to_string(s.nSeed) + " 30\n", rSolved), 0);
  ASSERT_EQ(rSolved.size(), 1u);
  const json& sSolve = rSolved.front();
  ASSERT_TRUE(sSolve["won"].get<bool>()) << sSolve.dump();
  EXPECT_GE(sSolve["shotsUsed"].get<int>(), 1);
  EXPECT_LE(sSolve["shotsUsed"].get<int>(), sSolve["shotsGiven"].get<int>());

  // The game, from its own options and a settings file at that level, is the judge.
  std::vector<json> rReport;
  ASSERT_EQ(Replay(sSolve, rReport), 0);
  ASSERT_GE(rReport.size(), 1u);
  const json& sResult = rReport.front();
  EXPECT_EQ(sResult["state"], "result");
  EXPECT_EQ(sResult["bubbles"], 0);
  EXPECT_EQ(sResult["score"], sSolve["score"]);
  EXPECT_EQ(sResult["stars"], sSolve["stars"]);
}

INSTANTIATE_TEST_SUITE_P(Solver, SolvedLineTest,
                         ::testing::Values(SLevelCase{"LevelOneSeedOne", 1, 1}, SLevelCase{"LevelTwoSeedTwo", 2, 2},
                                           // The electric bubbles' first level.
                                           SLevelCase{"LevelFiftyOneSeedTwo", 51, 2}),
                         [](const ::testing::TestParamInfo<SLevelCase>& sInfo) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // each name once per suite.
                           return std::string(sInfo.param.szName);
                         });

// A line that loses is played on to the lost dialog, so that its figures include the last
// shot's pop, gems and star points; the game replays it to the same ones.
TEST_F(SolverTest, ALosingLineEndsAtTheLostDialogWithTheGamesFigures) {
  std::vector<json> rSolved;
  ASSERT_EQ(Lab("solve 10 1 5 ordinary\n", rSolved), 0);
  ASSERT_EQ(rSolved.size(), 1u);
  const json& sSolve = rSolved.front();
  ASSERT_FALSE(sSolve["won"].get<bool>()) << sSolve.dump();
  EXPECT_EQ(sSolve["shotsUsed"], sSolve["shotsGiven"]);
  std::vector<json> rReport;
  ASSERT_EQ(Replay(sSolve, rReport), 0);
  ASSERT_GE(rReport.size(), 1u);
  const json& sResult = rReport.front();
  EXPECT_EQ(sResult["state"], "result");
  EXPECT_EQ(sResult["bubbles"], sSolve["bubblesLeft"]);
  EXPECT_EQ(sResult["score"], sSolve["score"]);
  EXPECT_EQ(sResult["stars"], sSolve["stars"]);
}

// The budget is per solve: a second one in the same run searches as the first did.
TEST_F(SolverTest, EachSolveOfARunHasItsOwnBudget) {
  std::vector<json> rSolved;
  ASSERT_EQ(Lab("solve 1 1 3\nsolve 1 1 3\n", rSolved), 0);
  ASSERT_EQ(rSolved.size(), 2u);
  for (const json& sSolve : rSolved) {
    ASSERT_EQ(sSolve.value("cmd", ""), "solve") << sSolve.dump();
    EXPECT_GE(sSolve["shotsUsed"].get<int>(), 1);
  }
  // The budget is processor time, so a busy machine may buy the two searches different lines;
  // what must hold is that the second one searched as fully as the first.
  EXPECT_EQ(rSolved[1]["won"], rSolved[0]["won"]);
}

TEST_F(SolverTest, TheSurveyWritesOneLinePerLevelWithBothPlayersAndDrawsThem) {
  std::vector<json> rLines;
  const fs::path sPicture = dir / "curve.svg";
  ASSERT_EQ(Lab("survey 1 1 1 1 " + sPicture.string() + "\n", rLines), 0);
  ASSERT_EQ(rLines.size(), 2u);
  const json& sLevel = rLines[0];
  EXPECT_EQ(sLevel["cmd"], "survey");
  EXPECT_EQ(sLevel["level"], 1);
  EXPECT_EQ(sLevel["seeds"], 1);
  for (const char* szPlayer : {"strong", "ordinary"}) {
    SCOPED_TRACE(szPlayer);
    ASSERT_TRUE(sLevel.contains(szPlayer));
    const json& sPlayer = sLevel[szPlayer];
    const double fRate = sPlayer["winRate"].get<double>();
    EXPECT_TRUE(fRate == 0.0 || fRate == 1.0) << "one seed is won or lost";
    // Shots are counted only over wins.
    EXPECT_EQ(sPlayer["medianShots"].is_null(), fRate == 0.0);
    EXPECT_GE(sPlayer["stars"].get<double>(), 0.0);
    EXPECT_LE(sPlayer["stars"].get<double>(), 3.0);
    EXPECT_GE(sPlayer["seconds"].get<double>(), 0.0);
    EXPECT_EQ(sPlayer["errors"], 0);
  }
  EXPECT_EQ(rLines[1]["first"], 1);
  EXPECT_EQ(rLines[1]["last"], 1);

  // The picture: a curve for each player and the section the levels belong to.
  std::ifstream sFile(sPicture);
  const std::string szPicture((std::istreambuf_iterator<char>(sFile)), std::istreambuf_iterator<char>());
  EXPECT_EQ(szPicture.rfind("<svg", 0), 0u);
  EXPECT_NE(szPicture.find("</svg>"), std::string::npos);
  EXPECT_NE(szPicture.find("<polyline class=\"strong\""), std::string::npos);
  EXPECT_NE(szPicture.find("<polyline class=\"ordinary\""), std::string::npos);
  EXPECT_NE(szPicture.find("section 1"), std::string::npos);

  // A survey run in parts is drawn from its lines gathered in one file: the same picture.
  const fs::path sLines = dir / "survey.jsonl";
  std::ofstream(sLines) << rLines[1].dump() << "\n" << sLevel.dump() << "\n";
  const fs::path sRedrawn = dir / "redrawn.svg";
  std::vector<json> rDrawn;
  ASSERT_EQ(Lab("survey-picture " + sLines.string() + " " + sRedrawn.string() + "\n", rDrawn), 0);
  ASSERT_EQ(rDrawn.size(), 1u);
  EXPECT_EQ(rDrawn[0]["levels"], 1);
  std::ifstream sRedrawnFile(sRedrawn);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(sRedrawnFile)), std::istreambuf_iterator<char>()), szPicture);
}

// The ordinary player may be given more seeds than the strong one: each summary counts its own.
TEST_F(SolverTest, TheSurveyGivesTheOrdinaryPlayerItsOwnSeeds) {
  std::vector<json> rLines;
  ASSERT_EQ(Lab("survey 1 1 1 1 4\n", rLines), 0);
  ASSERT_EQ(rLines.size(), 2u);
  const json& sLevel = rLines[0];
  EXPECT_EQ(sLevel["seeds"], 1);
  EXPECT_EQ(sLevel["ordinarySeeds"], 4);
  // Every win is counted once, under the stars it earned.
  int nByStars = 0;
  for (const json& n : sLevel["ordinary"]["winsByStars"]) nByStars += n.get<int>();
  EXPECT_EQ(sLevel["ordinary"]["winsByStars"].size(), 4u);
  EXPECT_DOUBLE_EQ(nByStars / 4.0, sLevel["ordinary"]["winRate"].get<double>());
  const double fStrong = sLevel["strong"]["winRate"].get<double>();
  EXPECT_TRUE(fStrong == 0.0 || fStrong == 1.0);
  // Four seeds: the rate is a whole number of quarters.
  const double fQuarters = sLevel["ordinary"]["winRate"].get<double>() * 4.0;
  EXPECT_DOUBLE_EQ(fQuarters, std::round(fQuarters));
  EXPECT_EQ(rLines[1]["ordinarySeeds"], 4);
}

TEST_F(SolverTest, BadSolveLinesAreErrors) {
  std::vector<json> rLines;
  EXPECT_EQ(Lab("solve 0\nsolve 101\nsolve 1 x\nsurvey 5 2\nsurvey 1 1 1 1 0\n", rLines), 1);
  ASSERT_EQ(rLines.size(), 5u);
  for (const json& sLine : rLines) EXPECT_TRUE(sLine.contains("error")) << sLine.dump();
}

}  // namespace
}  // namespace solvertest
