// Tweens: curves, targets, delays, ping-pong, completion, cancelling and scaled time.
#include <tweeny/easing.h>

#include "core_fixture.h"

namespace coretest {
namespace {

using engine::Ease;
using engine::SceneObject;
using engine::Vec3;

// The tests' own drawable: just an alpha.
struct Fader : engine::Component, engine::AlphaTarget {
  explicit Fader(float a = 1.0f) : alpha(a) {}
  float alpha;
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
};

// Kept by hand: a curve added to Ease is not tested for its end points until it is listed here.
constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,
    Ease::InOutCubic,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InBack,    Ease::OutBack,    Ease::InOutBack,    Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce, Ease::InElastic, Ease::OutElastic, Ease::InOutElastic,
};

// The ends are compared exactly, and progress outside 0 to 1 is clamped: -0.5 gives 0 and 2 gives
// 1.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : kAllEases) {
    // A failure then shows the number of the curve, which the loop would otherwise hide.
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(engine::Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(engine::Evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(engine::Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(engine::Evaluate(e, 2.0f), 1.0f);
  }
}

// The tweeny calls take progress, start and end, so a run from 0 to 1 gives the bare curve to
// compare with.
TEST(EaseTest, CurvesAreTheLibrarysOwnInBetween) {
  using E = tweeny::easing;
  for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::Linear, t), t);
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InQuad, t), t * t);
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::OutBack, t), E::backOut.run(t, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::InOutElastic, t), E::elasticInOut.run(t, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(engine::Evaluate(Ease::OutBounce, t), E::bounceOut.run(t, 0.0f, 1.0f));
  }
  // Back curves leave the range 0 to 1 on purpose, so clamping may be applied to the progress but
  // not to the result.
  EXPECT_GT(engine::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
  EXPECT_LT(engine::Evaluate(Ease::InBack, 0.2f), 0.0f);
}

class TweenTest : public CoreTest {
 protected:
  SceneObject* object = Make("o");
  // Refers to the engine held by the base fixture, which is built before this member and outlives
  // it.
  engine::Tweens& tweens = engine.tweens;
};

// 0.5 s is 30 frames. After 15 of them x is half way from 1 to 5, which is 3; frame 29 must not
// complete the tween and frame 30 must. The five frames after that show that the callback is not
// repeated.
TEST_F(TweenTest, MoveLandsExactlyAfterItsDurationAndCallsOnCompleteOnce) {
  object->GetTransform().SetPosition({1, 2, 3});
  int completed = 0;
  tweens.Move(*object, {5, 6, 3}, 0.5f).OnComplete([&] { ++completed; });
  EXPECT_EQ(tweens.Count(), 1u);
  Frames(15);
  EXPECT_NEAR(object->GetTransform().Position().x, 3.0f, 1e-3f);
  Frames(14);
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(object->GetTransform().Position(), (Vec3{5, 6, 3}));
  EXPECT_FALSE(tweens.IsTweening(*object));
  Frames(5);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
  bool made = false;
  // Update runs in each frame, so the flag keeps the component from starting a new tween every
  // time.
  object->AddComponent<Recorder>(j, "r")->onUpdate = [&](Recorder& self) {
    if (made) return;
    made = true;
    tweens.MoveX(self.Object(), 1.0f, 0.05f);
  };
  engine.RunFrame();
  EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 0.0f);
  // The 0.05 s tween needs three frames. Made in frame 1, it moves in frames 2, 3 and 4, so it is
  // still short of 1 after frame 3.
  Frames(2);
  EXPECT_LT(object->GetTransform().Position().x, 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 1.0f);
}

