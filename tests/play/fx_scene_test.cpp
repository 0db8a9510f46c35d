// The effects a scene places on its objects.
#include <algorithm>
#include <iterator>
#include <set>

#include "play_fixture.h"

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/play/fx_scene.h"
#include "game/play/help.h"

namespace play_test {
namespace {

// Attaches effect components to plain white sprites in a headless scene, runs simulated frames,
// and compares alpha, scale, position and rotation with the values expected at chosen moments. A
// test builds its object with the helper, adds the effect with its timings, then steps time in
// pieces that fall inside or just past each phase. The last test needs no scene: it cross-checks
// the hint table against the level layouts.
class FxSceneTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    engine::SceneObject* rCamera = Engine().scenes.Active().CreateObject("Camera");
    rCamera->AddComponent<engine::Camera>()->SetOrthographicSize(4.8f);
  }
  /// A drawn object, inactive when bActive is false.
  engine::SceneObject* Object(const char* szName, bool bActive = true) {
    engine::SceneObject* rObject = Engine().scenes.Active().CreateObject(szName);
    // Deactivated before the caller can add an effect, so the effect first sees an active object
    // when the test activates it.
    if (!bActive) rObject->SetActive(false);
    sprite = rObject->AddComponent<engine::SpriteRenderer>(engine::Sprite::WhiteSquare());
    return rObject;
  }
  // Renderer of the latest Object() call; each call overwrites it, and it isn't cleared when its
  // object is destroyed.
  engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(FxSceneTest, GrowDelayShrinkShowsThenVanishesEachTimeItIsActivated) {
  engine::SceneObject* rObject = Object("Glow", false);
  // Full scale 2, then 0.2 s growing, 1.0 s holding and 0.3 s shrinking: 1.5 s in all.
  rObject->AddComponent<Game::CLTGrowDelayShrink>(2.0f, 0.2f, 1.0f, 0.3f);
  // The first round leaves scale and alpha at 0, so the second passes only if activation restarts
  // the effect from its beginning.
  for (int nRound = 0; nRound < 2; ++nRound) {
    rObject->SetActive(true);
    Run(0.1);
    // Halfway through the growth; the wide bounds leave room for frame rounding.
    EXPECT_GT(sprite->Alpha(), 0.2f);
    EXPECT_LT(sprite->Alpha(), 0.8f);
    Run(0.15);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(rObject->GetTransform().LocalScale().x, 2.0f);
    // 0.1 + 0.15 + 1.0 = 1.25 s, which is 0.05 s into the shrink.
    Run(1.0);
    EXPECT_LT(sprite->Alpha(), 1.0f) << "fading out by 1.25 s";
    // Gone from view 1.5 s after activation, and still active.
    Run(0.25 + 1.0 / 60.0);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(rObject->GetTransform().LocalScale().x, 0.0f);
    EXPECT_TRUE(rObject->ActiveSelf());
    EXPECT_FALSE(Engine().tweens.IsTweening(*rObject));
    rObject->SetActive(false);
  }
}

TEST_F(FxSceneTest, DeleteAfterDestroysTheObjectAfterItsDelay) {
  engine::SceneObject* rObject = Object("Spark");
  rObject->AddComponent<Game::CFxDeleteAfter>(0.5f);
  // The Ref turns false once its target is destroyed, whereas the raw pointer would dangle. It
  // must be taken while the sprite is alive.
  engine::Ref<engine::SpriteRenderer> rSprite(sprite);
  Run(0.45);
  EXPECT_TRUE(rSprite);
  Run(0.1);
  EXPECT_FALSE(rSprite);
}

TEST_F(FxSceneTest, MoveToShakeAndZoomOutAnimateTheirObject) {
  engine::SceneObject* rMover = Object("Mover");
  // Waits 0.2 s and moves for 0.5 s, so it arrives at 0.7 s: the checks at 0.15 s and 0.75 s fall
  // on either side.
  rMover->AddComponent<Game::CFxMoveTo>(0.2f, 0.5f, engine::Vec3{1.0f, 2.0f, 0.0f});
  engine::SceneObject* rShaker = Object("Shaker");
  rShaker->AddComponent<Game::CFxShake>(0.0f, 0.4f, engine::Vec3{0.0f, 0.0f, 15.0f});
  engine::SceneObject* rTurner = Object("Turner");
  rTurner->AddComponent<Game::CFxShakeRotation>(0.4f, 0.1f, engine::Vec3{0.0f, 0.0f, -10.0f});
  engine::SceneObject* rButton = Object("Zoomer");
  rButton->GetTransform().SetPosition({-2.0f, -2.0f, 0.0f});
  rButton->AddComponent<engine::physics::CircleCollider>(0.5f);
  rButton->AddComponent<Game::CFxMouseUpZoomOut>(0.3f, 0.1f);

  Run(0.15);
  EXPECT_EQ(rMover->GetTransform().Position(), (engine::Vec3{0.0f, 0.0f, 0.0f})) << "still waiting out its delay";
  Run(0.6);
  EXPECT_EQ(rMover->GetTransform().Position(), (engine::Vec3{1.0f, 2.0f, 0.0f}));
  EXPECT_FLOAT_EQ(rShaker->GetTransform().LocalRotation(), 15.0f);
  EXPECT_FLOAT_EQ(rTurner->GetTransform().LocalRotation(), -10.0f);

  // Only a release of a press on it shrinks the zoomer; it stays alive.
  EXPECT_FLOAT_EQ(rButton->GetTransform().LocalScale().x, 1.0f);
  ASSERT_TRUE(platform->GetInput().ScriptClick("Zoomer"));
  // Longer than the zoomer's two times together, 0.3 + 0.1 = 0.4 s.
  Run(0.5);
  EXPECT_FLOAT_EQ(rButton->GetTransform().LocalScale().x, 0.0f);
  EXPECT_FALSE(rButton->IsDestroyed());
}

// The hints greet the first level and the first level of each section that brings a new kind
// of bubble: the level holds that kind, no level before it does, and its file names the hint.
// No other level names one, and every hint is named by a level.
TEST(HelpTexts, CoverTheLevelsThatBringSomethingNew) {
  // Levels are zero-based indices, so 10 is the eleventh level; cKind is the character searched
  // for in the layout text.
  const struct {
    std::int32_t nLevel;
    const char* szKey;
    char cKind;  // 0: none, the first level
  } rHints[] = {
      {0, "how-to-play", 0}, {10, "stone", 't'}, {20, "glass", 'g'}, {30, "mystery", 'm'}, {40, "spikes", 'k'}};
  const auto& rLayouts = Game::CLevels::LevelData();
  std::set<std::string> rNamed;
  for (std::int32_t n = 0; n < static_cast<std::int32_t>(rLayouts.size()); ++n) {
    const std::string& szKey = Game::CLevels::LevelHelp(n);
    const auto* rHint =
        std::find_if(std::begin(rHints), std::end(rHints), [n](const auto& s) { return s.nLevel == n; });
    // Checks both ways: index 10 must name "stone", while index 11, absent from the table, must
    // name nothing.
    EXPECT_EQ(szKey, rHint == std::end(rHints) ? "" : rHint->szKey) << "level index " << n;
    if (!szKey.empty()) rNamed.insert(szKey);
  }
  for (const auto& sHint : rHints) {
    const Game::CHelpTexts::SEntry* rEntry = Game::CHelpTexts::Find(sHint.szKey);
    // Fatal, because the entry is dereferenced next.
    ASSERT_NE(rEntry, nullptr) << "no hint \"" << sHint.szKey << "\"";
    EXPECT_GT(std::string(rEntry->szText).size(), 20u);
    if (sHint.cKind == 0) continue;
    // For "glass", layouts 0 to 19 must lack 'g', and layout 20 must then contain it.
    for (std::int32_t n = 0; n < sHint.nLevel; ++n) {
      ASSERT_EQ(rLayouts[static_cast<std::size_t>(n)].find(sHint.cKind), std::string::npos)
          << "level index " << n << " already has '" << sHint.cKind << "'";
    }
    EXPECT_NE(rLayouts[static_cast<std::size_t>(sHint.nLevel)].find(sHint.cKind), std::string::npos);
  }
  // Catches the opposite gap: a hint in the game's table that no level uses, which the loop above
  // can't notice.
  for (const Game::CHelpTexts::SEntry& sEntry : Game::CHelpTexts::All()) {
    EXPECT_TRUE(rNamed.count(sEntry.szKey)) << "no level names the hint \"" << sEntry.szKey << "\"";
  }
  EXPECT_EQ(Game::CHelpTexts::Find("nothing"), nullptr);
}

}  // namespace
}  // namespace play_test
