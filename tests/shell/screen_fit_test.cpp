// The play view on the screen shapes players have, with and without an advert banner: the
// catchers stay above the banner, the top row starts below the HUD, the field's side edges
// are drawn where the shots bounce.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/adverts/adverts.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui.h"
#include "engine/services/adverts.h"
#include "game/grid/const.h"
#include "game/pieces/bounce_off_walls.h"
#include "game/play/dialogs.h"
#include "game/play/grid_play.h"
#include "game/play/messages.h"
#include "game/view/game_camera.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Starts the play scene at fixed screen sizes, measures what is drawn in world units and turns the
// edges into pixels with the play camera's WorldToScreen. World y grows upwards and screen y
// downwards, so the comparisons change direction between the two. AddSprites and HudBottom do the
// measuring for both suites. ScreenFitTest runs portrait shapes with and without adverts, while
// ScreenShapeTest leaves adverts out and adds landscape shapes, resizing and dialogs. Both run
// frames until the grid has finished loading its level before they measure.
struct SShape {
  engine::PixelSize sScreen;
  EAdverts eAdverts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SShape. Without it a failure would show the parameter as raw bytes.
void PrintTo(const SShape& s, std::ostream* rOut) {
  *rOut << s.sScreen.width << "x" << s.sScreen.height
        << (s.eAdverts == EAdverts::StandIn ? ", stand-in adverts" : ", no adverts");
}

// Test names may hold only letters, digits and underscores and must be unique, so this gives
// 540x960_StandIn where PrintTo writes a comma and a space. The advert mode is needed because each
// size occurs twice.
std::string ShapeName(const ::testing::TestParamInfo<SShape>& sInfo) {
  return std::to_string(sInfo.param.sScreen.width) + "x" + std::to_string(sInfo.param.sScreen.height) +
         (sInfo.param.eAdverts == EAdverts::StandIn ? "_StandIn" : "_NoAdverts");
}

// World extent (bottom, top, left, right) of the sprites under an object.
struct SExtent {
  // The limits start inside out, so the first sprite replaces all four. If no sprite is found they
  // stay that way, with the bottom far above the top.
  float fBottom = 1e9f;
  float fTop = -1e9f;
  float fLeft = 1e9f;
  float fRight = -1e9f;
};

// Widens sExtent by this object's sprite and then by those of its children at every depth. It
// never resets the extent, so the caller passes in a new one for each measurement.
void AddSprites(const engine::SceneObject& rObject, SExtent& sExtent) {
  // An inactive object ends the walk for its whole branch.
  if (!rObject.ActiveInHierarchy()) return;
  if (const auto* rSprite = rObject.GetComponent<engine::SpriteRenderer>()) {
    // A draw size with no width counts as not set, and the sprite's own size is used.
    const engine::Vec2 sDrawn = rSprite->DrawSize().x > 0.0f ? rSprite->DrawSize() : rSprite->GetSprite().Size();
    const engine::Vec3 sScale = rObject.GetTransform().LossyScale();
    const engine::Vec3 sAt = rObject.GetTransform().Position();
    // The position is taken as the sprite's centre and rotation is not counted. A sprite 2 wide at
    // x = 1 with scale -1.5 has a half width of 1.5 and spans -0.5 to 2.5; without abs the
    // mirrored scale would swap left and right.
    const float fHalfW = sDrawn.x * std::abs(sScale.x) * 0.5f;
    const float fHalfH = sDrawn.y * std::abs(sScale.y) * 0.5f;
    sExtent.fBottom = std::min(sExtent.fBottom, sAt.y - fHalfH);
    sExtent.fTop = std::max(sExtent.fTop, sAt.y + fHalfH);
    sExtent.fLeft = std::min(sExtent.fLeft, sAt.x - fHalfW);
    sExtent.fRight = std::max(sExtent.fRight, sAt.x + fHalfW);
  }
  for (const engine::Transform* rChild : rObject.GetTransform().Children()) AddSprites(rChild->Object(), sExtent);
}

// The lowest world y of the HUD's interface pictures (the canvas sits on the play camera).
float HudBottom(const engine::SceneObject& rObject) {
  // The large start value means no picture found, and it drops out of every min taken by the
  // callers.
  float fBottom = 1e9f;
  if (!rObject.ActiveInHierarchy()) return fBottom;
  if (const auto* rImage = rObject.GetComponent<engine::UiImage>()) {
    // Half the scaled height below the centre: a picture 100 high at y = 5 with scale 0.01 ends at
    // 4.5. Only UiImage components count, so text alone does not lower the result.
    fBottom =
        rObject.GetTransform().Position().y - rImage->Height() * std::abs(rObject.GetTransform().LossyScale().y) * 0.5f;
  }
  for (const engine::Transform* rChild : rObject.GetTransform().Children()) {
    fBottom = std::min(fBottom, HudBottom(rChild->Object()));
  }
  return fBottom;
}

// Joins the shell fixture with a parameter, so each TEST_P below runs once for every SShape in the
// list.
class ScreenFitTest : public ShellTest, public ::testing::WithParamInterface<SShape> {};

TEST_P(ScreenFitTest, TheWholeFieldShowsAboveTheBannerAndBelowTheHud) {
  const SShape& sShape = GetParam();
  CRun& rRun = Start("en", "GDPR", sShape.eAdverts, sShape.sScreen);
  ASSERT_TRUE(rRun.UntilScene("Game", 4.0f));
  rRun.Frames(2);
  // The service pointer is null in the runs without adverts. In the others an interstitial that is
  // up gets closed before the level is waited for.
  if (engine::LocalAdverts* rAdverts = rRun.Platform().GetAdverts()) rAdverts->CloseInterstitial();
  engine::SceneObject* rGridObject = rRun.Find("Grid");
  ASSERT_NE(rGridObject, nullptr);
  const Game::CGrid* rGrid = rGridObject->GetComponent<Game::CGrid>();
  // The limit of 1200 frames keeps a level that never finishes from hanging the test; the ASSERT
  // below then reports it.
  for (int nFrame = 0; nFrame < 20 * 60 && rGrid->IsLoadingLevel(); ++nFrame) rRun.Frame();
  ASSERT_FALSE(rGrid->IsLoadingLevel());
  rRun.Frame();

  const float fWidth = static_cast<float>(sShape.sScreen.width);
  const float fHeight = static_cast<float>(sShape.sScreen.height);
  // The banner's strip: only a run with an advertising service has one.
  ASSERT_NE(CAdverts::Instance(), nullptr);
  const int nBanner = CAdverts::Instance()->BannerHeight();
  if (sShape.eAdverts == EAdverts::StandIn) {
    const engine::LocalAdverts::Screen sOnScreen = rRun.Platform().GetAdverts()->OnScreen();
    ASSERT_TRUE(sOnScreen.bannerShown);
    EXPECT_EQ(nBanner, sOnScreen.bannerSize.height);
    EXPECT_GT(nBanner, 0);
  } else {
    EXPECT_EQ(nBanner, 0);
  }
  // Screen y of the banner's upper edge: a banner 100 high on a 960 high screen leaves 860.
  // Without a banner it is the full height.
  const float fFree = fHeight - static_cast<float>(nBanner);

  const engine::Camera* rCamera = rGrid->GameCamera->camera;
  ASSERT_NE(rCamera, nullptr);
  // Each helper converts one axis and passes 0 for the other, whose result is dropped.
  auto ScreenY = [&](float fWorldY) { return rCamera->WorldToScreen({0.0f, fWorldY}, sShape.sScreen).y; };
  auto ScreenX = [&](float fWorldX) { return rCamera->WorldToScreen({fWorldX, 0.0f}, sShape.sScreen).x; };

  // The catchers, posts and knobs: wholly on the screen above the banner.
  engine::SceneObject* rHusks = rRun.Find("Husks");
  ASSERT_NE(rHusks, nullptr);
  SExtent sCatchers;
  AddSprites(*rHusks, sCatchers);
  // On the screen a lower point has a larger y, so the catchers' bottom must not exceed the
  // banner's edge. Half a pixel is allowed for rounding here and at the sides.
  EXPECT_LE(ScreenY(sCatchers.fBottom), fFree + 0.5f);
  EXPECT_GE(ScreenX(sCatchers.fLeft), -0.5f);
  EXPECT_LE(ScreenX(sCatchers.fRight), fWidth + 0.5f);

  // Row 0 of level 1 (ten rows) starts in view, below the HUD.
  engine::SceneObject* rHud = rRun.Find("HUD");
  ASSERT_NE(rHud, nullptr);
  const float fHudBottom = HudBottom(*rHud);
  // Row 0 has its bubble centres at world y = 0, so its upper rim lies one radius above that.
  const float fRowTop = Game::CConst::BUBBLE_RADIUS;
  EXPECT_GE(ScreenY(fRowTop), ScreenY(fHudBottom) - 1.0f) << "row 0 under the HUD";
  EXPECT_GE(ScreenY(fRowTop), 0.0f);

  // The side edges are drawn on the screen, on the line where a shot turns: between its
  // centre and its rim at the turn.
  for (const char* szEdge : {"Field Edge Left", "Field Edge Right"}) {
    SCOPED_TRACE(szEdge);
    engine::SceneObject* rEdge = rRun.Find(szEdge);
    ASSERT_NE(rEdge, nullptr);
    const engine::SceneObject* rRail = nullptr;
    for (const engine::Transform* rChild : rEdge->GetTransform().Children()) {
      // An edge can have other children as well; only the rail marks the line where shots turn.
      if (rChild->Object().Name() == "Rail") rRail = &rChild->Object();
    }
    ASSERT_NE(rRail, nullptr);
    SExtent sRail;
    AddSprites(*rRail, sRail);
    // The absolute values let one check serve both sides: a left rail from -5.2 to -5.0 and a
    // right one from 5.0 to 5.2 both give 5.0 and 5.2.
    const float fInner = std::min(std::abs(sRail.fLeft), std::abs(sRail.fRight));
    const float fOuter = std::max(std::abs(sRail.fLeft), std::abs(sRail.fRight));
    EXPECT_GE(fInner, Game::CBounceOffWalls::SIDE_LIMIT);
    EXPECT_LE(fOuter, Game::CBounceOffWalls::SIDE_LIMIT + Game::CConst::BUBBLE_RADIUS);
    EXPECT_GE(ScreenX(sRail.fLeft), -0.5f);
    EXPECT_LE(ScreenX(sRail.fRight), fWidth + 0.5f);
    // There is no tolerance here: a rail may run past the screen's top or behind the banner, but
    // it must not stop short of either.
    EXPECT_LE(ScreenY(sRail.fTop), 0.0f);      // from the top of the screen ...
    EXPECT_GE(ScreenY(sRail.fBottom), fFree);  // ... down to the banner
  }
}

// Three portrait sizes, each with and without adverts, so a fault that comes from the banner shows
// up in only one of a pair.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenFitTest,
                         ::testing::Values(SShape{{540, 960}, EAdverts::None}, SShape{{540, 960}, EAdverts::StandIn},
                                           SShape{{768, 1024}, EAdverts::None}, SShape{{768, 1024}, EAdverts::StandIn},
                                           SShape{{1080, 2340}, EAdverts::None},
                                           SShape{{1080, 2340}, EAdverts::StandIn}),
                         ShapeName);

