// Headless drawing: colours at chosen pixels of small scenes.
#include <SDL_image.h>

#include <filesystem>

#include "engine/render/canvas.h"
#include "engine/render/particle_system.h"
#include "engine/render/ui.h"
#include "platform_fixture.h"

namespace platform_test {
namespace {

// World (x, y) to the pixel under it on this fixture's screen.
int Px(float x) { return static_cast<int>(270.0f + x * 100.0f); }
int Py(float y) { return static_cast<int>(480.0f - y * 100.0f); }

TEST_F(PlatformTest, SpriteTintAndAlphaShowInThePicture) {
  Square("Red", {-1.5f, 2.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  Square("Half white", {0.0f, 2.0f}, {1.0f, 1.0f, 1.0f, 0.5f});
  Square("Under", {1.5f, 2.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  Square("Half green over red", {1.5f, 2.0f}, {0.0f, 1.0f, 0.0f, 0.5f});
  auto* hidden = Square("Hidden", {0.0f, -2.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  hidden->SetVisible(false);
  camera->SetBackgroundColor({0.0f, 0.0f, 0.2f, 1.0f});
  Frames();

  EXPECT_TRUE(Near(Pixel(Px(-1.5f), Py(2.0f)), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(Px(0.0f), Py(2.0f)), 128, 128, 153));
  EXPECT_TRUE(Near(Pixel(Px(1.5f), Py(2.0f)), 128, 128, 0));
  EXPECT_TRUE(Near(Pixel(Px(0.0f), Py(-2.0f)), 0, 0, 51));
  // The square covers exactly one unit: 100 px.
  EXPECT_TRUE(Near(Pixel(Px(-1.5f) - 48, Py(2.0f)), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(Px(-1.5f) - 53, Py(2.0f)), 0, 0, 51));
}

TEST_F(PlatformTest, SortingLayerThenOrderThenCreationDecideWhatIsOnTop) {
  struct Case {
    const char* layerA;
    int orderA;
    const char* layerB;
    int orderB;
    bool aOnTop;  // A is always created first
  };
  const Case cases[] = {
      {"Default", 0, "Default", 0, false},       // later creation wins a tie
      {"Default", 1, "Default", 0, true},        // order within the layer
      {"Foreground", -5, "Default", 10, true},   // the layer beats the order
      {"No such layer", 1, "Default", 0, true},  // an unknown layer sorts as Default
      {"Default", 0, "Background", 3, true},
  };
  float y = -4.0f;
  for (const Case& c : cases) {
    SpriteRenderer* a = Square("A", {0.0f, y}, {1.0f, 0.0f, 0.0f, 1.0f});
    a->SetSortingLayer(c.layerA);
    a->SetSortingOrder(c.orderA);
    SpriteRenderer* b = Square("B", {0.0f, y}, {0.0f, 0.0f, 1.0f, 1.0f});
    b->SetSortingLayer(c.layerB);
    b->SetSortingOrder(c.orderB);
    y += 2.0f;
  }
  Frames();
  y = -4.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layerA) + " " + std::to_string(c.orderA) + " vs " + c.layerB + " " +
                 std::to_string(c.orderB));
    if (c.aOnTop) {
      EXPECT_TRUE(Near(Pixel(Px(0.0f), Py(y)), 255, 0, 0));
    } else {
      EXPECT_TRUE(Near(Pixel(Px(0.0f), Py(y)), 0, 0, 255));
    }
    y += 2.0f;
  }
}

TEST_F(PlatformTest, InactiveObjectsAndScaledSpritesDrawAsExpected) {
  SpriteRenderer* parentSquare = Square("Parent", {-1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  SpriteRenderer* child = Square("Child", {1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, &parentSquare->Object());
  child->GetTransform().SetPosition({1.5f, 0.0f, 0.0f});
  child->GetTransform().SetLocalScale({2.0f, 0.5f, 1.0f});
  Frames();
  EXPECT_TRUE(Near(Pixel(Px(1.5f) + 90, Py(0.0f)), 0, 255, 0));  // twice as wide
  EXPECT_TRUE(Near(Pixel(Px(1.5f), Py(0.0f) - 35), 0, 0, 0));    // half as tall

  parentSquare->Object().SetActive(false);
  Frames();
  EXPECT_TRUE(Near(Pixel(Px(-1.0f), Py(0.0f)), 0, 0, 0));
  EXPECT_TRUE(Near(Pixel(Px(1.5f), Py(0.0f)), 0, 0, 0));
}

TEST_F(PlatformTest, CanvasDrawsOverTheWorld) {
  Square("World", {0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  SceneObject* canvasObject = Scene().CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->SetReferenceResolution({540.0f, 960.0f});
  SceneObject* panel = Scene().CreateObject("Panel", canvasObject);
  panel->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  auto* image = panel->AddComponent<UiImage>();
  image->SetSize({40.0f, 40.0f});
  image->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
  image->SetSortingLayer("Background");  // layers order within a canvas, never below the world
  Frames();
  EXPECT_TRUE(Near(Pixel(270, 480), 0, 0, 255));
  EXPECT_TRUE(Near(Pixel(270 + 30, 480), 255, 0, 0));
}

TEST_F(PlatformTest, AWorldDrawableLentToACanvasDrawsOverItsElementsInItsWorldPlace) {
  SceneObject* canvasObject = Scene().CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->SetReferenceResolution({540.0f, 960.0f});
  auto* panel = Scene().CreateObject("Panel", canvasObject)->AddComponent<UiImage>();
  panel->SetSize({400.0f, 400.0f});
  panel->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
  panel->SetSortingLayer("Foreground");
  SpriteRenderer* over = Square("Over", {1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  Square("Under", {-1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
  // Within the canvas the layer and order still decide.
  SpriteRenderer* below = Square("Below", {0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f});
  for (SpriteRenderer* square : {over, below}) square->SetDrawCanvas(canvas);
  over->SetSortingLayer("Foreground");
  over->SetSortingOrder(1);
  below->SetSortingLayer("Background");
  Frames();
  EXPECT_TRUE(Near(Pixel(Px(1.0f), Py(0.0f)), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(Px(-1.0f), Py(0.0f)), 0, 0, 255));
  EXPECT_TRUE(Near(Pixel(Px(0.0f), Py(1.0f)), 0, 0, 255));
  // Its square is the one it has in the world: it ends half a unit from its centre.
  EXPECT_TRUE(Near(Pixel(Px(1.0f) + 48, Py(0.0f)), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(Px(1.0f) + 53, Py(0.0f)), 0, 0, 255));

  // Lent back, or with its canvas gone, it draws with the world again.
  over->SetDrawCanvas(nullptr);
  Frames();
  EXPECT_TRUE(Near(Pixel(Px(1.0f), Py(0.0f)), 0, 0, 255));
  over->SetDrawCanvas(canvas);
  canvasObject->Destroy();
  Frames();
  EXPECT_EQ(over->DrawCanvas(), nullptr);
  EXPECT_TRUE(Near(Pixel(Px(1.0f), Py(0.0f)), 255, 0, 0));
}

TEST_F(PlatformTest, TextLabelsDrawTheirLines) {
  SceneObject* object = Scene().CreateObject("Label");
  auto* label = object->AddComponent<TextLabel>();
  label->SetText("HH\nHH");
  label->SetFontSize(0.6f);
  Frames();
  // Bright pixels in a band above the anchor and in one below it: two lines.
  auto brightIn = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 200; x < 340; ++x) n += Pixel(x, y).r > 128 ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(brightIn(400, 478), 50);
  EXPECT_GT(brightIn(482, 560), 50);
  EXPECT_EQ(brightIn(100, 300), 0);
}

TEST_F(PlatformTest, ParticlesDrawInTheirStartColour) {
  SceneObject* object = Scene().CreateObject("Sparks");
  auto* particles = object->AddComponent<ParticleSystem>();
  particles->SetEmissionRate(0.0f);
  particles->SetStartSpeed(0.0f);
  particles->SetStartSize(1.0f);
  particles->SetLifetime(10.0f);
  particles->SetAlphaOverLife({1.0f, 1.0f});
  particles->SetStartColor({0.0f, 1.0f, 0.0f, 1.0f});
  particles->EmitParticles(1);
  Frames();
  EXPECT_TRUE(Near(Pixel(270, 480), 0, 255, 0, 12));  // the soft dot is solid at its centre
  EXPECT_TRUE(Near(Pixel(270 + 60, 480), 0, 0, 0));   // and ends within its size
}

TEST_F(PlatformTest, ScreenshotWritesTheLastFrame) {
  Square("Red", {0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  Frames();
  const auto file = std::filesystem::path(HEXPOP_BINARY_DIR) / "hexpop_platform_shot.png";
  ASSERT_TRUE(platform->GetRenderer().SaveScreenshot(file));
  SDL_Surface* shot = IMG_Load(file.string().c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 540);
  EXPECT_EQ(shot->h, 960);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  const auto* row =
      reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) + 480 * rgba->pitch);
  EXPECT_EQ(row[270], 0xffff0000u);
  EXPECT_EQ(row[10], 0xff000000u);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(shot);
  std::filesystem::remove(file);

  EXPECT_FALSE(platform->GetRenderer().SaveScreenshot("/nonexistent-folder/shot.png"));
}

TEST_F(PlatformTest, ResizingTheScreenRedrawsAtTheNewSize) {
  Square("Red", {0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
  platform->GetDevice().SetScreenSize(300, 400);
  Frames();
  EXPECT_EQ(platform->GetDevice().ScreenWidth(), 300);
  // 400 px for 9.6 units: the square is 41.7 px wide around the centre.
  EXPECT_TRUE(Near(Pixel(150, 200), 255, 0, 0));
  EXPECT_TRUE(Near(Pixel(150 + 25, 200), 0, 0, 0));
}

}  // namespace
}  // namespace platform_test
