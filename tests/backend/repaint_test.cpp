// Painting only what changed: the picture equals a whole repaint, an unchanged frame paints
// and presents nothing, pictures are rasterised at the size they are drawn, and the window's
// renderer is chosen from the GL driver's name.
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <tuple>
#include <vector>

#include "engine/backend/painter.h"
#include "engine/backend/sdl/renderer_choice.h"
#include "engine/backend/sdl/window_renderer.h"
#include "engine/render/assets.h"
#include "engine/render/particle_system.h"
#include "platform_fixture.h"

namespace platform_test {
namespace {

std::vector<std::uint32_t> Pixels(const SDL_Surface* s) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  for (int y = 0; y < s->h; ++y) {
    std::memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w),
                static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4u);
  }
  return out;
}

class RepaintTest : public PlatformTest {
 protected:
  backend::NullRenderer& Null() { return static_cast<backend::NullRenderer&>(platform->GetRenderer()); }

  // Paints the frame's changes, then the whole frame again, and counts the pixels that differ.
  int Mismatches() {
    const std::vector<std::uint32_t> changes = Pixels(Null().Surface());
    const std::vector<std::uint32_t> whole = Pixels(Null().RepaintWhole());
    int n = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) n += (changes[i] & 0xffffffu) != (whole[i] & 0xffffffu) ? 1 : 0;
    return n;
  }
};

// A small scene of everything that moves differently: a sprite sliding by fractions of a
// pixel, one growing through sizes, one turning, a text that changes, particles, a sprite
// that comes and goes in the middle of the list, and overlapping half-transparent layers.
TEST_F(RepaintTest, PaintingTheChangesGivesTheSamePixelsAsAWholeRepaint) {
  Sprite ball = Sprite::Load("engine-test/ball");
  Sprite star = Sprite::Load("engine-test/star");
  SceneObject* back = Scene().CreateObject("Backdrop");
  back->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/backdrop"))->SetSortingLayer("Background");
  back->GetTransform().SetLocalScale({5.4f, 9.6f, 1.0f});
  std::vector<SpriteRenderer*> still;
  for (int i = 0; i < 12; ++i) {
    still.push_back(Square("Still", {-2.2f + 0.4f * static_cast<float>(i), 3.0f}, {0.2f, 0.8f, 0.4f, 0.6f}));
  }
  SceneObject* slider = Scene().CreateObject("Slider");
  slider->AddComponent<SpriteRenderer>(ball)->SetColor({1.0f, 0.4f, 0.2f, 0.8f});
  SceneObject* grower = Scene().CreateObject("Grower");
  grower->AddComponent<SpriteRenderer>(ball);
  SceneObject* turner = Scene().CreateObject("Turner");
  turner->AddComponent<SpriteRenderer>(star);
  turner->GetTransform().SetPosition({1.2f, -1.5f, 0.0f});
  SceneObject* label = Scene().CreateObject("Label");
  auto* text = label->AddComponent<TextLabel>();
  label->GetTransform().SetPosition({0.0f, -3.5f, 0.0f});
  auto* sparks = Scene().CreateObject("Sparks")->AddComponent<ParticleSystem>();
  sparks->GetTransform().SetPosition({-1.0f, 0.5f, 0.0f});
  sparks->SetEmissionRate(40.0f);
  sparks->SetSpreadAngle(360.0f);

  int worst = 0;
  for (int f = 0; f < 90; ++f) {
    const float t = static_cast<float>(f);
    slider->GetTransform().SetPosition({-2.0f + 0.037f * t, 1.0f + 0.011f * t, 0.0f});
    const float s = 0.2f + 0.015f * t;
    grower->GetTransform().SetLocalScale({s, s, 1.0f});
    grower->GetTransform().SetPosition({0.5f, 2.0f - 0.02f * t, 0.0f});
    turner->GetTransform().SetRotation(3.7f * t);
    text->SetText("Score " + std::to_string(f / 7 * 10));
    still[static_cast<std::size_t>(f) % still.size()]->SetVisible(f % 5 != 0);
    if (f == 60) sparks->SetEmissionRate(0.0f);
    Frames();
    const int m = Mismatches();
    worst = std::max(worst, m);
    EXPECT_EQ(m, 0) << "frame " << f;
  }
  EXPECT_EQ(worst, 0);
}