// Window shapes players have, portrait and landscape, phones to monitors.
struct SScreenShape {
  engine::PixelSize sScreen;
};

void PrintTo(const SScreenShape& s, std::ostream* rOut) { *rOut << s.sScreen.width << "x" << s.sScreen.height; }

// Each test runs once per screen size. PlayAt may be called several times in one test, and Run()
// then gives the run it started last.
class ScreenShapeTest : public ShellTest, public ::testing::WithParamInterface<SScreenShape> {
 protected:
  // The play scene of a level (index) on a screen of this shape, its rows all laid.
  Game::CGrid& PlayAt(engine::PixelSize sScreen, int nLevel = 0) {
    // Level 0 writes nothing to the store. For others the values must be stored before Start so
    // that the run opens on that level; index 60 gives section 60 / 10 = 6.
    if (nLevel > 0) {
      Store([&](engine::Settings& rStore) {
        rStore.SetInt("HighestLevel", nLevel);
        rStore.SetInt("CurrentLevel", nLevel);
        rStore.SetInt("CurrentSection", nLevel / 10);
      });
    }
    CRun& rRun = Start("en", "GDPR", EAdverts::None, sScreen);
    // An ASSERT cannot be used here, because it returns without a value and this method returns a
    // reference.
    EXPECT_TRUE(rRun.UntilScene("Game", 4.0f));
    Game::CGrid& rGrid = *rRun.Scenes().FindFirstActive<Game::CGrid>();
    for (int nFrame = 0; nFrame < 20 * 60 && rGrid.IsLoadingLevel(); ++nFrame) rRun.Frame();
    // One more frame after loading, so the measurements see the scene updated with its rows in
    // place.
    rRun.Frame();
    return rGrid;
  }
};

