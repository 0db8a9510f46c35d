// Where a shot goes on a board: the flight against bubbles, glass and the top, and (through
// the lab's aims command) how often the flight agrees with the game's own physics.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/rules/shot_path.h"

namespace rulestest {
namespace {

using Game::Rules::SPos;

struct SFlight {
  const char* szName;
  std::vector<std::string> rLayout;
  float fPivotX;
  float fAngle;
  SPos sSettled;
  std::vector<std::string> rRowsAfter;  // the board once the shot has flown (broken glass gone)
};

void PrintTo(const SFlight& s, std::ostream* rOut) { *rOut << s.szName; }

const SFlight kFlights[] = {
    // Nothing in the way: past the top, the nearest cell of row 0.
    {"EmptyBoardTakesRowZero", {}, 0.0f, 0.0f, {5, 0}, {}},
    // Straight up under one bubble, exactly between two cells: the one crossed last.
    {"UnderABubbleTheCellCrossedLast", {".. .. .. .. .. c0"}, 0.0f, 0.0f, {4, 1}, {".. .. .. .. .. c0 .. .. .. .. .."}},
    // Glass does not stop a shot: it breaks, and the shot takes its cell.
    {"GlassBreaksAndTheShotFliesOn",
     {".. .. .. .. .. g- c2"},
     0.0f,
     0.0f,
     {5, 0},
     {".. .. .. .. .. .. c2 .. .. .. .."}},
    // Glass the shot came to overlap one step before it meets a bubble breaks with that step,
    // as the game's trigger reports it with the contact.
    {"GlassGrazedJustBeforeTheStopBreaksWithIt",
     {".. .. .. .. .. c0 c0 .. .. .. ..", ".. .. .. .. g- .. .. .. .. .. .."},
     0.0f,
     -2.0f,
     {5, 1},
     {".. .. .. .. .. c0 c0 .. .. .. .."}},
    // Straight on, a shot at 30 degrees would leave the field at x -5.8; the left wall turns
    // it back, and it reaches the top at x -1.8.
    {"BankShotOffTheLeftWall", {}, 0.0f, 30.0f, {3, 0}, {}},
};

class ShotFlight : public ::testing::TestWithParam<SFlight> {};

TEST_P(ShotFlight, SettlesWhereTheGameWould) {
  const SFlight& s = GetParam();
  Game::Rules::CBoard sBoard;
  ASSERT_TRUE(Game::Rules::PutRows(sBoard, s.rLayout));
  const Game::Rules::SAim sAim{{s.fPivotX, -10.0f}, s.fAngle, 0.8f};
  const std::optional<SPos> sCell = Game::Rules::ShotCell(sBoard, sAim);
  ASSERT_TRUE(sCell.has_value());
  EXPECT_EQ(*sCell, s.sSettled) << sCell->nColumn << "," << sCell->nRow;
  // The copy answers the same, and the board itself is what the shot left.
  EXPECT_EQ(Game::Rules::Fly(sBoard, sAim), sCell);
  EXPECT_EQ(Game::Rules::RowTexts(sBoard), s.rRowsAfter);
}

INSTANTIATE_TEST_SUITE_P(Shots, ShotFlight, ::testing::ValuesIn(kFlights),
                         [](const ::testing::TestParamInfo<SFlight>& sInfo) { return sInfo.param.szName; });

// Seeded shots on every level, each predicted from the board and then fired in the real game:
// the prediction names the game's cell in all but a few.
TEST(ShotPrediction, AgreesWithTheGamesPhysicsOnEveryLevel) {
  namespace fs = std::filesystem;
  const fs::path sLab = fs::path(HEXPOP_BINARY_DIR) / "hexpop-lab";
  ASSERT_TRUE(fs::exists(sLab));
  const fs::path sDir = fs::temp_directory_path() / ("hexpop-aims-" + std::to_string(::getpid()));
  fs::create_directories(sDir);
  std::ofstream(sDir / "in.txt") << "aims 2 1\n";
  const std::string szCommand =
      sLab.string() + " '" + (sDir / "in.txt").string() + "' > '" + (sDir / "out.txt").string() + "' 2>/dev/null";
  const int nRaw = std::system(szCommand.c_str());
  std::ifstream sOut(sDir / "out.txt");
  std::string szLine;
  std::getline(sOut, szLine);
  fs::remove_all(sDir);
  ASSERT_TRUE(WIFEXITED(nRaw) && WEXITSTATUS(nRaw) == 0) << szLine;
  const nlohmann::json j = nlohmann::json::parse(szLine);
  const int nShots = j.at("shots").get<int>();
  EXPECT_GE(nShots, 190);
  EXPECT_GE(j.at("agreed").get<int>() * 100, nShots * 99) << j.at("missed").dump();
}

}  // namespace
}  // namespace rulestest