// The parent's offset of 10 separates world from local: writing 20 to the child's local x would
// put it at world 30. MoveX and MoveLocalY run on the same child at once, so each must leave the
// other's axis alone.
TEST_F(TweenTest, EachKindMovesOnlyWhatItNames) {
  SceneObject* parent = Make("parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  SceneObject* child = Make("child", parent);
  child->GetTransform().SetLocalPosition({1, 1, 0});
  tweens.MoveX(*child, 20.0f, 0.1f);       // world x
  tweens.MoveLocalY(*child, 4.0f, 0.1f);   // local y
  tweens.Scale(*object, {2, 3, 1}, 0.1f);  // local scale
  tweens.RotateZ(*object, 450.0f, 0.1f);   // no wrapping: a spin and a quarter
  float value = 0.0f;
  tweens.Value(*object, 10.0f, 20.0f, 0.1f, [&](float v) { value = v; });
  // The tweens last six frames; two more show that the end values stay.
  Frames(8);
  EXPECT_NEAR(child->GetTransform().Position().x, 20.0f, 1e-4f);
  EXPECT_NEAR(child->GetTransform().LocalPosition().y, 4.0f, 1e-4f);
  EXPECT_EQ(object->GetTransform().LocalScale(), (Vec3{2, 3, 1}));
  EXPECT_EQ(parent->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_FLOAT_EQ(object->GetTransform().LocalRotation(), 450.0f);
  EXPECT_FLOAT_EQ(value, 20.0f);
}

// Each target keeps its own start: half way through the 12 frames, 1 has become 0.5 and 0.5 has
// become 0.25. A shared start would give both the same alpha.
TEST_F(TweenTest, AlphaReachesEveryTargetBelowTheObjectFromItsOwnStart) {
  auto* own = object->AddComponent<Fader>(1.0f);
  SceneObject* child = Make("child", object);
  auto* below = child->AddComponent<Fader>(0.5f);
  auto* elsewhere = Make("other")->AddComponent<Fader>(1.0f);
  tweens.Alpha(*object, 0.0f, 0.2f);
  Frames(6);  // half way
  EXPECT_NEAR(own->alpha, 0.5f, 1e-3f);
  EXPECT_NEAR(below->alpha, 0.25f, 1e-3f);
  Frames(6);
  EXPECT_FLOAT_EQ(own->alpha, 0.0f);
  EXPECT_FLOAT_EQ(below->alpha, 0.0f);
  EXPECT_FLOAT_EQ(elsewhere->alpha, 1.0f);
}

TEST_F(TweenTest, AnAlphaTargetRemovedMidTweenIsLeftAlone) {
  object->AddComponent<Fader>(1.0f);
  SceneObject* child = Make("child", object);
  child->AddComponent<Fader>(1.0f);
  tweens.Alpha(*object, 0.0f, 0.5f);
  Frames(5);
  // The tween belongs to the parent, so it goes on after 5 of its 30 frames with one target fewer.
  child->Destroy();
  Frames(40);  // would write through a deleted target under the sanitizer
  EXPECT_FLOAT_EQ(object->GetComponent<Fader>()->alpha, 0.0f);
}

// Six frames of delay are followed by six of movement.
TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItEnds) {
  object->GetTransform().SetLocalPosition({0, 0, 0});
  tweens.MoveLocalX(*object, 10.0f, 0.1f).SetDelay(0.1f);
  Frames(4);
  object->GetTransform().SetLocalPosition({5, 0, 0});  // moved during the delay
  Frames(1);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 5.0f) << "still waiting";
  Frames(3);
  // Two frames into the movement, a straight run from 5 to 10 is at about 6.7. Had the start been
  // read when the tween was made, it would be 0 and x only about 3.3, so this check tells the two
  // apart.
  EXPECT_GT(object->GetTransform().LocalPosition().x, 5.0f);
  Frames(6);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 10.0f);
}

// SetPingPong(2) means two round trips: four trips of six frames, 24 in all. After 12 frames the
// object is back at its start for the first time, yet the tween is not complete.
TEST_F(TweenTest, PingPongReturnsToItsStart) {
  object->GetTransform().SetLocalPosition({1, 0, 0});
  int completed = 0;
  tweens.MoveLocalX(*object, 3.0f, 0.1f).SetEase(Ease::OutQuad).SetPingPong(2).OnComplete([&] { ++completed; });
  Frames(6);  // at the far end of the first trip
  EXPECT_NEAR(object->GetTransform().LocalPosition().x, 3.0f, 1e-3f);
  Frames(3);  // on the way back, eased out from the far end
  // The way back runs the same curve with falling progress: OutQuad at 0.5 is 0.75, which gives
  // 2.5. A fresh ease-out starting from 3 would already be at 1.5.
  EXPECT_NEAR(object->GetTransform().LocalPosition().x, 1.0f + 2.0f * 0.75f, 1e-3f);
  Frames(3);  // back at the start
  EXPECT_NEAR(object->GetTransform().LocalPosition().x, 1.0f, 1e-3f);
  EXPECT_EQ(completed, 0);
  // Frame 24 ends the second round trip; the thirteenth frame here is one to spare.
  Frames(13);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 1.0f);
  EXPECT_EQ(tweens.Count(), 0u);
}