// The size alone is a unique name here, since no size is listed twice and adverts do not vary.
std::string SizeName(const ::testing::TestParamInfo<SScreenShape>& sInfo) {
  return std::to_string(sInfo.param.sScreen.width) + "x" + std::to_string(sInfo.param.sScreen.height);
}

TEST_P(ScreenShapeTest, TheHelpSlidesOutWhollyPastTheScreen) {
  const engine::PixelSize sScreen = GetParam().sScreen;
  Game::CGrid& rGrid = PlayAt(sScreen);
  // at() throws if the list is empty, so the unchecked [0] below is reached only when there is an
  // element.
  ASSERT_NE(rGrid.MessageHelp.at(0), nullptr);
  Game::CMessageHelp& rHelp = *rGrid.MessageHelp[0];
  const auto* rPanel = rHelp.Object().GetComponent<engine::UiElement>();
  ASSERT_NE(rPanel, nullptr);
  // Where its slide out ends, the moment before it is deactivated.
  const float fLeftEdge = Game::HiddenX(rHelp.Object()) - rPanel->Width() * rHelp.GetTransform().LossyScale().x * 0.5f;
  const engine::Camera* rCamera = rGrid.GameCamera->camera;
  // The panel leaves to the right, so once its left edge is beyond the screen's width nothing of
  // it can still show.
  EXPECT_GT(rCamera->WorldToScreen({fLeftEdge, 0.0f}, sScreen).x, static_cast<float>(sScreen.width));
}

