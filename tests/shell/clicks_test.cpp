// The reusable reactions (back key, scene, quit and web buttons) and the screenshot tool.
#include <gtest/gtest.h>

#include "app/flow/clicks.h"
#include "app/flow/picture.h"
#include "app/scenes/persistent.h"
#include "engine/render/renderer.h"
#include "engine/services/device.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Puts button components on fresh objects in the active scene of a run that starts on the map,
// then works them by a scripted key or by calling their handlers directly. A scene change shows
// after the next frame, while a quit is read from the engine's flag. The picture test also relies
// on static state in CPicture, which outlives a run and is therefore set before and cleared after.
TEST_F(ShellTest, BackButtonLoadsItsSceneOrQuitsWhenItNamesNone) {
  CRun& rRun = Start("en", "Map");
  rRun.Scenes().Active().CreateObject("Back")->AddComponent<CBackButtonClicked>("Title");
  // A frame without the key comes first, to show that the component does nothing by merely being
  // there.
  rRun.Frames(1);
  EXPECT_EQ(rRun.SceneName(), "Map");
  rRun.Input().ScriptKeyTap(engine::Key::Back);
  rRun.Frames(1);
  EXPECT_EQ(rRun.SceneName(), "Title");  // the title's own back key quits
  EXPECT_FALSE(rRun.Engine().QuitRequested());
  rRun.Input().ScriptKeyTap(engine::Key::Back);
  rRun.Frames(1);
  EXPECT_TRUE(rRun.Engine().QuitRequested());
}

TEST_F(ShellTest, SceneQuitAndWebButtons) {
  CRun& rRun = Start("en", "Map");
  engine::SceneObject* rObject = rRun.Scenes().Active().CreateObject("Buttons");
  auto* rToScene = rObject->AddComponent<CClickToScene>();
  // An empty name is no request: the scene stays as it is.
  rToScene->Clicked("");
  rRun.Frames(1);
  EXPECT_EQ(rRun.SceneName(), "Map");
  rToScene->Clicked("Title");
  rRun.Frames(1);
  EXPECT_EQ(rRun.SceneName(), "Title");

  // This build names no developer page: the web button opens nothing.
  EXPECT_STREQ(CClickToWeb::DEVELOPER_URL, HEXPOP_DEVELOPER_URL);
  rRun.Scenes().Active().CreateObject("Web")->AddComponent<CClickToWeb>()->OnPointerDown({});
  // The expected count follows the build's own setting: none opened for an empty address, one
  // otherwise.
  EXPECT_EQ(rRun.Platform().GetDevice().OpenedAddresses().size(), std::string(HEXPOP_DEVELOPER_URL).empty() ? 0u : 1u);

  rRun.Scenes().Active().CreateObject("Quit")->AddComponent<CClickToQuitApplication>()->Clicked();
  EXPECT_TRUE(rRun.Engine().QuitRequested());
}

TEST_F(ShellTest, PicturesAreNumberedThroughTheRun) {
  // The counter is static, so pictures taken earlier in the process would shift the names expected
  // below.
  CPicture::nNumber = 1;
  CPicture::SetFolder(Folder());
  App::SetPicturesWanted(true);
  CRun& rRun = Start("en", "Map");
  App::CreatePictureTool(rRun.Scenes().Active());
  App::CreatePictureTool(rRun.Scenes().Active());  // once per run
  // The wish is needed just for the two calls above; left on, it would carry over into later
  // tests.
  App::SetPicturesWanted(false);
  rRun.Frames(2);
  EXPECT_EQ(rRun.Platform().GetRenderer().ScreenSize(), (engine::PixelSize{180, 120}));
  rRun.Input().ScriptKeyTap(engine::Key::F12);
  rRun.Frames(2);
  rRun.Scenes().Load("Title");  // the tool survives scene loads
  rRun.Frames(2);
  rRun.Input().ScriptKeyTap(engine::Key::F12);
  rRun.Frames(2);
  EXPECT_TRUE(std::filesystem::is_regular_file(Folder() / "Screen1 180x120.png"));
  EXPECT_TRUE(std::filesystem::is_regular_file(Folder() / "Screen2 180x120.png"));
  // Had the second call made another tool, two key taps would have given more than two pictures.
  EXPECT_FALSE(std::filesystem::exists(Folder() / "Screen3 180x120.png"));
  EXPECT_EQ(CPicture::nNumber, 3);
  CPicture::SetFolder({});
}

}  // namespace
}  // namespace shell_test
