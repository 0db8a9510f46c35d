// hexpop-lab's model command, run as the built program: the strong player's lines on the first
// levels, played in the game and in the play model side by side, leave the same states.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "solver/lab_run.h"

namespace modeltest {
namespace {

using json = nlohmann::json;

class ModelTest : public labrun::CLabRun {};

TEST_F(ModelTest, TheModelAgreesWithTheGameAfterEveryShotOfTheFirstLevels) {
  std::vector<json> rLines;
  ASSERT_EQ(Lab("model 2 2 1-3\n", rLines), 0) << szErr;
  ASSERT_EQ(rLines.size(), 1u);
  const json& s = rLines[0];
  EXPECT_EQ(s["starts"], 3) << s;
  EXPECT_EQ(s["startsAgreed"], 3) << s;
  EXPECT_GT(s["states"].get<int>(), 3) << s;
  EXPECT_EQ(s["agreed"], s["states"]) << s;
  EXPECT_EQ(s["ends"], 3) << s;
  EXPECT_EQ(s["endsAgreed"], 3) << s;
  // The groups' star points are the model's to the point; the game's add the gems' catches.
  EXPECT_GT(s["wonStarPoints"]["gems"].get<int>(), 0) << s;
  EXPECT_GE(s["wonStarPoints"]["game"].get<int>(), s["wonStarPoints"]["groups"].get<int>()) << s;
}

TEST_F(ModelTest, BadArgumentsAreRefused) {
  std::vector<json> rLines;
  EXPECT_NE(Lab("model -1\nmodel 1 0\nmodel 1 2 5-3\n", rLines), 0);
  ASSERT_EQ(rLines.size(), 3u);
  EXPECT_NE(rLines[0]["error"].get<std::string>().find("negative"), std::string::npos) << rLines[0];
  EXPECT_NE(rLines[1]["error"].get<std::string>().find("seconds"), std::string::npos) << rLines[1];
  EXPECT_NE(rLines[2]["error"].get<std::string>().find("levels"), std::string::npos) << rLines[2];
}

}  // namespace
}  // namespace modeltest
