#include "game/launcher/sights.h"

#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/play/grid_play.h"
#include "game/rules/shot_path.h"

namespace Game {
namespace {

constexpr float kDotSpacing = 0.6f;
constexpr float kWall = 3.8f;
constexpr float kDegrees = 57.29578f;
constexpr float kNever = std::numeric_limits<float>::infinity();

}  // namespace

float CSights::Reach(float t) const {
  const engine::Transform& rOwn = GetTransform();
  const engine::Vec2 sFrom = rOwn.Position().XY();
  const engine::Vec2 sUp = rOwn.TransformPoint({0.0f, 1.0f, 0.0f}).XY() - sFrom;
  const float fLength = sUp.Length();
  if (!(t > 0.0f) || !(fLength > 0.0f)) return kNever;
  const engine::Vec2 sDir = sUp / fLength;
  const engine::SceneObject* rBow = Object().Parent();
  const engine::Vec2 sPivot = rBow != nullptr ? rBow->GetTransform().Position().XY() : sFrom;
  const Rules::SAim sAim{{sPivot.x, sPivot.y}, std::atan2(-sDir.x, sDir.y) * kDegrees, t};
  const Rules::STrace sTrace = Rules::Trace(Grid->Board(), sAim);
  if (!sTrace.bEnds) return kNever;
  // The sights lie ahead of where the shot leaves, on its first leg.
  const engine::Vec2 sStart{sTrace.rLegs.front().fX, sTrace.rLegs.front().fY};
  return sTrace.fDistance - (sFrom - sStart).Length();
}

void CSights::SetTension(float t) {
  // The line of flight, unfolded: from the sights object along its up direction.
  const engine::Transform& rOwn = GetTransform();
  const engine::Vec2 sFrom = rOwn.Position().XY();
  const float fReach = Reach(t);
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
