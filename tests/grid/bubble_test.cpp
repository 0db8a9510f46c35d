// The bubble entity: colours, marks, templates, pooling and the shot trigger.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/pieces/colour.h"
#include "game/pieces/template.h"
#include "grid/grid_fixture.h"

namespace gridtest {
namespace {

using C = CColour;
using engine::physics::Body;
using engine::physics::CircleCollider;

// GetColourRGBA returns a lighter shade than the table holds: BROWN is stored as 0.6, 0.4, 0.3 and
// comes back as 0.8, 0.6, 0.5, which is 0.2 more per channel. No channel goes above 1, so white
// stays white.
TEST(GridColours, LightenedColoursOfThePalette) {
  const struct {
    int colour;
    engine::Color light;
  } cases[] = {
      {C::NO_COLOUR, {1, 1, 1, 1}},    {C::RED, {1, 0.2f, 0.2f, 1}},      {C::MAGENTA, {1, 0.2f, 1, 1}},
      {C::ORANGE, {1, 0.7f, 0.4f, 1}}, {C::BROWN, {0.8f, 0.6f, 0.5f, 1}}, {C::TURQUOISE, {0.3f, 0.9f, 0.9f, 1}},
      {C::YELLOW, {1, 1, 0.2f, 1}},    {C::CYAN, {0.2f, 1, 1, 1}},        {C::GREEN, {0.2f, 1, 0.2f, 1}},
      {C::PINK, {1, 0.5f, 0.9f, 1}},
  };
  for (const auto& c : cases) {
    const engine::Color got = C::GetColourRGBA(c.colour);
    EXPECT_FLOAT_EQ(got.r, c.light.r) << C::Name(c.colour);
    EXPECT_FLOAT_EQ(got.g, c.light.g) << C::Name(c.colour);
    EXPECT_FLOAT_EQ(got.b, c.light.b) << C::Name(c.colour);
    EXPECT_FLOAT_EQ(got.a, c.light.a) << C::Name(c.colour);
  }
  // Entry c + 1 belongs to colour c.
  EXPECT_EQ(C::Colours()[0], (engine::Color{1, 1, 1, 1}));
  // The table is shifted by one because its first entry, white, serves NO_COLOUR. BROWN is
  // therefore read at BROWN + 1, and it shows the stored shade before lightening.
  EXPECT_EQ(C::Colours()[C::BROWN + 1], (engine::Color{0.6f, 0.4f, 0.3f, 1}));
}

// Bubbles are spawned from these templates, so a part missing here would be missing from every
// bubble built from that template. The table pins which kinds have a colour selector, which have a
// mask, and that only GLASS has a trigger collider.
TEST_F(GridTest, EachTemplateCarriesItsKindAndParts) {
  const struct {
    CBubble* templ;
    CBubble::TYPE type;
    bool coloured;
    bool mask;
    bool trigger;
  } kinds[] = {
      {manager->bubbles[CBubble::COLOURED], CBubble::COLOURED, true, false, false},
      {manager->bubbles[CBubble::STONE], CBubble::STONE, false, false, false},
      {manager->bubbles[CBubble::GLASS], CBubble::GLASS, false, false, true},
      {manager->bubbles[CBubble::SWAP], CBubble::SWAP, true, true, false},
      {manager->bubbles[CBubble::MYSTERY], CBubble::MYSTERY, true, true, false},
      {manager->bubbles[CBubble::EVIL], CBubble::EVIL, false, false, false},
      {manager->bubbles[CBubble::ELECTRIC], CBubble::ELECTRIC, false, false, false},
      {manager->bubbles[CBubble::SPIKES], CBubble::SPIKES, false, false, false},
      {manager->bubbles[CBubble::POISON], CBubble::POISON, false, false, false},
  };
  for (const auto& k : kinds) {
    ASSERT_NE(k.templ, nullptr);
    EXPECT_EQ(k.templ->type, k.type);
    EXPECT_FALSE(k.templ->Object().ActiveSelf()) << "templates wait inactive";
    EXPECT_EQ(k.templ->Object().Layer(), Game::CPhysicsLayers::BUBBLE);
    EXPECT_NE(k.templ->body, nullptr);
    ASSERT_NE(k.templ->collider, nullptr);
    EXPECT_EQ(k.templ->collider->IsTrigger(), k.trigger) << k.type;
    EXPECT_NE(k.templ->joint, nullptr);
    // SWAP and MYSTERY carry a selector as well as a mask, so this flag is wider than the COLOURED
    // kind alone.
    EXPECT_EQ(k.templ->bubbleColour != nullptr, k.coloured) << k.type;
    EXPECT_EQ(k.templ->mask != nullptr, k.mask) << k.type;
    const auto* sprite = k.templ->Object().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // Coloured kinds take their sprite from the colour selector, so a fixed picture is required
    // only of the others.
    if (!k.coloured) {
      EXPECT_TRUE(sprite->GetSprite().IsValid()) << "art of kind " << k.type;
    }
    if (k.mask) {
      EXPECT_TRUE(k.templ->mask->GetComponent<engine::SpriteRenderer>()->GetSprite().IsValid());
    }
  }
  // The registry answers the same templates through its properties.
  EXPECT_EQ(Game::CGameManager::Instance(), manager);
  EXPECT_EQ(Game::CGameManager::Bubble(CBubble::GLASS), manager->bubbles[CBubble::GLASS]);
  EXPECT_EQ(Game::CGameManager::Bubble(CBubble::SWAP), manager->bubbles[CBubble::SWAP]);
}

// Both answers follow the type value and not the parts. The bubble is spawned as a stone without a
// selector, yet it reads as coloured once its type is set to COLOURED. SWAP shows that the two
// questions differ: it is coloured but not touchable.
TEST_F(GridTest, TypeTests) {
  const struct {
    CBubble::TYPE type;
    bool coloured;
    bool touchable;
  } cases[] = {
      {CBubble::COLOURED, true, true},   {CBubble::STONE, false, false},  {CBubble::GLASS, false, false},
      {CBubble::SWAP, true, false},      {CBubble::MYSTERY, true, true},  {CBubble::EVIL, false, false},
      {CBubble::ELECTRIC, false, false}, {CBubble::SPIKES, false, false}, {CBubble::POISON, false, false},
  };
  CBubble* b = CBubble::SpawnStone(nullptr, {});
  for (const auto& c : cases) {
    b->SetType(c.type);
    EXPECT_EQ(b->IsBubbleColoured(), c.coloured) << c.type;
    EXPECT_EQ(b->IsBubbleTouchable(), c.touchable) << c.type;
  }
}

TEST_F(GridTest, ColourSelectorShowsAndHidesItsSprite) {
  CBubble* b = CBubble::SpawnBubbleColoured(nullptr, {}, C::ORANGE);
  Game::CBubbleColour* selector = b->bubbleColour;
  engine::SpriteRenderer* sprite = selector->spriteComponent;
  EXPECT_EQ(b->Colour(), C::ORANGE);
  EXPECT_EQ(sprite->GetSprite(), selector->Orange);
  EXPECT_EQ(sprite->GetSprite().Name(), "bubble_orange");

  // NO_COLOUR both clears the sprite and disables the renderer, so setting a real colour
  // afterwards has to enable it again.
  selector->SetColour(C::NO_COLOUR);
  EXPECT_FALSE(sprite->GetSprite().IsValid());
  EXPECT_FALSE(sprite->Enabled());
  selector->SetColour(C::GREEN);
  EXPECT_TRUE(sprite->Enabled());
  EXPECT_EQ(sprite->GetSprite(), selector->Green);
  // The colour was changed on the selector directly, and the bubble reports it because it reads
  // the colour from there.
  EXPECT_EQ(b->Colour(), C::GREEN);

  // The real colour is the lightened shade, so GREEN has 0.2 in red instead of 0.
  const engine::Color real = b->GetRealColour();
  EXPECT_FLOAT_EQ(real.r, 0.2f);
  EXPECT_FLOAT_EQ(real.g, 1.0f);
}

TEST_F(GridTest, ABubbleWithoutSelectorReadsRedAndShowsWhite) {
  // SPIKES has no selector. RED is then only the fallback answer of Colour(), so it does not show
  // that a bubble is red; GetRealColour() falls back to white.
  CBubble* b = CBubble::SpawnSpikes(nullptr, {});
  const engine::Sprite art = b->Object().GetComponent<engine::SpriteRenderer>()->GetSprite();
  EXPECT_EQ(b->Colour(), C::RED);
  EXPECT_EQ(b->GetRealColour(), (engine::Color{1, 1, 1, 1}));
  // Without a selector there is nowhere to keep the colour, so the call changes neither the answer
  // nor the picture.
  b->SetColour(C::PINK);
  EXPECT_EQ(b->Colour(), C::RED);
  EXPECT_EQ(b->Object().GetComponent<engine::SpriteRenderer>()->GetSprite(), art);
}

TEST_F(GridTest, MarksHoldOnlyInTheFrameThatSetThem) {
  // This moves the engine past frame 0, so the count of 0 in a new bubble cannot match the current
  // frame and pass for a mark.
  Frames(3);
  CBubble* b = CBubble::SpawnBubbleColoured(nullptr, {}, C::RED);
  CBubble* fresh = CBubble::SpawnBubbleColoured(nullptr, {1, 0, 0}, C::RED);
  EXPECT_EQ(fresh->m_nFrameCount, 0);
  EXPECT_FALSE(fresh->HasBeedVisited());
  EXPECT_FALSE(fresh->IsAttached());

  b->MarkAsVisited();
  EXPECT_TRUE(b->HasBeedVisited());
  EXPECT_FALSE(b->IsAttached());
  b->MarkAsAttached();
  EXPECT_FALSE(b->HasBeedVisited()) << "one mark erases the other";
  EXPECT_TRUE(b->IsAttached());
  // No call clears the marks. They lapse because the frame moves on, so a search that relies on
  // them has to finish within one frame.
  Frames(1);
  EXPECT_FALSE(b->HasBeedVisited());
  EXPECT_FALSE(b->IsAttached());
  b->MarkAsVisited();
  Frames(1);
  EXPECT_FALSE(b->HasBeedVisited());
  EXPECT_FALSE(fresh->HasBeedVisited());
  EXPECT_FALSE(fresh->IsAttached());
}

TEST_F(GridTest, APooledBubbleKeepsItsStateButGetsNewSpawnSettings) {
  // MYSTERY has a selector and a mask, so this kind exercises more of what a spawn resets or keeps
  // than a plain one.
  CBubble* b = CBubble::SpawnMystery(nullptr, {1.0f, 2.0f, 0.0f}, C::CYAN);
  // The pointer is kept to show later that the reused bubble still owns the same mask object.
  engine::SceneObject* maskObject = b->mask;
  // What a reveal and a pop leave behind.
  b->SetType(CBubble::COLOURED);
  // No fresh bubble has this count, so finding it again proves that the spawn left the field
  // alone.
  b->m_nFrameCount = 1234;
  maskObject->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
  b->GetTransform().SetLocalScale({0, 0, 0});
  b->joint->SetEnabled(false);
  b->collider->SetEnabled(false);
  b->collider->SetRadius(0.1f);
  b->body->SetGravityScale(2.0f);
  b->body->SetLinearDrag(0.0f);
  b->body->SetMass(3.0f);
  // Recycling deactivates the object and files it under its template, which is why the free count
  // is asked for by template.
  Scene().GetPool().Recycle(b->Object());
  EXPECT_FALSE(b->Object().ActiveSelf());
  EXPECT_EQ(Scene().GetPool().FreeCount(manager->bubbles[CBubble::MYSTERY]), 1u);

  // The position has a z of 5 on purpose: the spawn keeps x and y but puts the bubble at z = 0.
  CBubble* again = CBubble::SpawnMystery(nullptr, {-2.0f, -3.0f, 5.0f}, C::PINK);
  ASSERT_EQ(again, b) << "the free instance is reused";
  EXPECT_EQ(Scene().GetPool().FreeCount(manager->bubbles[CBubble::MYSTERY]), 0u);
  EXPECT_TRUE(again->Object().ActiveSelf());
  EXPECT_EQ(again->GetTransform().Position(), (engine::Vec3{-2.0f, -3.0f, 0.0f}));
  EXPECT_EQ(again->GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_TRUE(again->joint->Enabled());
  // The joint must be anchored at the new spawn point. With the old anchor at (1, 2) it would tie
  // the reused bubble to its former place.
  EXPECT_EQ(again->joint->ConnectedAnchor(), (engine::Vec2{-2.0f, -3.0f}));
  EXPECT_TRUE(again->collider->Enabled());
  // The radius, gravity scale, drag and mass were all altered before recycling, so these values
  // show that each spawn writes them again.
  EXPECT_FLOAT_EQ(again->collider->Radius(), 0.39f);
  EXPECT_FLOAT_EQ(again->body->GravityScale(), 0.0f);
  EXPECT_FLOAT_EQ(again->body->LinearDrag(), 8.0f);
  EXPECT_FLOAT_EQ(again->body->Mass(), 0.1f);
  EXPECT_EQ(again->Colour(), C::PINK);
  // Not reset by a spawn.
  EXPECT_EQ(again->Type(), CBubble::COLOURED);
  EXPECT_EQ(again->m_nFrameCount, 1234);
  EXPECT_EQ(again->mask, maskObject);
  // The mask stays hidden, in step with the COLOURED type that was also kept.
  EXPECT_FALSE(maskObject->GetComponent<engine::SpriteRenderer>()->Enabled());

  // With none free, a spawn builds another instance from the recipe.
  CBubble* other = CBubble::SpawnMystery(nullptr, {}, C::RED);
  // The only recycled instance is in use again, so the pool is empty. The new instance starts with
  // the type of its template, unlike the reused one.
  EXPECT_NE(other, again);
  EXPECT_EQ(other->Type(), CBubble::MYSTERY);
}

TEST_F(GridTest, SpawningUnderAParentPlacesTheBubbleAtTheWorldPoint) {
  engine::SceneObject* parent = Scene().CreateObject("Paw");
  parent->GetTransform().SetPosition({1.0f, -5.0f, 0.0f});
  // The point is in world space. With the parent at (1, -5), the bubble ends up at a local offset
  // of (-0.5, 1).
  CBubble* b = CBubble::SpawnBubbleColoured(parent, {0.5f, -4.0f, 0.0f}, C::YELLOW);
  EXPECT_EQ(b->Object().Parent(), parent);
  EXPECT_EQ(b->GetTransform().Position(), (engine::Vec3{0.5f, -4.0f, 0.0f}));
}

TEST_F(GridTest, SpawnsAnswerNoneWithoutARegistry) {
  // An inactive manager no longer answers as the registry, so there are no templates to spawn
  // from.
  manager->Object().SetActive(false);
  EXPECT_EQ(CBubble::SpawnStone(nullptr, {}), nullptr);
  EXPECT_EQ(grid->CreateBubbleInGrid(CBubble::COLOURED, C::RED, {0, 0}), nullptr);
  // A failed spawn must leave the count alone, or the grid would report a bubble that no cell
  // holds.
  EXPECT_EQ(grid->m_bBubblesInGrid, 0);
}

TEST(GridLayers, AShotMeetsBubblesOnlyAndGemsMeetTheirCatchers) {
  engine::Engine engine;
  engine::physics::World world;
  Game::CPhysicsLayers::SetUp(world);
  using L = Game::CPhysicsLayers;
  // SHOOTER meets BUBBLE and nothing else in the table, not even its own layer. GEM meets GEM,
  // WALL and HUSK, while HUSK and WALL ignore each other.
  const struct {
    const char* a;
    const char* b;
    bool meet;
  } pairs[] = {
      {L::SHOOTER, L::BUBBLE, true},  {L::SHOOTER, L::SHOOTER, false}, {L::SHOOTER, L::GEM, false},
      {L::SHOOTER, L::HUSK, false},   {L::SHOOTER, L::WALL, false},    {L::SHOOTER, L::DEFAULT, false},
      {L::BUBBLE, L::BUBBLE, false},  {L::BUBBLE, L::GEM, false},      {L::BUBBLE, L::WALL, false},
      {L::BUBBLE, L::DEFAULT, false}, {L::GEM, L::GEM, true},          {L::GEM, L::WALL, true},
      {L::GEM, L::HUSK, true},        {L::GEM, L::DEFAULT, false},     {L::HUSK, L::WALL, false},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(world.LayersCollide(p.a, p.b), p.meet) << p.a << " / " << p.b;
    // The pair is asked in both orders, because the answer must not depend on which layer is named
    // first.
    EXPECT_EQ(world.LayersCollide(p.b, p.a), p.meet) << p.b << " / " << p.a;
  }
}

class ShotThroughGlass : public GridTest {
 protected:
  /// A shot-like object below cell (5, 2), flying straight up through the grid.
  engine::SceneObject* Fly(const std::string& tag) {
    // The tag is the only thing that varies between the tests. The layer is SHOOTER in both, so
    // contact with the glass is possible each time and the tag decides what follows.
    engine::SceneObject* shot = Scene().CreateObject("Shot");
    shot->SetTag(tag);
    shot->SetLayer(Game::CPhysicsLayers::SHOOTER);
    // Cell (5, 2) lies at x = -4 + 5 * 0.8 = 0, so the straight path runs through the centre of
    // the glass.
    shot->GetTransform().SetPosition({CGrid::GridToArea({5, 2}).x, -4.0f, 0.0f});
    auto* body = shot->AddComponent<Body>();
    // Without gravity the speed stays at 12, so any loss could only come from the glass.
    body->SetGravityScale(0.0f);
    shot->AddComponent<CircleCollider>(0.39f);
    body->SetVelocity({0.0f, 12.0f});
    return shot;
  }
};

TEST_F(ShotThroughGlass, AShotBreaksTheGlassAndFliesOn) {
  CBubble* glass = grid->CreateBubbleInGrid(CBubble::GLASS, C::NO_COLOUR, {5, 2});
  // This stone is at x = -4, well off the path. It shows that only the glass is removed, taking
  // the count from 2 to 1.
  CBubble* stone = grid->CreateBubbleInGrid(CBubble::STONE, C::NO_COLOUR, {0, 0});
  engine::SceneObject* shot = Fly("Shooter");
  Frames(30);
  EXPECT_EQ(grid->GetBubbleInGridAtPos(5, 2), nullptr);
  EXPECT_EQ(grid->m_bBubblesInGrid, 1);
  EXPECT_EQ(grid->GetBubbleInGridAtPos(0, 0), stone);
  EXPECT_FALSE(glass->Object().ActiveSelf()) << "back in its pool";
  EXPECT_EQ(Scene().GetPool().FreeCount(manager->bubbles[CBubble::GLASS]), 1u);
  // A trigger neither stops nor slows the shot.
  EXPECT_GT(shot->GetTransform().Position().y, 0.0f);
  EXPECT_FLOAT_EQ(shot->GetComponent<Body>()->Velocity().y, 12.0f);
}

TEST_F(ShotThroughGlass, AnythingElseLeavesTheGlassAlone) {
  CBubble* glass = grid->CreateBubbleInGrid(CBubble::GLASS, C::NO_COLOUR, {5, 2});
  // The flight is the same as in the previous test apart from the tag, so a glass that reacted to
  // any contact would fail here.
  Fly("Gem");
  Frames(30);
  EXPECT_EQ(grid->GetBubbleInGridAtPos(5, 2), glass);
  EXPECT_EQ(grid->m_bBubblesInGrid, 1);
  EXPECT_TRUE(glass->Object().ActiveSelf());
}

}  // namespace
}  // namespace gridtest
