/*
 * Builds the launcher side of the play scene and wires its components together. The camera comes
 * first, then an anchor on the view's bottom edge as its child; background, field edges, crossbow,
 * squirrel and shot counter hang from that anchor, so they all scroll with the view. Each helper
 * builds one group and sets only the links inside it, while BuildLauncher sets the links between
 * groups and to the grid once both ends exist. When the view is refitted, a callback moves the
 * anchor and resizes the edges.
 */
#include "game/launcher/launcher_scene.h"

#include <string>
#include <vector>

#include "base/text_mesh_layer.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/launcher_keys.h"
#include "game/launcher/rope.h"
#include "game/launcher/shooter_number.h"
#include "game/launcher/sights.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/launcher_layout.h"
#include "game/pieces/template.h"
#include "game/pieces/templates.h"
#include "game/play/grid_play.h"
#include "game/view/background.h"
#include "game/view/game_camera.h"

namespace Game {
namespace {

using L = CLauncherLayout;

// The offset is local to the parent, so moving the parent carries the child along. Depth stays at
// 0: what covers what is decided by sorting layers and orders.
engine::SceneObject* Child(engine::Scene& rScene, const char* szName, engine::SceneObject* rParent, engine::Vec2 sAt) {
  engine::SceneObject* rObject = rScene.CreateObject(szName, rParent);
  rObject->GetTransform().SetLocalPosition({sAt.x, sAt.y, 0.0f});
  return rObject;
}

// Puts the sprite in the launcher's own layer; the background and the field edges set the
// "Background" layer themselves and so do not go through here.
engine::SpriteRenderer* Picture(engine::SceneObject* rObject, const char* szSprite, int nOrder) {
  auto* rSprite = rObject->AddComponent<engine::SpriteRenderer>(CTemplate::FindSprite(szSprite));
  rSprite->SetSortingLayer(L::SORTING_LAYER);
  rSprite->SetSortingOrder(nOrder);
  return rSprite;
}

// Takes seconds per frame and stores the inverse: 0.25 s becomes 4 frames a second. fFrameTime
// must not be 0, as it is the divisor. A sprite may be named more than once to show it again.
engine::AnimatorState Frames(std::initializer_list<const char*> szFrames, float fFrameTime, bool bLoop) {
  engine::AnimatorState sState;
  for (const char* szFrame : szFrames) sState.frames.push_back(CTemplate::FindSprite(szFrame));
  sState.frameRate = 1.0f / fFrameTime;
  sState.loop = bLoop;
  return sState;
}

// A state lasts its frame count times its frame time: the eight idle steps at 0.25 s make a round
// of 2 s. For the toss and the shot, which play once, change both together: a fourth toss frame
// would need 0.075 s to stay within 0.3 s.
void AddSquirrelStates(engine::Animator& rAnimator) {
  // Idle breathes and sways its tail, with a blink on every second round.
  rAnimator.AddState(CSquirrel::STATE_IDLE,
                     Frames({"squirrel_idle_0", "squirrel_idle_1", "squirrel_idle_0", "squirrel_idle_3",
                             "squirrel_idle_0", "squirrel_idle_1", "squirrel_idle_2", "squirrel_idle_3"},
                            0.25f, true));
  // The toss takes the 0.3 s of the throw and holds its follow-through until Idle plays.
  rAnimator.AddState(CSquirrel::STATE_TOSS,
                     Frames({"squirrel_toss_0", "squirrel_toss_1", "squirrel_toss_2"}, 0.1f, false));
  // One bonus throw every 0.2 s.
  rAnimator.AddState(CSquirrel::STATE_SHOOT, Frames({"squirrel_shoot_0", "squirrel_shoot_1"}, 0.1f, false));
  // Picture 2 stands between 0 and 1 in both directions, so three sprites give a there-and-back
  // loop of 4 x 0.12 = 0.48 s.
  rAnimator.AddState(
      CSquirrel::STATE_HAPPY,
      Frames({"squirrel_happy_0", "squirrel_happy_2", "squirrel_happy_1", "squirrel_happy_2"}, 0.12f, true));
  rAnimator.AddState(CSquirrel::STATE_SAD, Frames({"squirrel_sad_0", "squirrel_sad_1"}, 0.5f, true));
  rAnimator.SetDefaultState(CSquirrel::STATE_IDLE);
}

// Grid and GameCamera, and the grid of the sights, are still null on return; the caller fills them
// in.
CCrossbow* BuildCrossbow(engine::Scene& rScene, engine::SceneObject* rParent) {
  engine::SceneObject* rObject = Child(rScene, "Crossbow", rParent, L::CROSSBOW);
  Picture(rObject, "crossbow_stock", L::ORDER_STOCK);
  // The press area: the stock and the loaded shooter. A trigger, so it never pushes anything.
  auto* rArea = rObject->AddComponent<engine::physics::CircleCollider>(1.0f);
  // With radius 1 the area reaches from 1.4 below the pivot to 0.6 above it, so a shooter drawn
  // back by the full 0.8 still has its centre inside.
  rArea->SetOffset({0.0f, -0.4f});
  rArea->SetTrigger(true);

  engine::SceneObject* rLeft = Child(rScene, "Left Arm", rObject, L::LEFT_ARM);
  Picture(rLeft, "crossbow_arm_left", L::ORDER_ARMS);
  engine::SceneObject* rRight = Child(rScene, "Right Arm", rObject, L::RIGHT_ARM);
  Picture(rRight, "crossbow_arm_right", L::ORDER_ARMS);
  engine::SceneObject* rRopeObject = Child(rScene, "Rope", rObject, {0.0f, 0.0f});
  auto* rRope = rRopeObject->AddComponent<CRope>();
  // This is the rest pose of CCrossbow::AimBow, which puts the guide at -0.5 minus the tension.
  // Change both together, or the guide jumps at the first pose.
  engine::SceneObject* rGuide = Child(rScene, "Guide", rObject, {0.0f, -0.5f});
  Picture(rGuide, "crossbow_guide", L::ORDER_GUIDE);

  engine::SceneObject* rSightsObject = Child(rScene, "Sights", rObject, L::SIGHTS);
  auto* rSights = rSightsObject->AddComponent<CSights>();
  for (int n = 0; n < L::TOTAL_SIGHTS; ++n) {
    engine::SceneObject* rDot = Child(rScene, "Sight", rSightsObject, {0.0f, 0.0f});
    auto* rSight = rDot->AddComponent<CSight>();
    rSight->spriteComponent = Picture(rDot, "sight_dot", L::ORDER_SIGHTS);
    // The list keeps the dots in creation order. They all start on the same point, the origin of
    // the sights.
    rSights->Sights.push_back(rDot);
  }
  // Hidden until CCrossbow::ShowSights turns the object on for a press or a held aim; the dots are
  // its children and go with it.
  rSightsObject->SetActive(false);

  auto* rCrossbow = rObject->AddComponent<CCrossbow>();
  rCrossbow->LeftArm = &rLeft->GetTransform();
  rCrossbow->RightArm = &rRight->GetTransform();
  rCrossbow->Guide = &rGuide->GetTransform();
  rCrossbow->Sights = rSights;
  rCrossbow->Rope = rRope;
  return rCrossbow;
}

CSquirrel* BuildSquirrel(engine::Scene& rScene, engine::SceneObject* rParent) {
  // Solved backwards from the paw: the Grasp child adds GRASP_IN_SQUIRREL again, so it ends up
  // exactly GRASP_FROM_CROSSBOW away from the crossbow. This holds only while both objects share
  // one parent.
  const engine::Vec2 sAt = L::CROSSBOW + L::GRASP_FROM_CROSSBOW - L::GRASP_IN_SQUIRREL;
  engine::SceneObject* rObject = Child(rScene, "Squirrel", rParent, sAt);
  // The same sprite as the first idle frame, so nothing jumps when the idle state begins.
  Picture(rObject, "squirrel_idle_0", L::ORDER_SQUIRREL);
  auto* rAnimator = rObject->AddComponent<engine::Animator>();
  AddSquirrelStates(*rAnimator);
  // The tap area covers the body and the paw with its shooter, and stays clear of the crossbow's.
  auto* rArea = rObject->AddComponent<engine::physics::CircleCollider>(1.1f);
  // Reaches from 1.3 below the squirrel's origin to 0.9 above it. Check it against the crossbow's
  // circle when either is moved or enlarged, since a tap here and a press there mean different
  // things.
  rArea->SetOffset({0.0f, -0.2f});
  rArea->SetTrigger(true);
  engine::SceneObject* rGrasp = Child(rScene, "Grasp", rObject, L::GRASP_IN_SQUIRREL);

  auto* rSquirrel = rObject->AddComponent<CSquirrel>();
  rSquirrel->animationController = rAnimator;
  rSquirrel->Grasp = rGrasp;
  return rSquirrel;
}

// The text sits on a child of the badge, and its layer helper is given the badge's layer name.
CShooterNumber* BuildShooterNumber(engine::Scene& rScene, engine::SceneObject* rParent) {
  engine::SceneObject* rObject = Child(rScene, "Shooter Number", rParent, L::SHOOTER_NUMBER);
  Picture(rObject, "hud_shots_badge", L::ORDER_NUMBER);
  engine::SceneObject* rText = Child(rScene, "Label", rObject, {0.0f, 0.0f});
  auto* rLabel = rText->AddComponent<engine::TextLabel>();
  rLabel->SetFontSize(0.5f);
  rLabel->SetColor({0.33f, 0.18f, 0.45f, 1.0f});
  rText->AddComponent<CTextMeshLayer>(rLabel, L::SORTING_LAYER);
  auto* rNumber = rObject->AddComponent<CShooterNumber>();
  rNumber->label = rLabel;
  return rNumber;
}

constexpr float kEdgeBeyond = 20.0f;  // the shade's width: wider than any view shows

// Sizes a side of the play field to a view fViewHeight high: from below the view to above its top.
void FitFieldEdge(engine::SceneObject& rEdge, float fViewHeight) {
  engine::Transform& rTransform = rEdge.GetTransform();
  const engine::Vec3 sAt = rTransform.LocalPosition();
  // The edge's parent is the view's bottom, so half the view height is the middle of the view. For
  // a view of 12.8 the centre is at 6.4 and the height 16.8, which spans -2 to 14.8: 2 units spare
  // at each end.
  rTransform.SetLocalPosition({sAt.x, fViewHeight * 0.5f, sAt.z});
  const float fHeight = fViewHeight + 4.0f;
  // Only the height changes; shade and rail keep their different widths. Children without a sprite
  // are passed over.
  for (engine::Transform* rChild : rTransform.Children()) {
    if (auto* rSprite = rChild->Object().GetComponent<engine::SpriteRenderer>()) {
      rSprite->SetDrawSize({rSprite->DrawSize().x, fHeight});
    }
  }
}

// One side of the play field (fSide -1 left, 1 right): on screens wider than the field, a shade
// over what lies beyond it, and on every screen a rail along the edge that the shots bounce off.
engine::SceneObject* BuildFieldEdge(engine::Scene& rScene, engine::SceneObject* rBottom, float fSide,
                                    float fViewHeight) {
  // fSide is a multiplier as well as a choice of name, so it must be exactly -1 or 1.
  engine::SceneObject* rEdge =
      Child(rScene, fSide < 0.0f ? "Field Edge Left" : "Field Edge Right", rBottom, {fSide * L::FIELD_EDGE, 0.0f});
  // A sprite is placed by its centre, so half the width outwards puts the shade's inner side on
  // the edge: on the right, 20 wide and centred at 10, it covers 0 to 20 from there.
  engine::SceneObject* rShade = Child(rScene, "Shade", rEdge, {fSide * kEdgeBeyond * 0.5f, 0.0f});
  auto* rShadeSprite = rShade->AddComponent<engine::SpriteRenderer>(engine::Sprite::WhiteSquare());
  rShadeSprite->SetDrawSize({kEdgeBeyond, 1.0f});
  rShadeSprite->SetColor({0.22f, 0.1f, 0.3f, 0.55f});
  rShadeSprite->SetSortingLayer("Background");
  rShadeSprite->SetSortingOrder(L::ORDER_EDGE_SHADE);
  // The sign is reversed against the shade: the rail lies inside the field, with its outer side on
  // the edge.
  engine::SceneObject* rRail = Child(rScene, "Rail", rEdge, {-fSide * L::EDGE_RAIL_WIDTH * 0.5f, 0.0f});
  auto* rRailSprite = rRail->AddComponent<engine::SpriteRenderer>(engine::Sprite::WhiteSquare());
  rRailSprite->SetDrawSize({L::EDGE_RAIL_WIDTH, 1.0f});
  rRailSprite->SetColor({1.0f, 0.96f, 0.85f, 0.9f});
  rRailSprite->SetSortingLayer("Background");
  rRailSprite->SetSortingOrder(L::ORDER_EDGE_RAIL);
  // Comes after both children exist, because it finds them through the edge's transform and
  // replaces their height of 1.
  FitFieldEdge(*rEdge, fViewHeight);
  return rEdge;
}

}  // namespace

// The returned struct holds plain pointers to what was built in rScene. The components keep the
// address of rGrid, so the grid has to outlive them.
SLauncher BuildLauncher(engine::Scene& rScene, CGrid& rGrid) {
  SLauncher sLauncher;

  engine::SceneObject* rCameraObject = rScene.CreateObject("Game Camera");
  auto* rCamera = rCameraObject->AddComponent<engine::Camera>();
  rCamera->SetBackgroundColor({0.55f, 0.8f, 0.95f, 1.0f});
  // Its offset and visible height are read straight after this line, so the fit to the screen must
  // be done by the time the component has been added.
  auto* rGameCamera = rCameraObject->AddComponent<CGameCamera>();
  // At rest the view sits where the panels do; the level's loading scrolls it down.
  rCameraObject->GetTransform().SetPosition({0.0f, rGameCamera->m_fPositionOffset, 0.0f});
  sLauncher.rGameCamera = rGameCamera;

  // The camera's position is the centre of the view, so half the height down is its bottom edge:
  // -6.4 for a view of 12.8. Children can then be placed by their height above that edge on every
  // screen.
  engine::SceneObject* rBottom =
      Child(rScene, "View Bottom", rCameraObject, {0.0f, -rGameCamera->VisibleHeight() * 0.5f});
  sLauncher.rViewBottom = rBottom;

  engine::SceneObject* rBackgroundObject = Child(rScene, "Background", rBottom, {0.0f, L::BACKGROUND_CENTRE});
  auto* rBackgroundSprite = rBackgroundObject->AddComponent<engine::SpriteRenderer>();
  rBackgroundSprite->SetSortingLayer("Background");
  auto* rBackground = rBackgroundObject->AddComponent<CBackground>();
  rBackground->SpriteComponent = rBackgroundSprite;
  rBackground->LoadSectionSprites();
  sLauncher.rBackground = rBackground;
  sLauncher.rFieldEdges[0] = BuildFieldEdge(rScene, rBottom, -1.0f, rGameCamera->VisibleHeight());
  sLauncher.rFieldEdges[1] = BuildFieldEdge(rScene, rBottom, 1.0f, rGameCamera->VisibleHeight());
  // A new screen size gives the view another height: what hangs from its bottom edge follows.
  rGameCamera->OnRefit([rGameCamera, rBottom, rLeft = sLauncher.rFieldEdges[0], rRight = sLauncher.rFieldEdges[1]] {
    // The edges were captured as copied pointers, not through sLauncher, which is a local and is
    // gone when this runs later. A view growing from 12.8 to 16 moves the anchor from -6.4 to -8;
    // the crossbow, squirrel, counter and background follow as its children, and only the edges
    // need a new size.
    const float fViewHeight = rGameCamera->VisibleHeight();
    engine::Transform& rTransform = rBottom->GetTransform();
    const engine::Vec3 sAt = rTransform.LocalPosition();
    rTransform.SetLocalPosition({sAt.x, -fViewHeight * 0.5f, sAt.z});
    FitFieldEdge(*rLeft, fViewHeight);
    FitFieldEdge(*rRight, fViewHeight);
  });

  // Built before the squirrel, the keys and the counter, as each of them is given a pointer to it.
  CCrossbow* rCrossbow = BuildCrossbow(rScene, rBottom);
  rCrossbow->Grid = &rGrid;
  rCrossbow->Sights->Grid = &rGrid;
  rCrossbow->GameCamera = rGameCamera;
  sLauncher.rCrossbow = rCrossbow;

  CSquirrel* rSquirrel = BuildSquirrel(rScene, rBottom);
  rSquirrel->Crossbow = rCrossbow;
  rSquirrel->Grid = &rGrid;
  sLauncher.rSquirrel = rSquirrel;
  // The keys live on the crossbow's own object and drive the same crossbow as the pointer does.
  auto* rKeys = rCrossbow->Object().AddComponent<CLauncherKeys>();
  rKeys->Crossbow = rCrossbow;
  rKeys->Squirrel = rSquirrel;

  CShooterNumber* rNumber = BuildShooterNumber(rScene, rBottom);
  rNumber->Crossbow = rCrossbow;
  rNumber->Grid = &rGrid;
  sLauncher.rShooterNumber = rNumber;

  // Must be set before the grid's game loop gets past its messages: with a null Squirrel it skips
  // loading the crossbow, and there would be nothing to fire.
  rGrid.GameCamera = rGameCamera;
  rGrid.Crossbow = rCrossbow;
  rGrid.Squirrel = rSquirrel;
  rGrid.ShooterNumber = rNumber;
  // The badge opens with the total the grid holds at this moment.
  rNumber->SetNumber(rGrid.ShooterTotal());
  return sLauncher;
}

}  // namespace Game