// Level 61's full rows have bubbles centred on the field's edges: every column shows whole, and
// both rails, on every shape.
TEST_P(ScreenShapeTest, FullRowsShowWholeBubblesOfEveryColumnAndBothRails) {
  const engine::PixelSize sScreen = GetParam().sScreen;
  // Levels are indexed from 0, so 60 is level 61.
  Game::CGrid& rGrid = PlayAt(sScreen, 60);
  const engine::Camera* rCamera = rGrid.GameCamera->camera;
  const float fWidth = static_cast<float>(sScreen.width);
  // The outer rim of a bubble centred on the field's edge: a field 10 wide with radius 0.5 would
  // reach 5.5 on either side of the centre.
  const float fOuter = Game::CConst::SCREEN_SIZEX * 0.5f + Game::CConst::BUBBLE_RADIUS;
  EXPECT_GE(rCamera->WorldToScreen({-fOuter, 0.0f}, sScreen).x, -0.5f);
  EXPECT_LE(rCamera->WorldToScreen({fOuter, 0.0f}, sScreen).x, fWidth + 0.5f);
  for (const char* szEdge : {"Field Edge Left", "Field Edge Right"}) {
    SCOPED_TRACE(szEdge);
    engine::SceneObject* rEdge = Run().Find(szEdge);
    ASSERT_NE(rEdge, nullptr);
    for (const engine::Transform* rChild : rEdge->GetTransform().Children()) {
      // Only the rail has to fit on the screen; the edge's other children are not held to that.
      if (rChild->Object().Name() != "Rail") continue;
      SExtent sRail;
      AddSprites(rChild->Object(), sRail);
      EXPECT_GE(rCamera->WorldToScreen({sRail.fLeft, 0.0f}, sScreen).x, -0.5f);
      EXPECT_LE(rCamera->WorldToScreen({sRail.fRight, 0.0f}, sScreen).x, fWidth + 0.5f);
    }
  }
}

