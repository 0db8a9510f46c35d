// The counting numbers, the star gauge and its stars, the star counter's ratio and the row of
// stars above the grid.
#include "engine/render/sprite_renderer.h"
#include "game/pieces/template.h"
#include "rules_fixture.h"

namespace rulestest {
namespace {

using HudTest = RulesTest;

// Runs frames until the count ends, writing down every number shown.
std::vector<int> Shown(Game::CAnimateNumber& rNumber, engine::Engine& rEngine, int nMaxFrames = 600) {
  std::vector<int> rShown;
  // The number already on the label is the starting point and is not recorded, which is why
  // callers insert the first step themselves.
  std::string szLast = rNumber.text->Text();
  // The count is over when Start has caught up with Number. The frame limit keeps a count that
  // never ends from hanging the test.
  for (int n = 0; n < nMaxFrames && rNumber.Start != rNumber.Number; ++n) {
    rEngine.RunFrame();
    if (rNumber.text->Text() != szLast) {
      szLast = rNumber.text->Text();
      rShown.push_back(std::stoi(szLast));
    }
  }
  return rShown;
}

TEST_F(HudTest, CountingUpStepsByATenthOfWhatIsLeft) {
  score->SetNumber(0);
  // Taken before the count begins. The first step needs no frame, so 27 steps leave 26 gaps of 0.1
  // seconds, or 2.6 in all.
  const double fStart = engine.time.Now();
  score->CycleToNumber(100);
  // The first step shows at once.
  EXPECT_EQ(score->text->Text(), "11");
  std::vector<int> rShown = Shown(*score, engine);
  rShown.insert(rShown.begin(), 11);
  // Each step adds a tenth of what is left, rounded down, plus one: 0 + 10 + 1 = 11, then 89 left
  // gives 8 + 1, so 20. With 8 left the step is 1, and the count lands on 100 without passing it.
  EXPECT_EQ(rShown, (std::vector<int>{11, 20, 29, 37, 44, 50, 56, 61, 65, 69, 73, 76, 79, 82,
                                      84, 86, 88, 90, 92, 93, 94, 95, 96, 97, 98, 99, 100}));
  // 27 steps of 0.1 seconds; the last one ends the count.
  EXPECT_NEAR(engine.time.Now() - fStart, 2.6, 0.05);

  score->SetNumber(0);
  score->CycleToNumber(10);
  std::vector<int> rSmall = Shown(*score, engine);
  rSmall.insert(rSmall.begin(), 2);
  EXPECT_EQ(rSmall, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(HudTest, EachStepPulsesTheLabel) {
  score->SetNumber(0);
  score->CycleToNumber(50);
  // Halfway through a 0.1 second step, where the label is stretched in x and squashed in y; by the
  // end of the step it is back to its own size.
  RunFor(0.05f);
  const engine::Vec3 sSquashed = score->text->GetTransform().LocalScale();
  EXPECT_NEAR(sSquashed.x, 1.15f, 1e-4f);
  EXPECT_NEAR(sSquashed.y, 0.85f, 1e-4f);
  RunFor(0.05f);
  EXPECT_NEAR(score->text->GetTransform().LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(HudTest, AdditionsDuringACountAreNotLost) {
  score->SetNumber(0);
  score->AddThenCycleToNumber(10);
  Frames(2);
  score->AddThenCycleToNumber(10);
  // GetNumber gives the target at once, while the label is still counting towards it.
  EXPECT_EQ(score->GetNumber(), 20);
  Shown(*score, engine);
  EXPECT_EQ(score->text->Text(), "20");
  EXPECT_EQ(score->Start, 20);
}

TEST_F(HudTest, CountingDownOrSettingJumpsAtOnceAndStopsThePulse) {
  score->SetNumber(500);
  score->CycleToNumber(900);
  // Stops inside the first pulse, so the label is out of shape when the new target arrives.
  RunFor(0.03f);
  // A smaller target shows at once, and the label is not left squashed.
  score->CycleToNumber(100);
  EXPECT_EQ(score->text->Text(), "100");
  EXPECT_EQ(score->text->GetTransform().LocalScale().x, 1.0f);
  // Long enough for several steps: a count towards 900 still running would overwrite the text, and
  // a pulse still running would change the scale.
  RunFor(0.5f);
  EXPECT_EQ(score->text->Text(), "100");
  EXPECT_EQ(score->text->GetTransform().LocalScale().x, 1.0f);

  score->CycleToNumber(1000);
  RunFor(0.03f);
  // SetNumber has to cut off a running count just as a smaller target does.
  score->SetNumber(7);
  EXPECT_EQ(score->text->Text(), "7");
  EXPECT_EQ(score->GetNumber(), 7);
  RunFor(0.5f);
  EXPECT_EQ(score->text->Text(), "7");
  EXPECT_EQ(score->text->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(HudTest, GaugeLightsStarsAboveEachThirdAndEarnsThreeOnlyWhenFull) {
  const engine::Sprite sOn = Game::CTemplate::FindSprite("star_full");
  const engine::Sprite sOff = Game::CTemplate::FindSprite("star_empty");
  ASSERT_TRUE(sOn.IsValid() && sOff.IsValid());
  std::vector<engine::SpriteRenderer*> rPictures;
  Game::CStar* rStars[3];
  for (int n = 0; n < 3; ++n) {
    engine::SceneObject* rObject = Scene().CreateObject("Star");
    rStars[n] = rObject->AddComponent<Game::CStar>();
    rStars[n]->StarOnTexture = sOn;
    rStars[n]->StarOffTexture = sOff;
    rPictures.push_back(rObject->AddComponent<engine::SpriteRenderer>());
    rStars[n]->SetImageComponent(rPictures.back());
  }
  guage->Star1 = rStars[0];
  guage->Star2 = rStars[1];
  guage->Star3 = rStars[2];

  // Lit pictures and earned stars are kept apart because they differ just below full: at 0.995 the
  // third star is lit, yet only two are earned until the fill reaches 1.0.
  struct SFill {
    float fFill;
    int nLit;
    int nEarned;
  };
  for (const SFill& s : {SFill{0.0f, 0, 0}, SFill{0.33f, 0, 0}, SFill{0.34f, 1, 1}, SFill{0.66f, 1, 1},
                         SFill{0.67f, 2, 2}, SFill{0.99f, 2, 2}, SFill{0.995f, 3, 2}, SFill{1.0f, 3, 3}}) {
    SCOPED_TRACE(s.fFill);
    guage->SetPercentage(s.fFill);
    int nLit = 0;
    // A star counts as lit when its picture shows the full sprite, so this reads what the player
    // would see and not a flag.
    for (const engine::SpriteRenderer* rPicture : rPictures) nLit += rPicture->GetSprite() == sOn;
    EXPECT_EQ(nLit, s.nLit);
    EXPECT_EQ(guage->Stars(), s.nEarned);
    EXPECT_FLOAT_EQ(guage->Level->LocalScale().x, s.fFill);
  }
}

TEST_F(HudTest, StarCounterFillsTheGaugeByItsShareOfTheTotal) {
  grid->SetStarsTotal(288);
  grid->SetStarsCounter(144);
  EXPECT_FLOAT_EQ(guage->Percentage(), 0.5f);
  // 286 of 288 is about 0.993, close to full but still worth two stars.
  grid->SetStarsCounter(286);
  EXPECT_EQ(guage->Stars(), 2);
  grid->SetStarsCounter(288);
  EXPECT_EQ(guage->Stars(), 3);
  // More points than the total, 400 of 288, are held at a full gauge.
  grid->SetStarsCounter(400);
  EXPECT_FLOAT_EQ(guage->Percentage(), 1.0f);
  // Without a total, the first point fills the gauge.
  grid->SetStarsTotal(0);
  // Zero points of a zero total must read as empty, not as the result of dividing by zero.
  grid->SetStarsCounter(0);
  EXPECT_FLOAT_EQ(guage->Percentage(), 0.0f);
  grid->SetStarsCounter(1);
  EXPECT_FLOAT_EQ(guage->Percentage(), 1.0f);
  EXPECT_EQ(guage->Stars(), 3);
}

TEST_F(HudTest, TopStarsRunAcrossTheFieldAboveRowZero) {
  engine::SceneObject* rRow = Scene().CreateObject("Top Stars");
  rRow->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
  auto* rTopStars = rRow->AddComponent<Game::CTopStars>();
  // The stars are looked up only after the component has had a frame to run.
  Frames(1);
  for (std::size_t n = 0; n < Game::CTopStars::TOTAL_STARS; ++n) {
    const engine::SceneObject* rStar = rTopStars->m_rStars[n];
    ASSERT_NE(rStar, nullptr);
    EXPECT_EQ(rStar->GetTransform().Parent(), &rRow->GetTransform());
    // Stars stand 0.25 apart from the left edge at -4.0, so star 4 is at -3.0.
    EXPECT_NEAR(rStar->GetTransform().Position().x, -4.0f + 0.25f * static_cast<float>(n), 1e-5f);
    // This is a world position: the row object sits at y 3.0, and the stars hang well below it.
    EXPECT_NEAR(rStar->GetTransform().Position().y, 0.525f, 1e-5f);
  }
}

}  // namespace
}  // namespace rulestest
