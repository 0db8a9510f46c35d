#include "game/pieces/husks_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/pieces/husk.h"
#include "game/pieces/template.h"
#include "game/pieces/templates.h"

namespace Game {
namespace {

// The launcher's layer: husks and posts are drawn in front of the falling gems and behind
// the squirrel and the crossbow.
constexpr const char* kSortingLayer = "Foreground";
constexpr int kOrderCup = -3;
constexpr int kOrderPost = -2;

// Below the view's bottom edge: where the triggers, posts and walls end.
constexpr float kDepth = -1.5f;
// Up to here the side walls reach: higher than the tallest grid (200 rows) above the view.
constexpr float kWallHeight = 150.0f;
// The cup art: 1.6 x 1.0 units, its rim 1.52 wide.
constexpr float kCupArtWidth = 1.52f;
// The post art: 0.24 x 1.4 units, knob centre 0.12 below its top.
constexpr float kPostScale = 0.75f;
constexpr float kPostShaft = 0.12f;

// The stars on the cups rank them: one for the ones, two for the twos, three for the rest;
// the tens are the small golden ones in the corners.
const char* CupArt(std::int32_t nValue) {
  if (nValue >= 5) return "husk_high";
  if (nValue >= 2) return "husk_mid";
  return "husk_low";
}

engine::SceneObject* MakeChild(engine::Scene& rScene, const std::string& szName, engine::SceneObject* rParent, float fX,
                               float fY) {
  engine::SceneObject* rObject = rScene.CreateObject(szName, rParent);
  rObject->GetTransform().SetLocalPosition({fX, fY, 0.0f});
  return rObject;
}

void MakeWall(engine::Scene& rScene, engine::SceneObject* rRoot, const char* szName, float fInnerX, float fSide) {
  // A thick block rather than a line: a gem born with its centre on the wall's face (a
  // bubble of column 0 or 10 sits at x = -4 or 4) is pushed back into the field.
  const float fHeight = kWallHeight - kDepth;
  engine::SceneObject* rWall = MakeChild(rScene, szName, rRoot, fInnerX + fSide * 0.5f, kDepth + fHeight * 0.5f);
  rWall->SetLayer(CPhysicsLayers::WALL);
  auto* rBox = rWall->AddComponent<engine::physics::BoxCollider>(engine::Vec2{1.0f, fHeight});
  rBox->SetRestitution(0.3f);
}

// A stick out of the side wall on side fSide (-1 left, 1 right), sloping down to its tip: a
// thin block along it and the post's art turned to lie along it, knob at the tip.
void MakeLip(engine::Scene& rScene, engine::SceneObject* rRoot, float fSide, const engine::Sprite& sArt) {
  const engine::Vec2 sRoot{fSide * CHusksLayout::WALL, CHusksLayout::LIP_ROOT};
  const engine::Vec2 sTip{fSide * CHusksLayout::LIP_TIP_X, CHusksLayout::LIP_TIP_Y};
  const engine::Vec2 sAlong = sTip - sRoot;
  const float fLength = sAlong.Length();
  // Turned so that its up direction points from the root to the tip.
  const float fDegrees = std::atan2(-sAlong.x, sAlong.y) * 57.29578f;
  engine::SceneObject* rLip = MakeChild(rScene, fSide < 0.0f ? "Lip Left" : "Lip Right", rRoot,
                                        (sRoot.x + sTip.x) * 0.5f, (sRoot.y + sTip.y) * 0.5f);
  rLip->GetTransform().SetLocalRotation(fDegrees);
  rLip->SetLayer(CPhysicsLayers::WALL);
  // Into the wall a little at the root, so no gem slips in between.
  auto* rBox = rLip->AddComponent<engine::physics::BoxCollider>(engine::Vec2{kPostShaft, fLength + 0.3f});
  rBox->SetOffset({0.0f, -0.15f});
  rBox->SetRestitution(0.3f);
  auto* rKnob = rLip->AddComponent<engine::physics::CircleCollider>(CHusksLayout::KNOB_RADIUS);
  rKnob->SetOffset({0.0f, fLength * 0.5f});
  rKnob->SetRestitution(0.3f);

  engine::SceneObject* rPicture = MakeChild(rScene, "Picture", rLip, 0.0f, 0.0f);
  const float fScale = (fLength + 0.2f) / sArt.Size().y;
  rPicture->GetTransform().SetLocalScale({kPostScale, fScale, 1.0f});
  rPicture->GetTransform().SetLocalPosition(
      {0.0f, fLength * 0.5f + 0.12f * fScale - sArt.Size().y * fScale * 0.5f, 0.0f});
  auto* rSprite = rPicture->AddComponent<engine::SpriteRenderer>(sArt);
  rSprite->SetSortingLayer(kSortingLayer);
  rSprite->SetSortingOrder(kOrderPost);
}

}  // namespace

CHusksLayout::SLayout CHusksLayout::Build(engine::Scene& rScene, engine::SceneObject* rCameraObject,
                                          CGridRules* rGrid) {
  CTemplate::LoadSprites();
  float fHalfHeight = 6.4f;
  if (rCameraObject != nullptr) {
    if (const auto* rCamera = rCameraObject->GetComponent<engine::Camera>()) fHalfHeight = rCamera->OrthographicSize();
  }

  SLayout sLayout;
  // Local y 0 of the root is the view's bottom edge.
  sLayout.rRoot = MakeChild(rScene, "Husks", rCameraObject, 0.0f, -fHalfHeight);
  engine::SceneObject* rRoot = sLayout.rRoot;

  MakeWall(rScene, rRoot, "Wall Left", -WALL, -1.0f);
  MakeWall(rScene, rRoot, "Wall Right", WALL, 1.0f);
  // Under the triggers: a gem the scene leaves uncaught (no grid) stays in its husk.
  engine::SceneObject* rFloor = MakeChild(rScene, "Floor", rRoot, 0.0f, kDepth - 0.5f);
  rFloor->SetLayer(CPhysicsLayers::WALL);
  rFloor->AddComponent<engine::physics::BoxCollider>(engine::Vec2{2.0f * WALL + 2.0f, 1.0f});

  const engine::Sprite sPostArt = CTemplate::FindSprite("husk_divider");
  MakeLip(rScene, rRoot, -1.0f, sPostArt);
  MakeLip(rScene, rRoot, 1.0f, sPostArt);
  for (std::size_t n = 0; n < POSTS.size(); ++n) {
    const float fX = POSTS[n];
    engine::SceneObject* rPost = MakeChild(rScene, "Post " + std::to_string(n), rRoot, fX, 0.0f);
    rPost->SetLayer(CPhysicsLayers::WALL);
    // The shaft ends at the knob's centre, so the top is all round: nothing rests on it.
    const float fShaft = KNOB_HEIGHT - kDepth;
    auto* rShaft = rPost->AddComponent<engine::physics::BoxCollider>(engine::Vec2{kPostShaft, fShaft});
    rShaft->SetOffset({0.0f, kDepth + fShaft * 0.5f});
    rShaft->SetRestitution(0.3f);
    auto* rKnob = rPost->AddComponent<engine::physics::CircleCollider>(KNOB_RADIUS);
    rKnob->SetOffset({0.0f, KNOB_HEIGHT});
    rKnob->SetRestitution(0.3f);

    engine::SceneObject* rPicture = MakeChild(rScene, "Picture", rPost, 0.0f, 0.0f);
    auto* rSprite = rPicture->AddComponent<engine::SpriteRenderer>(sPostArt);
    rSprite->SetSortingLayer(kSortingLayer);
    rSprite->SetSortingOrder(kOrderPost);
    // The knob of the art (0.12 below its top at full size) on the collider's knob.
    const float fArtHeight = sPostArt.Size().y * kPostScale;
    rPicture->GetTransform().SetLocalPosition({0.0f, KNOB_HEIGHT + 0.12f * kPostScale - fArtHeight * 0.5f, 0.0f});
    rPicture->GetTransform().SetLocalScale({kPostScale, kPostScale, 1.0f});
  }

  for (std::size_t n = 0; n < VALUES.size(); ++n) {
    const float fLeft = n == 0 ? -WALL : POSTS[n - 1];
    const float fRight = n + 1 == VALUES.size() ? WALL : POSTS[n];
    const float fWidth = fRight - fLeft;
    const float fCentre = (fLeft + fRight) * 0.5f;
    const std::int32_t nValue = VALUES[n];

    // The cup fills the room between its neighbours with its rim on the ground line. The
    // trigger reaches up to the tops of the knobs: a gem that touches a knob is caught, so
    // none can balance on one or jam against it with another gem.
    const float fScale = std::min(1.0f, (fWidth - kPostShaft) / kCupArtWidth);
    engine::SceneObject* rHuskObject = MakeChild(rScene, "Husk " + std::to_string(nValue), rRoot, fCentre, 0.0f);
    rHuskObject->SetLayer(CPhysicsLayers::HUSK);
    const float fTriggerTop = KNOB_HEIGHT + KNOB_RADIUS;
    auto* rTrigger =
        rHuskObject->AddComponent<engine::physics::BoxCollider>(engine::Vec2{fWidth, fTriggerTop - kDepth});
    rTrigger->SetTrigger(true);
    rTrigger->SetOffset({0.0f, (kDepth + fTriggerTop) * 0.5f});
    auto* rHusk = rHuskObject->AddComponent<CHusk>();
    rHusk->Grid = rGrid;
    rHusk->Value = nValue;
    sLayout.rHusks.push_back(rHusk);

    engine::SceneObject* rCup = MakeChild(rScene, "Cup", rHuskObject, 0.0f, GROUND - 0.5f * fScale);
    rCup->GetTransform().SetLocalScale({fScale, fScale, 1.0f});
    auto* rSprite = rCup->AddComponent<engine::SpriteRenderer>(CTemplate::FindSprite(CupArt(nValue)));
    rSprite->SetSortingLayer(kSortingLayer);
    rSprite->SetSortingOrder(kOrderCup);
  }
  return sLayout;
}

}  // namespace Game