// What the fit decides, in world units and canvas units.
struct SLaidOut {
  // Half the height of the camera's view in world units, which is what an orthographic size means.
  float fHalfHeight = 0.0f;
  float fCameraY = 0.0f;
  engine::Vec2 sCanvasReference;
  float fViewBottom = 0.0f;
  float fRailTop = 0.0f;
  float fHudBottom = 0.0f;
};

// Copies the numbers out of the running scene, so the result stays usable after another run has
// been started. The level must be laid and the named objects present, since their pointers are
// used directly.
SLaidOut LaidOut(CRun& rRun, const Game::CGrid& rGrid) {
  SLaidOut s;
  const engine::Camera* rCamera = rGrid.GameCamera->camera;
  s.fHalfHeight = rCamera->OrthographicSize();
  s.fCameraY = rCamera->GetTransform().Position().y;
  const engine::Canvas* rCanvas = rRun.Find("HUD Canvas")->GetComponent<engine::Canvas>();
  s.sCanvasReference = rCanvas->ReferenceResolution();
  s.fViewBottom = rRun.Find("View Bottom")->GetTransform().Position().y;
  SExtent sRail;
  // This measures all sprites of the left edge and not just its rail, so fRailTop is the highest
  // point of the whole edge.
  AddSprites(*rRun.Find("Field Edge Left"), sRail);
  s.fRailTop = sRail.fTop;
  s.fHudBottom = HudBottom(*rRun.Find("HUD"));
  return s;
}

// A window resized (or made full screen) while a level is on shows it as a game started at
// the new size does: the same view, canvas, HUD and field edges.
TEST_P(ScreenShapeTest, AResizeFitsTheViewAsAStartAtThatSizeDoes) {
  const engine::PixelSize sScreen = GetParam().sScreen;
  const SLaidOut sFresh = LaidOut(Run(), PlayAt(sScreen));
  // One portrait and one landscape start, so most target sizes are reached from both kinds. Where
  // the target equals the start, the resize changes nothing and the layout must simply stay as it
  // was.
  for (const engine::PixelSize sFrom : {engine::PixelSize{540, 960}, engine::PixelSize{1280, 720}}) {
    SCOPED_TRACE(testing::Message() << "from " << sFrom.width << "x" << sFrom.height);
    Game::CGrid& rGrid = PlayAt(sFrom);
    // Only the device's size changes here; the level is not started again, so the running scene
    // has to notice it in the two frames that follow.
    Run().Platform().GetDevice().SetScreenSize(sScreen.width, sScreen.height);
    Run().Frames(2);
    const SLaidOut sResized = LaidOut(Run(), rGrid);
    // The values are floats reached by different steps, so they are compared within small
    // tolerances and not for equality.
    EXPECT_NEAR(sResized.fHalfHeight, sFresh.fHalfHeight, 1e-4f);
    EXPECT_NEAR(sResized.fCameraY, sFresh.fCameraY, 1e-3f);
    EXPECT_NEAR(sResized.sCanvasReference.x, sFresh.sCanvasReference.x, 1e-2f);
    EXPECT_NEAR(sResized.sCanvasReference.y, sFresh.sCanvasReference.y, 1e-2f);
    EXPECT_NEAR(sResized.fViewBottom, sFresh.fViewBottom, 1e-3f);
    EXPECT_NEAR(sResized.fRailTop, sFresh.fRailTop, 1e-3f);
    EXPECT_NEAR(sResized.fHudBottom, sFresh.fHudBottom, 1e-3f);
    // The top row stays clear of the HUD.
    EXPECT_GE(sResized.fHudBottom, Game::CConst::BUBBLE_RADIUS - 0.02f) << "the HUD covers the top row";
  }
}

