// Aiming and firing: tension and angle, the pose of the bow, the rope and the sights.
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/audio/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
#include "game/launcher/sights.h"
#include "game/rules/shot_path.h"
#include "launcher_fixture.h"

namespace launcher_test {
namespace {

constexpr float kPi = 3.14159265f;

class CrossbowTest : public LauncherTest {
 protected:
  void SetUp() override {
    LauncherTest::SetUp();
    BuildPlayScene();
  }

  static engine::PointerEvent At(engine::Vec2 sWorld) {
    engine::PointerEvent sEvent;
    sEvent.world = sWorld;
    return sEvent;
  }
};

TEST_F(CrossbowTest, TensionAndAngleOfAPull) {
  struct Case {
    engine::Vec2 v;
    bool bResult;
    float fTension;
    float fAngle;
  };
  const Case sCases[] = {
      {{0.0f, 0.5f}, false, 0.0f, 0.0f},                                           // finger above the pivot
      {{0.0f, -0.5f}, true, 0.5f, 0.0f},                                           // straight below: straight up
      {{0.0f, -3.0f}, true, 0.8f, 0.0f},                                           // beyond the full pull
      {{0.05f, -0.05f}, false, 0.0707f, 0.0f},                                     // too short: tension kept, no angle
      {{0.3f, -0.3f}, true, 0.4243f, 45.0f},                                       // below and right: positive
      {{-0.3f, -0.3f}, true, 0.4243f, -45.0f}, {{1.0f, 0.0f}, true, 0.8f, 85.0f},  // level with the pivot: 90, clamped
      {{-1.0f, 0.0f}, true, 0.8f, -85.0f},     {{2.0f, -0.1f}, true, 0.8f, 85.0f},
  };
  CCrossbow* rCrossbow = launcher.rCrossbow;
  for (const Case& c : sCases) {
    SCOPED_TRACE(testing::Message() << "v = (" << c.v.x << ", " << c.v.y << ")");
    EXPECT_EQ(rCrossbow->CalculateTensionAndAngle(c.v), c.bResult);
    EXPECT_NEAR(rCrossbow->Tension(), c.fTension, 1e-4f);
    EXPECT_NEAR(rCrossbow->Angle(), c.fAngle, 1e-3f);
  }
}

// Press, drags and release on a crossbow standing alone at the world origin, so that the
// pulls are exact: a pull of exactly 0.1 must not fire.
TEST_F(CrossbowTest, ReleaseFiresOnlyAPullAboveTheMinimum) {
  struct Case {
    const char* szName;
    engine::Vec2 sPress;
    std::vector<engine::Vec2> sDrags;
    engine::Vec2 sRelease;
    float fTension;  // as aimed before the release
    float fAngle;
    bool bFires;
  };
  const Case sCases[] = {
      {"above the pivot", {0.0f, 0.5f}, {}, {0.0f, 0.5f}, 0.0f, 0.0f, false},
      {"short pull", {0.0f, -0.05f}, {}, {0.0f, -0.05f}, 0.05f, 0.0f, false},
      {"exactly 0.1", {0.0f, -0.3f}, {{0.0f, -0.1f}}, {0.0f, -0.1f}, 0.1f, 0.0f, false},
      {"just above 0.1", {0.0f, -0.3f}, {{0.0f, -0.11f}}, {0.0f, -0.11f}, 0.11f, 0.0f, true},
      {"full pull down", {0.0f, -0.2f}, {{0.0f, -0.6f}, {0.0f, -2.0f}}, {0.0f, -2.0f}, 0.8f, 0.0f, true},
      {"released above after a strong pull", {0.0f, -0.2f}, {{0.0f, -2.0f}}, {0.0f, 0.4f}, 0.8f, 0.0f, false},
      {"full pull at the clamp", {0.0f, -0.2f}, {{2.0f, -0.1f}}, {2.0f, -0.1f}, 0.8f, 85.0f, true},
      {"back onto the press point changes nothing",
       {0.0f, -0.5f},
       {{0.3f, -0.5f}, {0.0f, -0.5f}},
       {0.3f, -0.5f},
       0.5831f,
       30.964f,
       true},
  };
  for (const Case& c : sCases) {
    SCOPED_TRACE(c.szName);
    engine::SceneObject* rObject = Scene().CreateObject("Bare Crossbow");
    auto* rCrossbow = rObject->AddComponent<CCrossbow>();
    rCrossbow->Grid = grid;
    Counters(5, 5);
    Frames(1);
    CShooter* rShooter = CShooter::SpawnShooterColoured(nullptr, {0.0f, 0.0f, 0.0f}, CColour::RED);
    rCrossbow->SetShooter(rShooter);

    rCrossbow->OnPointerDown(At(c.sPress));
    EXPECT_TRUE(rCrossbow->IsAiming());
    for (engine::Vec2 sDrag : c.sDrags) rCrossbow->OnPointerDrag(At(sDrag));
    EXPECT_NEAR(rCrossbow->Tension(), c.fTension, 1e-4f);
    EXPECT_NEAR(rCrossbow->Angle(), c.fAngle, 1e-3f);
    rCrossbow->OnPointerUp(At(c.sRelease));

    EXPECT_FALSE(rCrossbow->IsAiming());
    EXPECT_EQ(rCrossbow->Tension(), 0.0f);
    EXPECT_EQ(rCrossbow->Shooter() == nullptr, c.bFires);
    EXPECT_EQ(grid->ShooterTotal(), c.bFires ? 4 : 5);
    if (c.bFires) {
      EXPECT_EQ(rShooter->GetTransform().Parent(), nullptr);
      Frames(3);
      // The force -8 f acts for one 0.02 s step on a mass of 0.01: 16 units/s per unit of
      // tension, along the bow's up direction.
      const engine::Vec2 sVelocity = rShooter->body->Velocity();
      const float fAngle = rCrossbow->Angle() * kPi / 180.0f;
      EXPECT_NEAR(sVelocity.Length(), 16.0f * c.fTension, 0.01f);
      EXPECT_NEAR(sVelocity.x, -std::sin(fAngle) * sVelocity.Length(), 0.01f);
      EXPECT_GT(sVelocity.y, 0.0f);
    } else {
      EXPECT_EQ(rShooter->body->Velocity(), (engine::Vec2{0.0f, 0.0f}));
    }
    // Keep the next case's shot out of the way.
    Scene().GetPool().Recycle(rShooter->Object());
    rObject->Destroy();
    Frames(1);
  }
}

TEST_F(CrossbowTest, PullPosesTheBowRopeAndSightsAndReleaseRestsThem) {
  Counters(5, 5);
  CShooter* rShooter = Load(CColour::BROWN);
  CCrossbow* rCrossbow = launcher.rCrossbow;
  const engine::Vec2 sPivot = Pivot();
  CRope* rRope = rCrossbow->Rope;
  CSights* rSights = rCrossbow->Sights;

  // At rest the string is a straight line.
  EXPECT_NEAR(rRope->Knots[4]->GetTransform().LocalPosition().x, -0.2f, 1e-5f);
  EXPECT_NEAR(rRope->Knots[5]->GetTransform().LocalPosition().x, 0.2f, 1e-5f);
  EXPECT_NEAR(rRope->Knots[0]->GetTransform().LocalPosition().x, -0.96f, 1e-5f);
  EXPECT_NEAR(rRope->Knots[9]->GetTransform().LocalPosition().x, 0.96f, 1e-5f);
  for (CKnot* rKnot : rRope->Knots) EXPECT_NEAR(rKnot->GetTransform().LocalPosition().y, -0.8f, 1e-5f);
  EXPECT_FALSE(rSights->Object().ActiveSelf());

  Input().ScriptPressWorld(sPivot + engine::Vec2{0.0f, -0.2f});
  Frames(1);
  ASSERT_TRUE(rCrossbow->IsAiming());
  EXPECT_TRUE(rSights->Object().ActiveSelf());
  Input().ScriptDragWorld(sPivot + engine::Vec2{0.0f, -2.0f});
  Frames(1);

  EXPECT_NEAR(rCrossbow->Tension(), 0.8f, 1e-5f);
  EXPECT_NEAR(rCrossbow->LeftArm->LocalRotation(), 24.0f, 1e-4f);
  EXPECT_NEAR(rCrossbow->RightArm->LocalRotation(), -24.0f, 1e-4f);
  EXPECT_NEAR(rCrossbow->Guide->LocalPosition().y, -1.3f, 1e-5f);
  EXPECT_NEAR(rShooter->GetTransform().LocalPosition().y, -0.8f, 1e-5f);
  // A V pulled down to -1.6 with its ends at (+-0.704, -1.056).
  EXPECT_NEAR(rRope->Knots[4]->GetTransform().LocalPosition().y, -1.6f, 1e-5f);
  EXPECT_NEAR(rRope->Knots[0]->GetTransform().LocalPosition().x, -0.704f, 1e-5f);
  EXPECT_NEAR(rRope->Knots[9]->GetTransform().LocalPosition().x, 0.704f, 1e-5f);
  EXPECT_NEAR(rRope->Knots[9]->GetTransform().LocalPosition().y, -1.056f, 1e-5f);
  // Dots 0.6 apart up the bow, grown to 1.6, in the shooter's lightened colour.
  for (std::size_t n = 0; n < rSights->Sights.size(); ++n) {
    const engine::Transform& rDot = rSights->Sights[n]->GetTransform();
    EXPECT_NEAR(rDot.LocalPosition().y, 0.6f * static_cast<float>(n), 1e-4f);
    EXPECT_NEAR(rDot.LocalScale().x, 1.6f, 1e-5f);
    EXPECT_EQ(rSights->Sights[n]->GetComponent<engine::SpriteRenderer>()->GetColor(),
              CColour::GetColourRGBA(CColour::BROWN));
  }

  // Aiming right of the pivot turns the bow counter-clockwise: the shot goes up and left.
  Input().ScriptDragWorld(sPivot + engine::Vec2{0.5f, -0.5f});
  Frames(1);
  EXPECT_NEAR(rCrossbow->Angle(), 45.0f, 0.05f);
  EXPECT_NEAR(rCrossbow->GetTransform().Rotation(), 45.0f, 0.05f);
  EXPECT_LT(rSights->Sights[3]->GetTransform().Position().x, sPivot.x - 1.5f);

  // Released above the pivot: no shot, rest pose, the angle kept.
  Input().ScriptReleaseWorld(sPivot + engine::Vec2{0.5f, 0.5f});
  Frames(1);
  EXPECT_EQ(rCrossbow->Shooter(), rShooter);
  EXPECT_EQ(rCrossbow->Tension(), 0.0f);
  EXPECT_EQ(rCrossbow->LeftArm->LocalRotation(), 0.0f);
  EXPECT_NEAR(rCrossbow->Guide->LocalPosition().y, -0.5f, 1e-6f);
  EXPECT_NEAR(rRope->Knots[4]->GetTransform().LocalPosition().y, -0.8f, 1e-6f);
  EXPECT_FALSE(rSights->Object().ActiveSelf());
  EXPECT_EQ(rShooter->GetTransform().LocalPosition().y, 0.0f);
  EXPECT_EQ(grid->ShooterTotal(), 5);

  rCrossbow->Reset();
  EXPECT_EQ(rCrossbow->Angle(), 0.0f);
  EXPECT_NEAR(rCrossbow->GetTransform().Rotation(), 0.0f, 1e-6f);
}

TEST_F(CrossbowTest, PullingFurtherPlaysTheCrossbowSoundAndFiringTheShot) {
  engine::SceneObject* rObject = Scene().CreateObject("Sound Manager");
  std::vector<engine::AudioSource*> rSources;
  for (int n = 0; n < 16; ++n) {
    rSources.push_back(Scene().CreateObject("Source", rObject)->AddComponent<engine::AudioSource>());
  }
  auto* rSound = rObject->AddComponent<CSoundManager>();
  rSound->SoundSources = rSources;
  const auto fnClip = [](const char* szName) {
    return engine::AudioClip::FromInt16(szName, std::vector<std::int16_t>(800), 1, 8000);
  };
  rSound->ClipCrossbow = fnClip("Crossbow");
  rSound->ClipShoot = fnClip("Shoot");
  engine::Audio& rAudio = platform->GetAudio();

  CRope* rRope = launcher.rCrossbow->Rope;
  // Further, further, easing off, the same again, further: three pulls are heard.
  for (float fTension : {0.3f, 0.5f, 0.4f, 0.4f, 0.6f}) rRope->SetTension(fTension);
  EXPECT_EQ(rAudio.PlayCount("Crossbow"), 3);
  rRope->SetTension(0.0f);
  EXPECT_EQ(rAudio.PlayCount("Crossbow"), 3);

  Counters(5, 5);
  Load(CColour::RED);
  Pull({0.0f, -2.0f});
  EXPECT_EQ(rAudio.PlayCount("Shoot"), 1);
  EXPECT_EQ(rAudio.PlayCount("Crossbow"), 5);  // the press, then the drags that pulled further
}

TEST_F(CrossbowTest, SightsBeyondASideWallAreMirroredOnce) {
  Counters(5, 5);
  Load(CColour::RED);
  CCrossbow* rCrossbow = launcher.rCrossbow;
  CSights* rSights = rCrossbow->Sights;
  rSights->Object().SetActive(true);

  rCrossbow->CalculateTensionAndAngle({2.0f, -0.1f});  // 85 degrees: the dots go left, almost level
  rCrossbow->AimBow();
  rSights->SetTension(0.5f);
  int nMirrored = 0;
  for (std::size_t n = 0; n < rSights->Sights.size(); ++n) {
    const engine::Vec3 sStraight = rSights->GetTransform().TransformPoint({0.0f, 0.6f * static_cast<float>(n), 0.0f});
    const engine::Vec3 sDot = rSights->Sights[n]->GetTransform().Position();
    float fExpected = sStraight.x;
    if (fExpected <= -3.8f) {
      fExpected = -7.6f - fExpected;
      ++nMirrored;
    }
    if (fExpected >= 3.8f) fExpected = 7.6f - fExpected;  // a second wall: once more, not again
    EXPECT_NEAR(sDot.x, fExpected, 1e-4f) << n;
    EXPECT_NEAR(sDot.y, sStraight.y, 1e-4f) << n;
    EXPECT_NEAR(rSights->Sights[n]->GetTransform().LocalScale().x, 1.0f, 1e-6f);
  }
  EXPECT_GT(nMirrored, 3);
}

// The dots end where the shot would first touch a bubble, or at the top edge.
struct SSightsEnd {
  const char* szName;
  // What stands in the way: "" nothing, "t" a stone or "g" a glass bubble (which a shot flies
  // through) straight over the pivot, "row" a full row of stones.
  const char* szKind;
  engine::Vec2 sPull;  // the finger from the pivot
};

void PrintTo(const SSightsEnd& s, std::ostream* rOut) { *rOut << s.szName; }

class SightsEndTest : public CrossbowTest, public ::testing::WithParamInterface<SSightsEnd> {};

TEST_P(SightsEndTest, DotsEndAtTheFirstTouch) {
  const SSightsEnd& s = GetParam();
  Counters(5, 5);
  Load(CColour::RED);
  CCrossbow* rCrossbow = launcher.rCrossbow;
  CSights* rSights = rCrossbow->Sights;
  // An even row about 4 units above the pivot, well within the reach of the dots.
  const std::int32_t nRow = static_cast<std::int32_t>(-(Pivot().y + 4.0f) / CConst::BUBBLE_SPACE) & ~1;
  const float fRowY = CGrid::GridToArea({0, nRow}).y;
  const std::string szKind = s.szKind;
  if (szKind == "t") grid->CreateBubbleInGrid(CBubble::STONE, CColour::NO_COLOUR, {5, nRow});
  if (szKind == "g") grid->CreateBubbleInGrid(CBubble::GLASS, CColour::NO_COLOUR, {5, nRow});
  if (szKind == "row") {
    for (std::int32_t c = 0; c < 11; ++c) grid->CreateBubbleInGrid(CBubble::STONE, CColour::NO_COLOUR, {c, nRow});
  }
  rSights->Object().SetActive(true);
  ASSERT_TRUE(rCrossbow->CalculateTensionAndAngle(s.sPull));
  rCrossbow->AimBow();
  rSights->SetTension(rCrossbow->Tension());

  // Straight up to a bubble at x = 0: contact with the centres 0.74 apart. A full row is met
  // somewhere between 0.74 and 0.62 below its centres, as the shot passes a bubble or a gap.
  float fAllBelow = 0.0f;
  float fNoneAbove = 0.0f;
  if (szKind == "t") fAllBelow = fNoneAbove = fRowY - 0.74f;
  if (szKind == "row") {
    fAllBelow = fRowY - 0.74f;
    fNoneAbove = fRowY - 0.62f;
  }
  bool bHidden = false;
  int nShown = 0;
  int nMirroredShown = 0;
  for (std::size_t n = 0; n < rSights->Sights.size(); ++n) {
    SCOPED_TRACE(n);
    const engine::SceneObject* rDot = rSights->Sights[n];
    const engine::Vec3 sDot = rDot->GetTransform().Position();
    const float fStraightX = rSights->GetTransform().TransformPoint({0.0f, 0.6f * static_cast<float>(n), 0.0f}).x;
    // The dots keep their spacing and mirroring; only those past the end are gone, all of them.
    EXPECT_NEAR(rDot->GetTransform().LocalScale().x, 2.0f * rCrossbow->Tension(), 1e-5f);
    if (rDot->ActiveSelf()) {
      EXPECT_FALSE(bHidden) << "a dot shown after one hidden";
      EXPECT_LT(sDot.y, fNoneAbove + 1e-3f);
      ++nShown;
      if (fStraightX <= -3.8f) ++nMirroredShown;
    } else {
      bHidden = true;
      EXPECT_GT(sDot.y, fAllBelow - 1e-3f);
    }
  }
  EXPECT_GT(nShown, 3);
  EXPECT_TRUE(bHidden);
  if (szKind == "row") {
    EXPECT_GT(nMirroredShown, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sights, SightsEndTest,
                         ::testing::Values(SSightsEnd{"StraightUpToTheTopEdge", "", {0.0f, -0.5f}},
                                           SSightsEnd{"StraightUpToAStone", "t", {0.0f, -0.5f}},
                                           SSightsEnd{"StraightUpThroughGlassToTheTopEdge", "g", {0.0f, -0.5f}},
                                           SSightsEnd{"OffTheLeftWallToAFullRow", "row", {0.5f, -0.29f}}),
                         [](const ::testing::TestParamInfo<SSightsEnd>& sInfo) {
                           return std::string(sInfo.param.szName);
                         });

// The sights and the rules' prediction follow one flight: the dots end on a bubble next to the
// cell the shot then settles in, in the game's own physics, and that is the predicted cell.
struct SSightsAgree {
  const char* szName;
  // Each cell "t" a stone, "g" glass.
  std::vector<std::pair<Rules::SPos, const char*>> rCells;
  engine::Vec2 sPull;  // the finger from the pivot
};

void PrintTo(const SSightsAgree& s, std::ostream* rOut) { *rOut << s.szName; }

class SightsAgreeTest : public CrossbowTest, public ::testing::WithParamInterface<SSightsAgree> {};

TEST_P(SightsAgreeTest, TheDotsEndWhereThePredictedShotTouches) {
  const SSightsAgree& s = GetParam();
  Counters(5, 5);
  CShooter* rShooter = Load(CColour::GREEN);
  CCrossbow* rCrossbow = launcher.rCrossbow;
  CSights* rSights = rCrossbow->Sights;
  for (const auto& [sAt, szKind] : s.rCells) {
    const CBubble::TYPE nType = std::string(szKind) == "g" ? CBubble::GLASS : CBubble::STONE;
    grid->CreateBubbleInGrid(nType, CColour::NO_COLOUR, {sAt.nColumn, sAt.nRow});
  }
  const Rules::CBoard sBoard = grid->Board();

  rSights->Object().SetActive(true);
  ASSERT_TRUE(rCrossbow->CalculateTensionAndAngle(s.sPull));
  rCrossbow->AimBow();
  const float fReach = rSights->Reach(rCrossbow->Tension());
  const std::optional<Rules::SPos> sPredicted =
      Rules::ShotCell(sBoard, {{Pivot().x, Pivot().y}, rCrossbow->Angle(), rCrossbow->Tension()});
  ASSERT_TRUE(sPredicted.has_value());
  ASSERT_LT(fReach, 100.0f);

  // The end of the dots' line, folded at the walls as the dots are.
  const engine::Transform& rOwn = rSights->GetTransform();
  engine::Vec3 sEnd = rOwn.TransformPoint({0.0f, fReach, 0.0f});
  bool bFolded = false;
  for (int n = 0; n < 3 && std::fabs(sEnd.x) > 3.8f; ++n) {
    sEnd.x = sEnd.x < 0.0f ? -7.6f - sEnd.x : 7.6f - sEnd.x;
    bFolded = true;
  }
  // The dots fold at the wall itself, the flight one physics step past it: a little aside.
  const float fSlack = bFolded ? 0.55f : 0.02f;
  std::optional<Rules::SPos> sTouched;
  float fNearest = 100.0f;
  for (std::int32_t r = 0; r < Rules::kRows; ++r) {
    for (std::int32_t c = 0; c < Rules::kColumns; ++c) {
      const Rules::SCell& sCell = sBoard.At({c, r});
      if (sCell.Empty() || sCell.nKind == CBubbleKinds::GLASS) continue;
      const Rules::SPoint sCentre = Rules::CellCentre({c, r});
      const float fApart = std::hypot(sCentre.fX - sEnd.x, sCentre.fY - sEnd.y);
      if (fApart < fNearest) {
        fNearest = fApart;
        sTouched = Rules::SPos{c, r};
      }
    }
  }
  ASSERT_TRUE(sTouched.has_value());
  EXPECT_LT(fNearest, 0.74f + fSlack);
  EXPECT_GT(fNearest, 0.70f - fSlack);
  bool bBeside = false;
  for (std::int32_t n = 0; n < 6; ++n) bBeside = bBeside || Rules::CBoard::Neighbour(*sTouched, n) == *sPredicted;
  EXPECT_TRUE(bBeside) << "touched " << sTouched->nColumn << "," << sTouched->nRow << ", predicted "
                       << sPredicted->nColumn << "," << sPredicted->nRow;

  // The game's shot settles in the predicted cell.
  Pull(s.sPull);
  for (int n = 0; n < 240 && !rShooter->HandedOver(); ++n) Frames(1);
  ASSERT_TRUE(rShooter->HandedOver());
  const CBubble* rLanded = grid->GetBubbleInGridAtPos({sPredicted->nColumn, sPredicted->nRow});
  ASSERT_NE(rLanded, nullptr);
  EXPECT_EQ(rLanded->Colour(), CColour::GREEN);
}

// Bubbles hang from the top row, so that the shot stays where it settles.
std::vector<std::pair<Rules::SPos, const char*>> FullTopRow() {
  std::vector<std::pair<Rules::SPos, const char*>> rCells;
  for (std::int32_t c = 0; c < Rules::kColumns; ++c) rCells.push_back({{c, 0}, "t"});
  return rCells;
}

INSTANTIATE_TEST_SUITE_P(
    Sights, SightsAgreeTest,
    ::testing::Values(SSightsAgree{"StraightUpUnderAStone", {{{5, 0}, "t"}}, {0.0f, -0.5f}},
                      SSightsAgree{"ThroughGlassToTheStonesAbove",
                                   {{{5, 0}, "t"}, {{4, 1}, "t"}, {{5, 1}, "t"}, {{5, 2}, "g"}},
                                   {0.0f, -2.0f}},
                      SSightsAgree{
                          "AslantUnderAFewStones", {{{2, 0}, "t"}, {{3, 0}, "t"}, {{4, 0}, "t"}}, {0.15f, -1.0f}},
                      SSightsAgree{"OffTheLeftWallToTheTopRow", FullTopRow(), {0.29f, -0.5f}}),
    [](const ::testing::TestParamInfo<SSightsAgree>& sInfo) { return std::string(sInfo.param.szName); });

TEST_F(CrossbowTest, PressesOnAnEmptyCrossbowAreIgnored) {
  Counters(5, 5);
  Input().ScriptPressWorld(Pivot() + engine::Vec2{0.0f, -0.2f});
  Frames(1);
  Input().ScriptDragWorld(Pivot() + engine::Vec2{0.0f, -2.0f});
  Frames(1);
  EXPECT_FALSE(launcher.rCrossbow->IsAiming());
  EXPECT_EQ(launcher.rCrossbow->Tension(), 0.0f);
  Input().ScriptReleaseWorld(Pivot() + engine::Vec2{0.0f, -2.0f});
  Frames(1);
  EXPECT_EQ(grid->ShooterTotal(), 5);
}

}  // namespace
}  // namespace launcher_test
