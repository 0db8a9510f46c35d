#include "game/launcher/sights.h"

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/pieces/bubble.h"
#include "game/pieces/shooter.h"
#include "game/play/grid_play.h"

namespace Game {
namespace {

constexpr float kDotSpacing = 0.6f;
constexpr float kWall = 3.8f;
// A shot touches a bubble once their centres are this close.
constexpr float kTouch = CShooter::COLLIDER_RADIUS + CBubble::COLLIDER_RADIUS;
// More walls than any line of dots reaches.
constexpr int kMostBounces = 8;
constexpr float kNever = std::numeric_limits<float>::infinity();

// How far along the line from sFrom in the unit direction sDir a shot's centre comes to
// within kTouch of the point sBubble (0 when it starts there), or kNever.
float TouchAlong(engine::Vec2 sFrom, engine::Vec2 sDir, engine::Vec2 sBubble) {
  const engine::Vec2 sOffset = sFrom - sBubble;
  const float fAlong = sOffset.x * sDir.x + sOffset.y * sDir.y;
  const float fApart = sOffset.x * sOffset.x + sOffset.y * sOffset.y - kTouch * kTouch;
  if (fApart <= 0.0f) return 0.0f;
  if (fAlong >= 0.0f) return kNever;  // moving away
  const float fDiscriminant = fAlong * fAlong - fApart;
  if (fDiscriminant < 0.0f) return kNever;
  return -fAlong - std::sqrt(fDiscriminant);
}

}  // namespace

float CSights::Reach(engine::Vec2 sFrom, engine::Vec2 sDir) const {
  float fTravelled = 0.0f;
  for (int nBounce = 0; nBounce <= kMostBounces; ++nBounce) {
    if (sFrom.y >= 0.0f) return fTravelled;
    float fWall = kNever;
    if (sDir.x < 0.0f) fWall = std::fmax((-kWall - sFrom.x) / sDir.x, 0.0f);
    if (sDir.x > 0.0f) fWall = std::fmax((kWall - sFrom.x) / sDir.x, 0.0f);
    const float fTop = sDir.y > 0.0f ? -sFrom.y / sDir.y : kNever;
    const float fLeg = std::fmin(fWall, fTop);
    // The first bubble met on this leg; glass bubbles are triggers that a shot flies through.
    float fHit = kNever;
    for (const auto& rColumn : Grid->m_rGrid) {
      for (const CBubble* rBubble : rColumn) {
        if (rBubble == nullptr || (rBubble->collider != nullptr && rBubble->collider->IsTrigger())) continue;
        fHit = std::fmin(fHit, TouchAlong(sFrom, sDir, rBubble->GetTransform().Position().XY()));
      }
    }
    if (fHit <= fLeg) return fTravelled + fHit;
    if (fLeg == kNever) return kNever;
    fTravelled += fLeg;
    sFrom = sFrom + sDir * fLeg;
    if (fTop <= fWall) return fTravelled;
    sDir.x = -sDir.x;
  }
  return fTravelled;
}

void CSights::SetTension(float t) {
  // The line of flight, unfolded: from the sights object along its up direction.
  const engine::Transform& rOwn = GetTransform();
  const engine::Vec2 sFrom = rOwn.Position().XY();
  engine::Vec2 sDir = rOwn.TransformPoint({0.0f, 1.0f, 0.0f}).XY() - sFrom;
  const float fLength = sDir.Length();
  const float fReach = fLength > 0.0f ? Reach(sFrom, sDir / fLength) : kNever;
  for (std::size_t i = 0; i < Sights.size(); ++i) {
    engine::SceneObject* rDot = Sights[i];
    if (rDot == nullptr) continue;
    engine::Transform& rTransform = rDot->GetTransform();
    rTransform.SetLocalPosition({0.0f, kDotSpacing * static_cast<float>(i), 0.0f});
    const engine::Vec3 sWorld = rTransform.Position();
    // Dots beyond the first touch (or the top edge) would promise a flight the shot never makes.
    rDot->SetActive((sWorld.XY() - sFrom).Length() <= fReach);
    float x = sWorld.x;
    // Each wall mirrors a dot at most once, as the shot bounces off it.
    if (x <= -kWall) x = -kWall - (x + kWall);
    if (x >= kWall) x = kWall - (x - kWall);
    rTransform.SetPosition({x, sWorld.y, 0.0f});
    rTransform.SetLocalScale({2.0f * t, 2.0f * t, 0.0f});
  }
}

void CSights::SetColour(engine::Color c) {
  for (engine::SceneObject* rDot : Sights) {
    if (rDot == nullptr) continue;
    CSight* rSight = rDot->GetComponent<CSight>();
    engine::SpriteRenderer* rSprite = rSight != nullptr ? rSight->spriteComponent : nullptr;
    if (rSprite == nullptr) rSprite = rDot->GetComponent<engine::SpriteRenderer>();
    if (rSprite != nullptr) rSprite->SetColor(c);
  }
}

}  // namespace Game
