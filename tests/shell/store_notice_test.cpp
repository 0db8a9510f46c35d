// The line that tells the player about a damaged store or a failed save: once each a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/flow/store_notice.h"
#include "engine/render/ui.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// The notice's text on screen, or "" when none shows.
std::string NoticeShown(CRun& rRun) {
  engine::SceneObject* rNotice = rRun.Find(App::STORE_NOTICE_NAME);
  if (rNotice == nullptr) return "";
  for (engine::Transform* rChild : rNotice->GetTransform().Children()) {
    if (rChild->Object().Name() == "Text") return rChild->Object().GetComponent<engine::UiText>()->Text();
  }
  return "(no text)";
}

TEST_F(ShellTest, ADamagedStoreAndAFailedSaveAreEachToldOnce) {
  std::ofstream(SettingsFile()) << "{\n  \"HighestLevel\": 4,\n  \"CurrentLevel\": 2,\n  \"HiScore_0\": 12";
  CRun& rRun = Start("en", "Title");
  App::CreateStoreNotice(rRun.Scenes());
  App::CreateStoreNotice(rRun.Scenes());  // one a run, however often it is asked for
  rRun.Frames(2);
  EXPECT_EQ(NoticeShown(rRun), "Some of your progress could not be read.");
  EXPECT_EQ(Game::CLevels::HighestLevel(), 4) << "what could be read is played on";
  rRun.Seconds(App::STORE_NOTICE_SECONDS + 0.5f);
  EXPECT_EQ(NoticeShown(rRun), "");

  // The store's folder becomes a file: every save from here on fails.
  std::filesystem::remove_all(Folder());
  std::ofstream(Folder()) << "not a folder";
  Game::CLevels::SetMusicTrack(2);
  rRun.Frames(2);
  EXPECT_EQ(NoticeShown(rRun), "Your progress could not be saved.");
  rRun.Seconds(App::STORE_NOTICE_SECONDS + 0.5f);
  EXPECT_EQ(NoticeShown(rRun), "");

  Game::CLevels::SetMusicTrack(3);
  ASSERT_TRUE(rRun.Scenes().Load("Map"));
  for (int i = 0; i < 120; ++i) {
    rRun.Frame();
    ASSERT_EQ(NoticeShown(rRun), "") << "said once a run, frame " << i;
  }
  std::filesystem::remove(Folder());
}

}  // namespace
}  // namespace shell_test