// Each dialog that stops play dims the whole screen behind it, on every shape.
TEST_P(ScreenShapeTest, EveryModalDialogDimsTheWholeScreen) {
  const engine::PixelSize sScreen = GetParam().sScreen;
  struct SDialog {
    const char* szName;
    std::function<void(Game::CGrid&)> fnShow;
  };
  // The first two open through their button handlers. The lost and won dialogs are shown directly,
  // so no level has to be played to its end.
  const SDialog sDialogs[] = {
      {"MessagePaused", [](Game::CGrid& rGrid) { rGrid.OnButtonPausedClicked(); }},
      {"MessageVolume", [](Game::CGrid& rGrid) { rGrid.OnButtonVolumeClicked(); }},
      {"MessageLost", [](Game::CGrid& rGrid) { rGrid.MessageLost->Show(0); }},
      {"MessageWon", [](Game::CGrid& rGrid) { rGrid.MessageWon->Show(0, 100, 1); }},
  };
  for (const SDialog& sDialog : sDialogs) {
    SCOPED_TRACE(sDialog.szName);
    // A new start for each dialog, so the one before is not still open behind it.
    Game::CGrid& rGrid = PlayAt(sScreen);
    sDialog.fnShow(rGrid);
    // Gives the dialog time to open before its veil is measured.
    Run().Seconds(0.6f);
    engine::SceneObject* rDialog = Run().Find(sDialog.szName);
    ASSERT_NE(rDialog, nullptr);
    const engine::SceneObject* rVeil = nullptr;
    for (const engine::Transform* rChild : rDialog->GetTransform().Children()) {
      if (rChild->Object().Name() == "Veil") rVeil = &rChild->Object();
    }
    ASSERT_NE(rVeil, nullptr) << "no veil";
    const auto* rImage = rVeil->GetComponent<engine::UiImage>();
    // A veil of the right size that is not visible would dim nothing, so this is checked before
    // the corners.
    ASSERT_TRUE(rImage->Visible());
    const engine::Vec3 sAt = rVeil->GetTransform().Position();
    const engine::Vec3 sScale = rVeil->GetTransform().LossyScale();
    // Width and height are in canvas units; the scale turns them into the world units the camera
    // expects.
    const float fHalfW = rImage->Width() * std::abs(sScale.x) * 0.5f;
    const float fHalfH = rImage->Height() * std::abs(sScale.y) * 0.5f;
    const engine::Camera* rCamera = rGrid.GameCamera->camera;
    // The upper corner adds the half height because world y grows upwards. On an 800x600 screen
    // the two corners must land at or beyond (0, 0) and (800, 600).
    const engine::Vec2 sTopLeft = rCamera->WorldToScreen({sAt.x - fHalfW, sAt.y + fHalfH}, sScreen);
    const engine::Vec2 sBottomRight = rCamera->WorldToScreen({sAt.x + fHalfW, sAt.y - fHalfH}, sScreen);
    EXPECT_LE(sTopLeft.x, 0.0f);
    EXPECT_LE(sTopLeft.y, 0.0f);
    EXPECT_GE(sBottomRight.x, static_cast<float>(sScreen.width));
    EXPECT_GE(sBottomRight.y, static_cast<float>(sScreen.height));
  }
}

// Portrait and landscape shapes from narrow to wide. 540x960 and 1280x720 are also the sizes the
// resize test starts from.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         ::testing::Values(SScreenShape{{540, 960}}, SScreenShape{{1080, 2340}},
                                           SScreenShape{{1920, 1080}}, SScreenShape{{800, 600}},
                                           SScreenShape{{768, 1024}}, SScreenShape{{1280, 720}},
                                           SScreenShape{{1920, 2400}}),
                         SizeName);

}  // namespace
}  // namespace shell_test