// Without a count the tween has no end. At three frames a trip, 600 frames are about 200 trips.
TEST_F(TweenTest, EndlessPingPongRunsUntilCancelled) {
  int completed = 0;
  const engine::TweenId id =
      tweens.MoveLocalY(*object, 1.0f, 0.05f).SetPingPong().OnComplete([&] { ++completed; }).Id();
  // The two start at the opposite ends, so the checks below pass only if the object really came
  // near both.
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 600; ++i) {
    engine.RunFrame();
    lowest = std::min(lowest, object->GetTransform().LocalPosition().y);
    highest = std::max(highest, object->GetTransform().LocalPosition().y);
  }
  EXPECT_LT(lowest, 0.2f);
  EXPECT_GT(highest, 0.8f);
  EXPECT_TRUE(tweens.IsTweening(*object));
  tweens.Cancel(id);
  EXPECT_FALSE(tweens.IsTweening(*object));
  EXPECT_EQ(completed, 0) << "a cancelled tween never completes";
}

// Of the four tweens Cancel takes the two on the object itself, leaving the child's and the other
// object's. CancelTree then still finds the child's, although the object has none left.
TEST_F(TweenTest, CancelByObjectSparesOtherObjectsAndChildren) {
  SceneObject* child = Make("child", object);
  SceneObject* other = Make("other");
  int completed = 0;
  tweens.MoveX(*object, 1.0f, 0.1f).OnComplete([&] { ++completed; });
  tweens.Scale(*object, {2, 2, 2}, 0.1f);
  tweens.MoveX(*child, 1.0f, 0.1f);
  tweens.MoveX(*other, 1.0f, 0.1f);
  tweens.Cancel(*object);
  EXPECT_EQ(tweens.Count(), 2u);
  EXPECT_TRUE(tweens.IsTweening(*child));
  tweens.CancelTree(*object);
  EXPECT_EQ(tweens.Count(), 1u);
  Frames(10);
  EXPECT_EQ(completed, 0);
  EXPECT_FLOAT_EQ(other->GetTransform().Position().x, 1.0f);
}

// Three of the six frames run before the hold. The held frames must not use up any of the
// duration, so three more are needed; the fourth is spare.
TEST_F(TweenTest, TimeScaleZeroHoldsTweensAndOneReleasesThem) {
  tweens.MoveX(*object, 6.0f, 0.1f);
  Frames(3);
  const float held = object->GetTransform().Position().x;
  engine.time.SetScale(0.0f);
  Frames(30);
  EXPECT_FLOAT_EQ(object->GetTransform().Position().x, held);
  engine.time.SetScale(1.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 6.0f);
}

// These callbacks add and remove tweens while the tweens are being advanced. The lambdas capture
// locals by reference, which holds because all the frames run inside this test body.
TEST_F(TweenTest, CallbacksMayCancelAndChainTweens) {
  SceneObject* other = Make("other");
  std::vector<int> order;
  tweens.MoveX(*object, 1.0f, 0.05f).OnComplete([&] {
    order.push_back(1);
    tweens.MoveX(*object, 2.0f, 0.05f).OnComplete([&] { order.push_back(2); });
    tweens.Cancel(*other);
  });
  tweens.MoveX(*other, 1.0f, 0.5f).OnComplete([&] { order.push_back(99); });
  // Cancels itself from its own callback on its first step, together with the 0.5 s move on the
  // same object, so 99 is never logged. The Cancel in the completion callback above then finds
  // nothing left to remove.
  tweens.Value(*other, 0.0f, 1.0f, 1.0f, [&](float) { tweens.Cancel(*other); });
  Frames(20);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 2.0f);
}

// The tween would last 60 frames, so a count of zero after one frame comes from the deletion and
// not from completion.
TEST_F(TweenTest, DeletingTheObjectEndsItsTweens) {
  tweens.MoveX(*object, 1.0f, 1.0f);
  object->Destroy();
  engine.RunFrame();
  EXPECT_EQ(tweens.Count(), 0u);
}

}  // namespace
}  // namespace coretest
