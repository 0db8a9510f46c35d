// The play screen as drawn on the three screen shapes: the HUD across the top, the result
// dialog in the middle.
#include "play_fixture.h"

#include <SDL.h>

#include <algorithm>

#include "base/text_mesh_layer.h"
#include "engine/backend/null/null_renderer.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui.h"
#include "game/play/messages.h"

namespace play_test {
namespace {

class LookTest : public PlayTest, public ::testing::WithParamInterface<engine::PixelSize> {
 protected:
  SDL_Color Pixel(int x, int y) {
    auto& rRenderer = static_cast<engine::backend::NullRenderer&>(platform->GetRenderer());
    SDL_Surface* s = rRenderer.Surface();
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    SDL_Color c{};
    SDL_GetRGB(row[x], s->format, &c.r, &c.g, &c.b);
    return c;
  }
  static bool IsHudPurple(SDL_Color c) { return c.b > c.g + 60 && c.r > c.g && c.b > 120; }
  static bool IsPanelCream(SDL_Color c) { return c.r > 230 && c.g > 220 && c.b > 180 && c.b < 245; }
};

TEST_P(LookTest, HudSpansTheTopAndTheDialogSitsInTheMiddle) {
  const engine::PixelSize s = GetParam();
  MakePlatform(s);
  // Level 2 has no help dialog to cover the result dialog.
  StartLevel(1);
  ASSERT_EQ(Play("until ready\nscreenshot /dev/null\n"), "script");
  // The bar reaches both edges of every screen, wider ones included.
  for (int x : {3, s.width / 2, s.width - 4}) EXPECT_TRUE(IsHudPurple(Pixel(x, 8))) << "x " << x;
  // Below the bar the play field shows (the launcher, low down; on tall screens the grid
  // reaches the middle).
  EXPECT_FALSE(IsHudPurple(Pixel(s.width / 2, s.height * 7 / 8)));

  Grid()->MessageWon->Show(1, 100, 1);
  ASSERT_EQ(Play("until dialog MessageWon\nscreenshot /dev/null\n"), "script");
  // The panel's cream face left and right of the score, on every shape.
  const int y = s.height / 2 + s.width / 4;
  for (int x : {s.width / 4, s.width * 3 / 4}) {
    const SDL_Color c = Pixel(x, y);
    EXPECT_TRUE(IsPanelCream(c)) << "(" << x << ", " << y << ") is " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

// On a small phone (360 px wide, as CSS counts a phone's width) the pause and volume buttons
// are big enough for a finger and lie wholly on the screen.
TEST_F(PlayTest, HudButtonsAreFingerSizedOnASmallPhone) {
  const engine::PixelSize s{360, 740};
  MakePlatform(s);
  StartLevel(1);
  Run(0.2);
  engine::Input& rInput = platform->GetInput();
  for (const char* szName : {"Pause", "Volume"}) {
    const engine::SceneObject* rButton = Engine().scenes.FindActiveByName(szName);
    ASSERT_NE(rButton, nullptr) << szName;
    const engine::Vec2 sCentre = rButton->GetComponent<engine::UiElement>()->ScreenCentre();
    // The extent that still reaches the button, probed a pixel at a time from its centre.
    const auto fnReach = [&](engine::Vec2 sStep) {
      int n = 0;
      while (n < 200 && rInput.UiObjectAt({sCentre.x + sStep.x * (n + 1), sCentre.y + sStep.y * (n + 1)}) == rButton)
        ++n;
      return n;
    };
    const int nLeft = fnReach({-1, 0}), nRight = fnReach({1, 0}), nUp = fnReach({0, -1}), nDown = fnReach({0, 1});
    EXPECT_GE(nLeft + nRight + 1, 44) << szName;
    EXPECT_GE(nUp + nDown + 1, 44) << szName;
    EXPECT_GE(sCentre.x - nLeft, 0.0f) << szName;
    EXPECT_LE(sCentre.x + nRight, static_cast<float>(s.width)) << szName;
    EXPECT_GE(sCentre.y - nUp, 0.0f) << szName;
  }
}

// Every text label of the play field, pooled effects included, is placed on its layer by
// CTextMeshLayer; the shots-left number still draws over its badge.
TEST_F(PlayTest, WorldLabelsTakeTheirLayerFromTheTextLayerHelper) {
  StartLevel(0);
  std::vector<std::string> rPlaced;
  for (const auto& rObject : Engine().scenes.Active().Objects()) {
    const auto* rLabel = rObject->GetComponent<engine::TextLabel>();
    if (rLabel == nullptr) continue;
    const auto* rLayer = rObject->GetComponent<CTextMeshLayer>();
    ASSERT_NE(rLayer, nullptr) << rObject->Name();
    EXPECT_EQ(rLayer->meshRenderer, rLabel) << rObject->Name();
    EXPECT_EQ(rLabel->SortingLayer(), rLayer->Layer) << rObject->Name();
    EXPECT_EQ(rLabel->SortingOrder(), CTextMeshLayer::ORDER_IN_LAYER) << rObject->Name();
    rPlaced.push_back(rObject->Name());
  }
  std::sort(rPlaced.begin(), rPlaced.end());
  EXPECT_EQ(rPlaced, (std::vector<std::string>{"Fx Bubble Level", "Fx Bubble Score", "Label"}));

  engine::SceneObject* rBadge = Engine().scenes.FindActiveByName("Shooter Number");
  ASSERT_NE(rBadge, nullptr);
  const auto* rPicture = rBadge->GetComponent<engine::SpriteRenderer>();
  const auto* rNumber = rBadge->GetTransform().Children().at(0)->Object().GetComponent<engine::TextLabel>();
  ASSERT_NE(rPicture, nullptr);
  ASSERT_NE(rNumber, nullptr);
  EXPECT_EQ(rNumber->SortingLayerIndex(), rPicture->SortingLayerIndex());
  EXPECT_GT(rNumber->SortingOrder(), rPicture->SortingOrder());
}

INSTANTIATE_TEST_SUITE_P(Screens, LookTest,
                         ::testing::Values(engine::PixelSize{540, 960}, engine::PixelSize{768, 1024},
                                           engine::PixelSize{540, 1260}),
                         ScreenName);

}  // namespace
}  // namespace play_test
