// Screen and world: the camera's mapping and the canvas scale.
#include "engine/render/canvas.h"
#include "engine/render/ui.h"
#include "platform_fixture.h"

namespace platform_test {
namespace {

TEST_F(PlatformTest, ScreenToWorldAndBackForScreenShapes) {
  struct Case {
    PixelSize screen;
    float halfWidth;  // world units from the centre to the right edge at half-height 6.4
  };
  const Case cases[] = {
      {{540, 960}, 3.6f},       // 9:16
      {{1080, 1920}, 3.6f},     // the same shape, more pixels
      {{768, 1024}, 4.8f},      // 3:4 tablet
      {{1080, 2520}, 2.7429f},  // 9:21
      {{800, 800}, 6.4f},
  };
  camera->SetOrthographicSize(6.4f);
  camera->GetTransform().SetPosition({0.5f, -2.0f, -10.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    const auto w = static_cast<float>(c.screen.width);
    const auto h = static_cast<float>(c.screen.height);
    const Vec2 centre = camera->ScreenToWorld({w / 2, h / 2}, c.screen);
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.y, -2.0f, 1e-4f);
    const Vec2 topLeft = camera->ScreenToWorld({0.0f, 0.0f}, c.screen);
    EXPECT_NEAR(topLeft.x, 0.5f - c.halfWidth, 1e-3f);
    EXPECT_NEAR(topLeft.y, -2.0f + 6.4f, 1e-4f);
    const Vec2 bottomRight = camera->ScreenToWorld({w, h}, c.screen);
    EXPECT_NEAR(bottomRight.x, 0.5f + c.halfWidth, 1e-3f);
    EXPECT_NEAR(bottomRight.y, -2.0f - 6.4f, 1e-4f);
    const Vec2 back = camera->WorldToScreen(camera->ScreenToWorld({123.0f, 45.0f}, c.screen), c.screen);
    EXPECT_NEAR(back.x, 123.0f, 1e-3f);
    EXPECT_NEAR(back.y, 45.0f, 1e-3f);
  }
  // Without a size, the mapping uses the running screen (540x960 here).
  const Vec2 corner = camera->ScreenToWorld({540.0f, 0.0f});
  EXPECT_NEAR(corner.x, 0.5f + 3.6f, 1e-4f);
}

TEST_F(PlatformTest, CanvasScaleMatchesWidthOrHeightOnALogScale) {
  struct Case {
    Vec2 reference;
    float match;
    PixelSize screen;
    float scale;
  };
  const Case cases[] = {
      {{720, 1280}, 0.5f, {540, 960}, 0.75f},
      {{720, 1280}, 0.5f, {1080, 1920}, 1.5f},
      {{720, 1280}, 0.0f, {768, 1024}, 768.0f / 720.0f},
      {{720, 1280}, 1.0f, {768, 1024}, 0.8f},
      {{720, 1280}, 0.5f, {1080, 1280}, 1.2247449f},  // sqrt(1.5 x 1)
      {{857.14f, 1280}, 0.5f, {960, 1344}, 1.0845f},
  };
  SceneObject* object = Scene().CreateObject("Canvas");
  auto* canvas = object->AddComponent<Canvas>();
  for (const Case& c : cases) {
    canvas->SetReferenceResolution(c.reference);
    canvas->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.scale, 1e-3f);
    const Vec2 size = canvas->Size(c.screen);
    EXPECT_NEAR(size.x * canvas->ScaleFactor(c.screen), static_cast<float>(c.screen.width), 1e-2f);
  }
}

TEST_F(PlatformTest, CanvasOnACameraGivesInterfaceObjectsWorldPositions) {
  camera->SetOrthographicSize(6.4f);  // 75 px per world unit on 540x960
  camera->GetTransform().SetPosition({0.0f, 3.0f, -10.0f});
  SceneObject* canvasObject = Scene().CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->SetReferenceResolution({720.0f, 1280.0f});
  canvas->SetCamera(camera);
  SceneObject* dialog = Scene().CreateObject("Dialog", canvasObject);
  auto* image = dialog->AddComponent<UiImage>();
  image->SetSize({100.0f, 100.0f});
  Frames();

  // The canvas sits on the camera: a local point (0, 0) is the middle of the view.
  EXPECT_NEAR(dialog->GetTransform().Position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(dialog->GetTransform().Position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(image->ScreenCentre().x, 270.0f, 1e-2f);
  // 100 canvas units are 75 px at this scale (0.75), whatever the camera.
  EXPECT_TRUE(image->Contains({270.0f + 36.0f, 480.0f}));
  EXPECT_FALSE(image->Contains({270.0f + 39.0f, 480.0f}));

  // World x = 10 is off the right of an 7.2-unit-wide view.
  dialog->GetTransform().SetPosition({10.0f, 3.0f, 0.0f});
  EXPECT_GT(image->ScreenCentre().x, 540.0f);
  EXPECT_NEAR(image->ScreenCentre().x, 270.0f + 10.0f * 75.0f, 1e-2f);
}

}  // namespace
}  // namespace platform_test
