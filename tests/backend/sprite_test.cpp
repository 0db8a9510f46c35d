// Sprites and sprite sheets by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/render/assets.h"
#include "engine/render/sprite.h"

namespace {

using namespace engine;

// Writes small SVG files and loads them back as sprites and sheets, checking sizes, names and
// lookups. The helper makes the parent folders first and closes the stream within its statement,
// so the text is on disk before a load reads it. Sheet paths are resolved against the asset
// folder, which is shared by the whole process and must be put back after use.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(Sprite, SizeComesFromTheSvgAtOneHundredPixelsPerUnit) {
  struct Case {
    const char* svg;
    float w;
    float h;
  };
  // Pixels are divided by 100, so 300 by 100 becomes 3 by 1. Without width and height the last two
  // numbers of the viewBox count, split by spaces or commas, and stroke-width must not be taken
  // for a width.
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="80px" height="80px" viewBox="0 0 80 80"/>)", 0.8f, 0.8f},
      {R"(<?xml version="1.0"?><svg width='300' height='100'></svg>)", 3.0f, 1.0f},
      {R"(<svg viewBox="0 0 50 200"></svg>)", 0.5f, 2.0f},
      {R"(<svg stroke-width="3" viewBox="0,0,120,60"></svg>)", 1.2f, 0.6f},
  };
  const auto dir = std::filesystem::path(HEXPOP_BINARY_DIR) / "hexpop_sprite_size";
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    const auto file = dir / ("s" + std::to_string(i++) + ".svg");
    Write(file, c.svg);
    const Sprite sprite = Sprite::FromFile(file);
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite.Size().x, c.w);
    EXPECT_FLOAT_EQ(sprite.Size().y, c.h);
    EXPECT_EQ(sprite.Pivot(), (Vec2{0.5f, 0.5f}));
  }
  std::filesystem::remove_all(dir);
}

TEST(Sprite, LoadByPathAndMissingFiles) {
  Engine engine;  // whose cache shares a picture between loads
  const Sprite ball = Sprite::Load("engine-test/ball");
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball.Name(), "ball");
  EXPECT_FLOAT_EQ(ball.Size().x, 0.8f);
  EXPECT_EQ(Sprite::Load("engine-test/ball.svg"), ball);  // the same picture, shared
  EXPECT_FALSE(Sprite::Load("engine-test/no-such-picture"));
  // A missing picture still gives a usable sprite, one of zero size.
  EXPECT_EQ(Sprite::Load("engine-test/no-such-picture").Size(), (Vec2{}));
}

TEST(SpriteSheet, EverySvgOfTheFolderByStemIncludingNestedFolders) {
  const auto root = std::filesystem::path(HEXPOP_BINARY_DIR) / "hexpop_sheet_assets";
  const char* svg = R"(<svg width="100" height="100"></svg>)";
  Write(root / "Sprites/sheet/red.svg", svg);
  Write(root / "Sprites/sheet/blue.svg", svg);
  Write(root / "Sprites/sheet/gems/green.svg", svg);
  Write(root / "Sprites/sheet/notes.txt", "not a picture");
  SetAssetDir(root);

  const SpriteSheet sheet = SpriteSheet::Load("Sprites/sheet");
  // Reset before the assertions, because a failing ASSERT leaves the test at once and later tests
  // would inherit this folder.
  SetAssetDir({});
  ASSERT_TRUE(sheet.IsValid());
  ASSERT_EQ(sheet.Count(), 3u);
  // Sorted by name, not by the order of writing; a nested picture keeps its subfolder in its name,
  // and is found only by that.
  EXPECT_EQ(sheet.All()[0].Name(), "blue");
  EXPECT_EQ(sheet.All()[1].Name(), "gems/green");
  EXPECT_EQ(sheet.All()[2].Name(), "red");
  EXPECT_TRUE(sheet.Get("gems/green"));
  EXPECT_FALSE(sheet.Get("green"));
  EXPECT_FALSE(SpriteSheet::Load("Sprites/none").IsValid());
  std::filesystem::remove_all(root);
}

}  // namespace
