// Screen fit, scrolling and touch conversion of the play camera; panel, canvas and background.
#include <algorithm>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite_renderer.h"
#include "game/launcher/panel.h"
#include "game/view/background.h"
#include "game/view/canvas_fit.h"
#include "launcher_fixture.h"
#include "levels/levels.h"

namespace launcher_test {
namespace {

class CameraTest : public LauncherTest {
 protected:
  CGameCamera* MakeCamera() {
    engine::SceneObject* rObject = Scene().CreateObject("Camera");
    rObject->AddComponent<engine::Camera>();
    return rObject->AddComponent<CGameCamera>();
  }
};

TEST_F(CameraTest, FitShowsTheFieldWidthAndSpendsExtraHeightAbove) {
  // Whichever shape, the camera's half-height, offset and panel follow the fit; the view shows
  // the field's width with the outer bubbles of full rows (8.8) and, under the HUD, the field's
  // 12.8 units of height, with no more room to spare in one of the two.
  struct Case {
    engine::PixelSize sScreen;
    bool bWiderThanTheField;  // too squat to show both at the width: the height wins
  };
  const Case sCases[] = {
      {{540, 960}, false},    // 9:16 phone: the width, whole outer bubbles and all
      {{768, 1024}, true},    // 3:4 tablet
      {{540, 1260}, false},   // 9:21 phone: the whole width, no longer cut at the sides
      {{1080, 2340}, false},  // a tall phone
      {{800, 1280}, true},    // the play field's own 1.6
  };
  for (const Case& c : sCases) {
    SCOPED_TRACE(testing::Message() << c.sScreen.width << "x" << c.sScreen.height);
    MakePlatform(c.sScreen);
    CGameCamera* rGameCamera = MakeCamera();
    engine::SceneObject* rPanel = Scene().CreateObject("Panel");
    rPanel->AddComponent<CPanel>();

    ASSERT_NE(rGameCamera->camera, nullptr);
    const CGameCamera::SFit sFit = CGameCamera::Fit(c.sScreen);
    const float fVisible = rGameCamera->VisibleHeight();
    EXPECT_NEAR(fVisible, sFit.fVisibleHeight, 1e-4f);
    EXPECT_NEAR(rGameCamera->camera->OrthographicSize(), fVisible * 0.5f, 1e-4f);
    EXPECT_NEAR(rGameCamera->m_fPositionOffset, (12.8f - fVisible) * 0.5f, 1e-4f);
    EXPECT_NEAR(rPanel->GetTransform().Position().y, rGameCamera->m_fPositionOffset, 1e-4f);
    EXPECT_EQ(rPanel->GetTransform().Position().x, 0.0f);
    EXPECT_EQ(rGameCamera->camera->BottomInset(), 0);

    const float fWidth = rGameCamera->camera->ViewSize(c.sScreen).x;
    const float fHud = CGameCamera::HUD_ROOM * static_cast<float>(c.sScreen.width) /
                       std::max(CGameCamera::CANVAS_WIDTH, 1200.0f * c.sScreen.width / c.sScreen.height) /
                       rGameCamera->camera->PixelsPerUnit(c.sScreen);
    EXPECT_GE(fWidth, CGameCamera::VIEW_WIDTH - 1e-3f);
    EXPECT_GE(fVisible - fHud, 12.8f - 1e-3f);
    if (c.bWiderThanTheField) {
      EXPECT_GT(fWidth, CGameCamera::VIEW_WIDTH + 1e-3f);
      EXPECT_NEAR(fVisible - fHud, 12.8f, 1e-3f);
    } else {
      EXPECT_NEAR(fWidth, CGameCamera::VIEW_WIDTH, 1e-3f);
    }
  }
}

TEST_F(CameraTest, ABannerTakesItsStripOffTheBottomOfTheView) {
  const engine::PixelSize sScreen{768, 1024};
  const CGameCamera::SFit sNone = CGameCamera::Fit(sScreen, 0);
  const CGameCamera::SFit sBanner = CGameCamera::Fit(sScreen, 115);
  EXPECT_EQ(sBanner.nBottomInset, 115);
  // The field keeps its height above the strip: the view grows wider instead.
  EXPECT_LT(sBanner.fPixelsPerUnit, sNone.fPixelsPerUnit);
  EXPECT_NEAR(sBanner.fVisibleHeight * sBanner.fPixelsPerUnit, 1024.0f - 115.0f, 1e-2f);
  // Nothing sensible leaves less than half the screen to play on.
  EXPECT_EQ(CGameCamera::Fit(sScreen, 900).nBottomInset, 512);

  // The camera draws the view into the screen above the strip.
  CGameCamera* rGameCamera = MakeCamera();
  rGameCamera->camera->SetOrthographicSize(sBanner.fVisibleHeight * 0.5f);
  rGameCamera->camera->SetBottomInset(sBanner.nBottomInset);
  rGameCamera->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  const engine::Vec2 sBottom = rGameCamera->camera->WorldToScreen({0.0f, -sBanner.fVisibleHeight * 0.5f}, sScreen);
  const engine::Vec2 sTop = rGameCamera->camera->WorldToScreen({0.0f, sBanner.fVisibleHeight * 0.5f}, sScreen);
  EXPECT_NEAR(sBottom.y, 1024.0f - 115.0f, 1e-2f);
  EXPECT_NEAR(sTop.y, 0.0f, 1e-2f);
  const engine::Vec2 sBack = rGameCamera->camera->ScreenToWorld(sBottom, sScreen);
  EXPECT_NEAR(sBack.y, -sBanner.fVisibleHeight * 0.5f, 1e-4f);
}

TEST_F(CameraTest, ScrollStepsAtMostOneStepAFrameAndSnapsOntoTheTarget) {
  CGameCamera* rGameCamera = MakeCamera();
  engine::Transform& rTransform = rGameCamera->GetTransform();
  rTransform.SetPosition({0.0f, 2.0f, 0.0f});
  const float fTarget = 1.0f;  // one unit down

  // The bottom of the view ends 6.4 below the given lowest bubble.
  engine::RoutineHandle hScroll =
      rGameCamera->StartRoutine(rGameCamera->CoScrollToBottomBubble(fTarget + rGameCamera->m_fPositionOffset));
  std::vector<float> fSteps;
  float fLast = 2.0f;
  for (int nFrame = 0; nFrame < 30 && !hScroll.Done(); ++nFrame) {
    const float fY = rTransform.Position().y;
    fSteps.push_back(fLast - fY);
    fLast = fY;
    Frames(1);
  }
  fSteps.push_back(fLast - rTransform.Position().y);
  ASSERT_TRUE(hScroll.Done());
  ASSERT_EQ(fSteps.size(), 13u);  // twelve steps of 0.08, then the snap
  for (std::size_t n = 0; n < 12; ++n) EXPECT_NEAR(fSteps[n], 0.08f, 1e-4f) << n;
  EXPECT_NEAR(fSteps[12], 0.04f, 1e-4f);
  EXPECT_EQ(rTransform.Position().y, fTarget);
  // Whatever the screen, the view's bottom edge ends 6.4 below the lowest bubble.
  const float fLowest = fTarget + rGameCamera->m_fPositionOffset;
  EXPECT_NEAR(rTransform.Position().y - rGameCamera->camera->OrthographicSize(), fLowest - 6.4f, 1e-4f);

  // Closer than a step: placed at once, without a wait; the x and depth go to 0.
  rTransform.SetPosition({0.5f, 1.05f, 3.0f});
  hScroll = rGameCamera->StartRoutine(rGameCamera->CoScrollToBottomBubble(fTarget + rGameCamera->m_fPositionOffset));
  EXPECT_TRUE(hScroll.Done());
  EXPECT_EQ(rTransform.Position(), (engine::Vec3{0.0f, fTarget, 0.0f}));
}

TEST_F(CameraTest, ScreenToWorldPointReadsTheTouchNotTheVector) {
  CGameCamera* rGameCamera = MakeCamera();
  rGameCamera->GetTransform().SetPosition({0.0f, -3.0f, 0.0f});
  Input().ScriptPressWorld({1.25f, -2.5f});
  Frames(1);
  for (engine::Vec2 sIn : {engine::Vec2{0.0f, 0.0f}, engine::Vec2{99.0f, -7.0f}}) {
    engine::Vec2 sVector = sIn;
    rGameCamera->ScreenToWorldPoint(sVector);
    EXPECT_NEAR(sVector.x, 1.25f, 1e-3f);
    EXPECT_NEAR(sVector.y, -2.5f, 1e-3f);
  }
}

TEST_F(CameraTest, CanvasGainsWidthOnlyOnScreensWiderThanThreeToTwo) {
  struct Case {
    engine::PixelSize sScreen;
    engine::Vec2 sReference;
  };
  const Case sCases[] = {
      {{1000, 1400}, {857.14f, 1280.0f}},  // 1.4
      {{1000, 1500}, {800.0f, 1280.0f}},   // exactly 1.5 keeps the scene's
      {{540, 960}, {800.0f, 1280.0f}},
      {{1024, 768}, {1600.0f, 1280.0f}},  // landscape, 0.75
  };
  for (const Case& c : sCases) {
    SCOPED_TRACE(testing::Message() << c.sScreen.width << "x" << c.sScreen.height);
    MakePlatform(c.sScreen);
    engine::SceneObject* rObject = Scene().CreateObject("Canvas");
    auto* rScaler = rObject->AddComponent<engine::Canvas>();
    rScaler->SetReferenceResolution({800.0f, 1280.0f});
    rObject->AddComponent<CCanvas>(rScaler);
    EXPECT_NEAR(rScaler->ReferenceResolution().x, c.sReference.x, 0.01f);
    EXPECT_NEAR(rScaler->ReferenceResolution().y, c.sReference.y, 0.01f);
  }
}

TEST_F(CameraTest, BackgroundShowsTheSectionOfTheCurrentLevel) {
  CLevels::SetCurrentLevel(57);
  engine::SceneObject* rObject = Scene().CreateObject("Background");
  auto* rSprite = rObject->AddComponent<engine::SpriteRenderer>();
  auto* rBackground = rObject->AddComponent<CBackground>();
  rBackground->SpriteComponent = rSprite;
  rBackground->LoadSectionSprites();
  ASSERT_TRUE(rBackground->BackgroundSprite5.IsValid());
  Frames(1);
  EXPECT_EQ(rSprite->GetSprite(), rBackground->BackgroundSprite5);
  EXPECT_EQ(rSprite->GetSprite().Name(), "background_section_5");

  // A section outside the ten leaves the picture alone.
  rBackground->ShowSection(10);
  EXPECT_EQ(rSprite->GetSprite(), rBackground->BackgroundSprite5);
}

}  // namespace
}  // namespace launcher_test