TEST_F(RepaintTest, AnUnchangedFramePaintsNothingAndAMoveOnlyItsOldAndNewPlace) {
  for (int i = 0; i < 6; ++i) Square("Still", {-2.0f + 0.8f * static_cast<float>(i), 2.0f}, {0.9f, 0.3f, 0.3f, 1.0f});
  SpriteRenderer* mover = Square("Mover", {0.0f, -2.0f}, {0.3f, 0.3f, 0.9f, 1.0f});
  Frames();
  Null().Surface();
  EXPECT_TRUE(Null().LastPaint().full);
  const std::int64_t painted = Null().PaintedFrames();

  Frames(3);
  Null().Surface();
  EXPECT_TRUE(Null().LastPaint().Nothing());
  EXPECT_EQ(Null().PaintedFrames(), painted);

  // One unit to the right: the old and the new square, 100 px each, side by side.
  mover->GetTransform().SetPosition({1.0f, -2.0f, 0.0f});
  Frames();
  Null().Surface();
  const backend::PaintResult& paint = Null().LastPaint();
  ASSERT_FALSE(paint.full);
  ASSERT_EQ(paint.rects.size(), 1u);
  EXPECT_EQ(paint.rects[0].x, 220);
  EXPECT_EQ(paint.rects[0].y, 630);
  EXPECT_EQ(paint.rects[0].w, 200);
  EXPECT_EQ(paint.rects[0].h, 100);
  EXPECT_EQ(Null().PaintedFrames(), painted + 1);
}

TEST_F(RepaintTest, AnUnchangedFramePresentsNothingInAWindow) {
  // SDL's offscreen video driver gives the window real pixels without a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string error;
  auto window = backend::WindowRenderer::Create({120, 160}, FontFile(), backend::RendererMode::Software, error);
  unsetenv("SDL_VIDEODRIVER");
  ASSERT_TRUE(window) << error;
  platform->GetEngine().RemoveSubsystem(&platform->GetRenderer());
  platform->GetEngine().AddSubsystem(window.get());
  Square("Square", {0.0f, 0.0f}, {0.5f, 0.5f, 0.5f, 1.0f});
  Frames();
  const std::int64_t presents = window->Presents();
  EXPECT_GE(presents, 1);
  Frames(5);
  EXPECT_EQ(window->Presents(), presents);
  EXPECT_TRUE(window->LastPaint().Nothing());
  camera->SetBackgroundColor({0.1f, 0.0f, 0.0f, 1.0f});
  Frames();
  EXPECT_EQ(window->Presents(), presents + 1);
  platform->GetEngine().RemoveSubsystem(window.get());
}

TEST_F(RepaintTest, APictureChangingSizeIsRasterisedAtFewSizesAndSettlesAtItsOwn) {
  SceneObject* grower = Scene().CreateObject("Grower");
  grower->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/ball"));
  backend::Painter& painter = Null().GetPainter();
  // From 10 px to 110 px, one pixel a frame.
  for (int px = 10; px <= 110; ++px) {
    const float s = static_cast<float>(px) / 100.0f;
    grower->GetTransform().SetLocalScale({s, s, 1.0f});
    Frames();
    Null().Surface();
  }
  const std::int64_t growing = painter.Rasterisations();
  EXPECT_LE(growing, 12) << "one raster per size would be 101";
  // Held at its last size it is rasterised once more, at exactly that size, and then never
  // again.
  for (int f = 0; f < 8; ++f) {
    Frames();
    Null().Surface();
  }
  EXPECT_EQ(painter.Rasterisations(), growing + 1);
  const backend::PaintResult& settle = Null().LastPaint();
  EXPECT_TRUE(settle.Nothing());
  EXPECT_EQ(Mismatches(), 0);
}

