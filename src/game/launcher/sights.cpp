#include "game/launcher/sights.h"

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

namespace Game {
namespace {

constexpr float kDotSpacing = 0.6f;
constexpr float kWall = 3.8f;

}  // namespace

void CSights::SetTension(float t) {
  for (std::size_t i = 0; i < Sights.size(); ++i) {
    engine::SceneObject* rDot = Sights[i];
    if (rDot == nullptr) continue;
    engine::Transform& rTransform = rDot->GetTransform();
    rTransform.SetLocalPosition({0.0f, kDotSpacing * static_cast<float>(i), 0.0f});
    const engine::Vec3 sWorld = rTransform.Position();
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
