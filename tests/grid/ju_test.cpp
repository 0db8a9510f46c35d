// The one-shot animators: start value at once, one tween after the delay, then gone.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/anim/ju_alpha.h"
#include "game/anim/ju_move_by_y.h"
#include "game/anim/ju_rotate.h"
#include "game/anim/ju_scale.h"

namespace gridtest {
namespace {

using namespace Game;

// Each test drives the animators through a bare engine, without a grid or physics. The target
// object is made by Make, and time passes only through Seconds or RunFrame.
class JuTest : public ::testing::Test {
 protected:
  // The sprite member points to the renderer of the latest target, which lets the alpha test read
  // it without a lookup.
  engine::SceneObject* Make(engine::Vec3 at = {}) {
    engine::SceneObject* o = engine.scenes.Active().CreateObject("Target");
    o->GetTransform().SetPosition(at);
    sprite = o->AddComponent<engine::SpriteRenderer>();
    return o;
  }
  void Seconds(float s) { engine.RunFor(s); }

  engine::Engine engine;
  engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(JuTest, MoveByYMovesByOffsetsAndRemovesItself) {
  engine::SceneObject* o = Make({0.5f, 2.0f, 1.0f});
  // The numbers are delay, duration, start offset and end offset, so y runs from 2.0 to 1.5 in one
  // second.
  CJuMoveByY::CreateComponent(o, 0.0f, 1.0f, 0.0f, -0.5f, engine::Ease::OutCubic);
  EXPECT_NE(o->GetComponent<CJuMoveByY>(), nullptr);
  Seconds(0.5f);
  const float midway = o->GetTransform().Position().y;
  // OutCubic has covered 1 - 0.5^3 = 0.875 of the way at half time, which puts y near 1.56.
  EXPECT_LT(midway, 1.9f) << "ease-out moves most of the way early";
  EXPECT_GT(midway, 1.5f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 1.5f);
  EXPECT_FLOAT_EQ(o->GetTransform().Position().x, 0.5f);
  EXPECT_FLOAT_EQ(o->GetTransform().Position().z, 1.0f);
  EXPECT_EQ(o->GetComponent<CJuMoveByY>(), nullptr);
  EXPECT_FALSE(o->IsDestroyed()) << "the object stays";
}

TEST_F(JuTest, MoveByYStartOffsetAppliesAtOnce) {
  engine::SceneObject* o = Make({0.0f, 2.0f, 0.0f});
  CJuMoveByY::CreateComponent(o, 0.0f, 0.5f, 1.0f, 1.0f, engine::Ease::Linear);
  EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 3.0f);
  Seconds(0.6f);
  // The end offset counts from the shifted start: 2 + 1 = 3 at once, then 3 + 1 = 4.
  EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 4.0f);
}

TEST_F(JuTest, ScaleKeepsTheZScale) {
  engine::SceneObject* o = Make();
  o->GetTransform().SetLocalScale({2.0f, 2.0f, 3.0f});
  CJuScale::CreateComponent(o, 0.0f, 0.25f, 0.1f, 1.0f, engine::Ease::OutBounce);
  // Scale values are absolute, not factors: x and y go from 2 straight to 0.1, while z keeps its
  // 3.
  EXPECT_EQ(o->GetTransform().LocalScale(), (engine::Vec3{0.1f, 0.1f, 3.0f}));
  for (int i = 0; i < 20; ++i) {
    engine.RunFrame();
    EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().z, 3.0f);
  }
  EXPECT_EQ(o->GetTransform().LocalScale(), (engine::Vec3{1.0f, 1.0f, 3.0f}));
  EXPECT_EQ(o->GetComponent<CJuScale>(), nullptr);
}

TEST_F(JuTest, TheStartValueShowsThroughTheDelay) {
  engine::SceneObject* o = Make();
  CJuAlpha::CreateComponent(o, 0.5f, 0.25f, 0.0f, 1.0f);
  CJuRotate::CreateComponent(o, 0.5f, 0.25f, 30.0f, 90.0f);
  EXPECT_FLOAT_EQ(o->GetTransform().LocalRotation(), 30.0f);
  // At 0.45 s both animators are still inside their 0.5 s delay. The next checks fall at 0.65 s,
  // during the tween, and at 0.85 s, after its end at 0.75 s.
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(sprite->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(o->GetTransform().LocalRotation(), 30.0f);
  Seconds(0.2f);
  EXPECT_GT(sprite->Alpha(), 0.0f);
  EXPECT_GT(o->GetTransform().LocalRotation(), 30.0f);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(sprite->Alpha(), 1.0f);
  // The rotation adds its last argument to the start, 30 + 90 = 120, whereas alpha takes it as the
  // final value.
  EXPECT_FLOAT_EQ(o->GetTransform().LocalRotation(), 120.0f) << "turned by 90 from where it stood";
  EXPECT_EQ(o->GetComponent<CJuAlpha>(), nullptr);
  EXPECT_EQ(o->GetComponent<CJuRotate>(), nullptr);
}

TEST_F(JuTest, EndingCancelsOnlyItsOwnTween) {
  engine::SceneObject* o = Make();
  // A short and a long animator on the same object, and a tween of someone else's.
  CJuScale::CreateComponent(o, 0.0f, 0.2f, 0.5f, 1.0f, engine::Ease::Linear);
  CJuMoveByY::CreateComponent(o, 0.0f, 1.0f, 0.0f, 2.0f, engine::Ease::Linear);
  // This tween belongs to no animator, so it would stop early if a finishing CJuScale cancelled
  // everything on the object.
  engine.tweens.MoveX(*o, 3.0f, 1.0f);
  Seconds(0.3f);
  EXPECT_EQ(o->GetComponent<CJuScale>(), nullptr);
  ASSERT_NE(o->GetComponent<CJuMoveByY>(), nullptr);
  // Positions are sampled after the short animator has ended, so later growth proves that the
  // other two still run.
  const float y = o->GetTransform().Position().y;
  const float x = o->GetTransform().Position().x;
  Seconds(0.3f);
  EXPECT_GT(o->GetTransform().Position().y, y) << "the long animator runs on";
  EXPECT_GT(o->GetTransform().Position().x, x) << "other tweens run on";
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(o->GetTransform().Position().y, 2.0f);
  EXPECT_FLOAT_EQ(o->GetTransform().Position().x, 3.0f);
}

TEST_F(JuTest, AnAnimatorCutShortGoesWithIt) {
  engine::SceneObject* o = Make();
  CJuRotate::CreateComponent(o, 0.0f, 1.0f, 0.0f, 720.0f);
  Seconds(0.2f);
  // Deactivation interrupts the turn after 0.2 s of its 1 s.
  o->SetActive(false);  // as a recycled pool instance is
  engine.RunFrame();
  o->SetActive(true);
  Seconds(1.0f);
  // A leftover animator would otherwise still be attached when a pooled object is used again.
  EXPECT_EQ(o->GetComponent<CJuRotate>(), nullptr);
}

}  // namespace
}  // namespace gridtest