// An upright white square is painted as a filled rectangle: the same pixels as the white
// texture a flipped one is drawn from, and no texture memory however big it is.
TEST_F(RepaintTest, AWhiteSquareIsTheSamePixelsWithoutATexture) {
  camera->SetBackgroundColor({0.1f, 0.0f, 0.0f, 1.0f});
  const Color tint{0.2f, 0.8f, 0.4f, 0.6f};
  SceneObject* wide = Scene().CreateObject("Wide shade");
  auto* fill = wide->AddComponent<SpriteRenderer>(Sprite::WhiteSquare());
  fill->SetDrawSize({30.0f, 2.0f});
  fill->SetColor(tint);
  wide->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
  SceneObject* flipped = Scene().CreateObject("Flipped");
  auto* textured = flipped->AddComponent<SpriteRenderer>(Sprite::WhiteSquare());
  textured->SetDrawSize({1.0f, 1.0f});
  textured->SetColor(tint);
  textured->SetFlipX(true);
  flipped->GetTransform().SetPosition({0.0f, -2.0f, 0.0f});
  backend::Painter& painter = Null().GetPainter();
  Frames();
  const SDL_Color a = Pixel(270, 480 - 200);
  const SDL_Color b = Pixel(270, 480 + 200);
  EXPECT_EQ(std::make_tuple(a.r, a.g, a.b), std::make_tuple(b.r, b.g, b.b));
  EXPECT_LT(painter.CacheBytes(), 200u * 200u * 4u) << "only the small flipped square has a texture";
  // Moving over it and away again repaints it in pieces, exactly.
  for (int f = 0; f < 6; ++f) {
    flipped->GetTransform().SetPosition({0.3f * static_cast<float>(f), 1.5f, 0.0f});
    Frames();
    EXPECT_EQ(Mismatches(), 0) << "frame " << f;
  }
}

TEST_F(RepaintTest, TheTextureCacheStaysWithinItsBytes) {
  backend::Painter& painter = Null().GetPainter();
  painter.SetCacheLimit(400u << 10);
  SpriteRenderer* sprite = Square("Square", {0.0f, 0.0f});
  // Fifty settled sizes from 100 to 149 px: 40-90 KB each.
  for (int px = 100; px < 150; ++px) {
    const float s = static_cast<float>(px) / 100.0f;
    sprite->GetTransform().SetLocalScale({s, s, 1.0f});
    Frames(2);
    Null().Surface();
    EXPECT_LE(painter.CacheBytes(), 400u << 10) << px << " px";
  }
  EXPECT_TRUE(Near(Pixel(270, 480), 255, 255, 255));
}

// A turned or flipped picture that holds its angle is drawn from a copy turned once per
// angle step: the same pixels, within the step's half pixel, as SDL turning the raster on
// every draw (which is what the GPU painter asks of its renderer).
struct TurnCase {
  float degrees;
  bool flipX;
};

TEST_F(RepaintTest, ATurnedCopyGivesThePixelsOfTurningTheRasterEachTime) {
  const TurnCase cases[] = {{7.3f, false},  {45.0f, false},  {90.0f, false},
                            {183.5f, true}, {-30.0f, false}, {0.0f, true}};
  camera->SetBackgroundColor({0.2f, 0.3f, 0.5f, 1.0f});
  SceneObject* turner = Scene().CreateObject("Turner");
  auto* star = turner->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/star"));
  star->SetColor({1.0f, 0.8f, 0.6f, 0.9f});
  turner->GetTransform().SetPosition({0.37f, -0.81f, 0.0f});
  turner->GetTransform().SetLocalScale({2.2f, 1.7f, 1.0f});
  SDL_Surface* direct = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(direct);
  ASSERT_TRUE(renderer) << SDL_GetError();
  {
    backend::GpuPainter turning(renderer, FontFile());
    auto& painter = dynamic_cast<backend::SoftwarePainter&>(Null().GetPainter());
    for (const TurnCase& c : cases) {
      turner->GetTransform().SetRotation(c.degrees);
      star->SetFlipX(c.flipX);
      // Held for a second frame: drawn from its copy.
      const std::int64_t turnings = painter.Turnings();
      Frames();
      Null().Surface();
      Frames();
      const std::vector<std::uint32_t> copied = Pixels(Null().Surface());
      EXPECT_EQ(painter.Turnings(), turnings + 1) << c.degrees;
      turning.Paint(Null().LastFrame(), backend::Painter::Mode::Whole);
      SDL_RenderFlush(renderer);
      const std::vector<std::uint32_t> turned = Pixels(direct);
      int off = 0;
      int changed = 0;
      for (std::size_t i = 0; i < turned.size(); ++i) {
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          const int a = static_cast<int>((copied[i] >> shift) & 0xffu);
          const int b = static_cast<int>((turned[i] >> shift) & 0xffu);
          most = std::max(most, std::abs(a - b));
        }
        off += most > 64 ? 1 : 0;
        changed += (turned[i] & 0xffffffu) != (turned[0] & 0xffffffu) ? 1 : 0;
      }
      // The star covers thousands of pixels; only some along its edges may land on the other
      // side of a half pixel.
      EXPECT_GT(changed, 20000) << c.degrees;
      EXPECT_LT(off, changed / 50) << c.degrees << " degrees" << (c.flipX ? ", flipped" : "");
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(direct);
}

// Aiming sweeps the angle while other things move across the picture, then holds it: a
// held angle is turned once, and not again however often what passes over it repaints it;
// angles held before are not turned again when the aim comes back to them.
TEST_F(RepaintTest, AHeldAngleIsTurnedOnceWhateverPassesOverIt) {
  SceneObject* turner = Scene().CreateObject("Turner");
  turner->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/star"));
  turner->GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
  SpriteRenderer* passer = Square("Passer", {-1.0f, 0.0f}, {0.9f, 0.3f, 0.3f, 0.7f});
  auto& painter = dynamic_cast<backend::SoftwarePainter&>(Null().GetPainter());
  int frame = 0;
  auto aim = [&](float degrees, int frames) {
    for (int f = 0; f < frames; ++f, ++frame) {
      turner->GetTransform().SetRotation(degrees + 0.9f * static_cast<float>(f));
      passer->GetTransform().SetPosition({-1.0f + 0.02f * static_cast<float>(frame % 100), 0.2f, 0.0f});
      Frames();
      EXPECT_EQ(Mismatches(), 0) << "frame " << frame;
    }
  };
  auto hold = [&](float degrees) {
    const std::int64_t before = painter.Turnings();
    for (int f = 0; f < 10; ++f, ++frame) {
      turner->GetTransform().SetRotation(degrees);
      passer->GetTransform().SetPosition({-0.5f + 0.05f * static_cast<float>(f), 0.1f, 0.0f});
      Frames();
      EXPECT_EQ(Mismatches(), 0) << "held, frame " << frame;
    }
    return painter.Turnings() - before;
  };
  aim(0.0f, 20);
  EXPECT_EQ(hold(18.0f), 1);
  aim(18.0f, 20);
  EXPECT_EQ(hold(-25.0f), 1);
  aim(-25.0f, 20);
  EXPECT_EQ(hold(18.0f), 0) << "an angle held before was turned again";
}

// On a big screen the backdrop alone is most of the old fixed cache: the cache follows the
// screen, so a level's pictures are rasterised once, not each time another comes in.
TEST_F(RepaintTest, ABigScreensPicturesStayCached) {
  Null().SetScreenSize({1440, 2560}, false);
  SceneObject* back = Scene().CreateObject("Backdrop");
  back->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/backdrop"))->SetSortingLayer("Background");
  back->GetTransform().SetLocalScale({0.675f, 0.75f, 1.0f});  // the whole screen
  SceneObject* ball = Scene().CreateObject("Ball");
  ball->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/ball"));
  ball->GetTransform().SetLocalScale({6.0f, 6.0f, 1.0f});
  SceneObject* ring = Scene().CreateObject("Ring");
  ring->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/ring"));
  ring->GetTransform().SetLocalScale({6.0f, 6.0f, 1.0f});
  backend::Painter& painter = Null().GetPainter();
  // The ball and the ring (1280 px) take turns over the backdrop: 6.5 MB each beside its
  // 14.7 MB, more than the old fixed cache of 24 MB held.
  std::int64_t made = 0;
  for (int f = 0; f < 8; ++f) {
    ball->SetActive(f % 2 == 0);
    ring->SetActive(f % 2 == 1);
    Frames();
    Null().Surface();
    if (f == 1) made = painter.Rasterisations();
  }
  EXPECT_EQ(painter.Rasterisations(), made)
      << "pictures were rasterised again, the cache holding " << painter.CacheBytes() << " bytes";
}

// With a raster budget (the browser's) a new scene's pictures are rasterised over several
// paints; meanwhile the last frame stays on the screen, the platform catches up instead of
// running frames, and the frame then shown is the one a paint without a budget gives.
TEST_F(RepaintTest, ARasterBudgetSpreadsANewFramesPicturesAndThenShowsItWhole) {
  Square("Old", {0.0f, 0.0f}, {0.9f, 0.2f, 0.2f, 1.0f});
  Frames();
  Null().Surface();
  const SDL_Color before = Pixel(270, 480);
  backend::Painter& painter = Null().GetPainter();
  painter.SetRasterBudget(60000);
  SceneObject* back = Scene().CreateObject("Backdrop");
  back->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/backdrop"))->SetSortingLayer("Background");
  back->GetTransform().SetLocalScale({5.4f, 9.6f, 1.0f});  // the whole screen: 518,400 px
  for (const char* name : {"ball", "ring", "star", "button"}) {
    SceneObject* o = Scene().CreateObject(name);
    o->AddComponent<SpriteRenderer>(Sprite::Load(std::string("engine-test/") + name));
    o->GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
    o->GetTransform().SetPosition({name[0] == 'b' ? -1.0f : 1.0f, name[1] == 'a' ? 2.0f : -2.0f, 0.0f});
  }
  Frames();
  Null().Surface();
  EXPECT_TRUE(Null().LastPaint().Nothing());
  EXPECT_TRUE(painter.RastersWaiting());
  EXPECT_TRUE(Near(Pixel(270, 480), before.r, before.g, before.b, 0)) << "the last frame stays until all is in";
  const double clock = platform->GetEngine().time.UnscaledNow();
  int paints = 1;
  while (painter.RastersWaiting() && paints < 20) {
    EXPECT_TRUE(platform->CatchUpPictures());
    Null().Surface();
    ++paints;
  }
  EXPECT_FALSE(painter.RastersWaiting());
  EXPECT_FALSE(platform->CatchUpPictures());
  EXPECT_EQ(platform->GetEngine().time.UnscaledNow(), clock) << "catching up runs no frame";
  // The backdrop is more than a paint's budget, the small ones share paints.
  EXPECT_GE(paints, 2);
  EXPECT_LE(paints, 6);
  EXPECT_FALSE(Null().LastPaint().Nothing());
  EXPECT_EQ(Mismatches(), 0);
  const std::vector<std::uint32_t> spread = Pixels(Null().Surface());
  // The same frame from fresh rasters made without a budget (once their sizes count as held).
  painter.SetRasterBudget(0);
  painter.ClearCaches();
  for (int f = 0; f < 5; ++f) {
    Frames();
    Null().Surface();
  }
  EXPECT_TRUE(Pixels(Null().Surface()) == spread);
}

// A picture turning through many angles makes a turned copy each frame; the copies keep to
// their share of the cache and push out no raster, not even one a few frames out of sight.
TEST_F(RepaintTest, TurnedCopiesPushOutNoRasters) {
  SceneObject* back = Scene().CreateObject("Backdrop");
  back->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/backdrop"))->SetSortingLayer("Background");
  back->GetTransform().SetLocalScale({0.675f, 0.75f, 1.0f});  // the whole screen
  SceneObject* ball = Scene().CreateObject("Ball");
  ball->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/ball"));
  ball->GetTransform().SetLocalScale({3.0f, 3.0f, 1.0f});
  SceneObject* turner = Scene().CreateObject("Turner");
  turner->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/star"));
  turner->GetTransform().SetLocalScale({3.0f, 3.0f, 1.0f});
  backend::Painter& painter = Null().GetPainter();
  // The backdrop (2 MB) and the two 240 px rasters fit; thirty turned copies would not.
  painter.SetCacheLimit(4u << 20);
  turner->SetActive(false);
  Frames();
  Null().Surface();
  ball->SetActive(false);
  turner->SetActive(true);
  Frames();
  Null().Surface();
  const std::int64_t made = painter.Rasterisations();
  // Each angle held for two frames, so that it is drawn from a copy.
  for (int f = 0; f < 60; ++f) {
    turner->GetTransform().SetRotation(7.0f * static_cast<float>(f / 2));
    Frames();
    Null().Surface();
    EXPECT_LE(painter.CacheBytes(), 4u << 20) << "frame " << f;
  }
  ball->SetActive(true);
  Frames();
  Null().Surface();
  EXPECT_EQ(painter.Rasterisations(), made) << "the ball was rasterised again";
}

struct ChoiceCase {
  const char* name;
  backend::RendererMode mode;
  const char* glRenderer;
  bool accelerated;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name << " (\"" << c.glRenderer << "\")"; }

class RendererChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RendererChoiceTest, SoftwareGlDriversGetTheSoftwareRenderer) {
  const ChoiceCase& c = GetParam();
  const backend::RendererChoice choice = backend::ChooseRenderer(c.mode, c.glRenderer);
  EXPECT_EQ(choice.accelerated, c.accelerated);
  EXPECT_FALSE(choice.reason.empty());
  if (c.mode == backend::RendererMode::Auto && *c.glRenderer) {
    EXPECT_NE(choice.reason.find(c.glRenderer), std::string::npos) << choice.reason;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, RendererChoiceTest,
    ::testing::Values(
        ChoiceCase{"Llvmpipe", backend::RendererMode::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        ChoiceCase{"Softpipe", backend::RendererMode::Auto, "softpipe", false},
        ChoiceCase{"Swrast", backend::RendererMode::Auto, "Mesa swrast", false},
        ChoiceCase{"ClassicSoftware", backend::RendererMode::Auto, "Software Rasterizer", false},
        ChoiceCase{"NoDriver", backend::RendererMode::Auto, "", false},
        ChoiceCase{"Radeon", backend::RendererMode::Auto, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", true},
        ChoiceCase{"Intel", backend::RendererMode::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
        ChoiceCase{"Nvidia", backend::RendererMode::Auto, "NVIDIA GeForce GTX 1650/PCIe/SSE2", true},
        ChoiceCase{"ForcedSoftwareOnAGpu", backend::RendererMode::Software, "NVIDIA GeForce GTX 1650", false},
        ChoiceCase{"ForcedAcceleratedOnLlvmpipe", backend::RendererMode::Accelerated, "llvmpipe", true}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

TEST(RendererOptionTest, RendererIsReadFromTheCommandLine) {
  const char* software[] = {"hexpop", "--renderer", "software"};
  EXPECT_EQ(backend::ParseOptions(3, software).options.renderer, backend::RendererMode::Software);
  const char* accelerated[] = {"hexpop", "--renderer=accelerated"};
  EXPECT_EQ(backend::ParseOptions(2, accelerated).options.renderer, backend::RendererMode::Accelerated);
  const char* none[] = {"hexpop"};
  EXPECT_EQ(backend::ParseOptions(1, none).options.renderer, backend::RendererMode::Auto);
  const char* bad[] = {"hexpop", "--renderer", "opengl"};
  EXPECT_EQ(backend::ParseOptions(3, bad).error, "bad --renderer 'opengl': expected software or accelerated");
}

}  // namespace
}  // namespace platform_test

namespace platform_test {
namespace {

Routine WaitThenStop(float seconds) { co_await Seconds(seconds); }
Routine EveryFrame() {
  while (true) co_await NextFrame();
}

// The window's loop sleeps until the engine's next work: nothing while all holds still, the
// time of a routine's wake or a timed call, and the next frame while anything moves.
TEST_F(PlatformTest, TheEngineSaysWhenItsNextWorkIsDue) {
  Engine& engine = platform->GetEngine();
  SceneObject* object = Scene().CreateObject("Holder");
  SpriteRenderer* sprite = object->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/square"));
  Frames();
  EXPECT_EQ(engine.NextWakeTime(), kNoWork);

  sprite->Invoke([] {}, 2.0f);
  RoutineHandle waiting = sprite->StartRoutine(WaitThenStop(0.5f));
  Frames();
  EXPECT_NEAR(engine.NextWakeTime() - engine.time.UnscaledNow(), 0.5 - Time::kSimulatedFrame, 1e-3);
  // At half speed (from the next frame on) what is left of the half second of game time
  // takes twice as long.
  engine.time.SetScale(0.5f);
  Frames();
  EXPECT_NEAR(engine.NextWakeTime() - engine.time.UnscaledNow(), 2.0 * (0.5 - 1.5 * Time::kSimulatedFrame), 1e-3);
  engine.time.SetScale(1.0f);
  engine.RunFor(0.6f);
  EXPECT_TRUE(engine.routines.IsDone(waiting));
  EXPECT_NEAR(engine.NextWakeTime() - engine.time.UnscaledNow(), 2.0 - 0.6 - 1.5 * Time::kSimulatedFrame, 1e-3);
  sprite->CancelInvokes();
  Frames();
  EXPECT_EQ(engine.NextWakeTime(), kNoWork);

  struct Mover {
    const char* what;
    std::function<void()> start;
  };
  const Mover movers[] = {
      {"a routine waiting a frame", [&] { sprite->StartRoutine(EveryFrame()); }},
      {"a tween", [&] { GetTweens().MoveLocalY(*object, 2.0f, 1.0f); }},
      {"particles", [&] { Scene().CreateObject("Sparks")->AddComponent<ParticleSystem>()->EmitParticles(5); }},
      {"a held pointer",
       [&] {
         GetPlatformInput().ScriptPress({10.0f, 10.0f});
       }},
  };
  for (const Mover& m : movers) {
    m.start();
    Frames();
    EXPECT_EQ(engine.NextWakeTime(), engine.time.UnscaledNow()) << m.what;
    engine.routines.StopAll(*sprite);
    engine.tweens.Cancel(*object);
    for (const auto& o : Scene().Objects()) {
      if (o->Name() == "Sparks") o->Destroy();
    }
    GetPlatformInput().ScriptRelease({10.0f, 10.0f});
    Frames(2);
  }
  EXPECT_EQ(engine.NextWakeTime(), kNoWork);
}

}  // namespace
}  // namespace platform_test

namespace platform_test {
namespace {

// Sparkles with a resting step move only once a step while their object stands still, so
// a frame that changed nothing but them is settled and the window may sleep to the next
// step; once the object (or anything else drawn) moves, frames are ordinary ones again.
TEST_F(PlatformTest, RestingParticlesStepOnScheduleAndLeaveTheFrameSettled) {
  Engine& engine = platform->GetEngine();
  const Renderer& renderer = *engine.renderer;
  SpriteRenderer* other = Square("Other", {1.0f, 1.0f});
  auto* sparks = Scene().CreateObject("Sparks")->AddComponent<ParticleSystem>();
  sparks->SetLifetime(100.0f);
  sparks->SetEmissionRate(40.0f);
  sparks->SetSpreadAngle(360.0f);
  sparks->SetStartSpeed(1.0f);
  constexpr float kStep = 0.1f;
  sparks->SetRestingStep(kStep);
  Frames(2);
  auto positions = [&] {
    std::vector<Vec2> all;
    for (const ParticleSystem::Particle& p : sparks->Particles()) all.push_back(p.position);
    return all;
  };

  int steps = 0;
  for (int f = 0; f < 30; ++f) {  // half a second
    const std::vector<Vec2> before = positions();
    Frames();
    if (positions() != before) {
      ++steps;
      EXPECT_TRUE(renderer.LastFrameSettled()) << "frame " << f;
    }
    const double due = engine.NextWakeTime() - engine.time.UnscaledNow();
    EXPECT_GT(due, 0.0) << "frame " << f;
    EXPECT_LE(due, kStep + 1e-6) << "frame " << f;
  }
  EXPECT_GE(steps, 4);
  EXPECT_LE(steps, 6);

  other->GetTransform().SetPosition({1.5f, 1.0f, 0.0f});
  Frames();
  EXPECT_FALSE(renderer.LastFrameSettled()) << "another drawable moved";
  Frames();
  EXPECT_TRUE(renderer.LastFrameSettled()) << "all holds still again";

  for (int f = 0; f < 5; ++f) {
    const std::vector<Vec2> before = positions();
    sparks->GetTransform().SetPosition({0.01f * static_cast<float>(f + 1), 0.0f, 0.0f});
    Frames();
    EXPECT_NE(positions(), before) << "a moving emitter steps every frame, frame " << f;
    EXPECT_FALSE(renderer.LastFrameSettled()) << "frame " << f;
  }
}

}  // namespace
}  // namespace platform_test
