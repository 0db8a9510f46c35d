#include "game/launcher/rope.h"

#include <algorithm>
#include <functional>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/launcher_layout.h"
#include "game/pieces/template.h"
#include "game/ports/sound.h"

namespace Game {

void CRope::Awake() {
  // The knot template of the rope's own scene: while that scene is built by an asynchronous
  // load it is not yet the active one, where the registry's Instance looks.
  CKnot* rTemplate = nullptr;
  for (const auto& rObject : Object().GetScene().Objects()) {
    if (const CGameManager* rManager = rObject->GetComponent<CGameManager>()) {
      rTemplate = rManager->knot;
      break;
    }
  }
  if (rTemplate == nullptr) rTemplate = CGameManager::Knot();
  if (rTemplate == nullptr) return;
  engine::Pool& rPool = rTemplate->Object().GetScene().GetPool();
  for (CKnot*& rKnot : Knots) rKnot = rPool.Spawn(rTemplate, &Object(), {0.0f, 0.0f, 0.0f});
}

void CRope::Start() { Layout(0.0f); }

void CRope::SetTension(float v) {
  if (v == tension) return;
  if (tension < v) {
    PlaySound(CSoundPort::CROSSBOW);
  }
  Layout(v);
}

void CRope::Layout(float v) {
  const float t = std::max(v, 0.0f);
  tension = t;
  const float dy = 0.85f * t / 5.0f;
  const float dx = (0.95f - 0.4f * t) / 5.0f;
  float x = 0.2f;
  float y = -0.8f - t;
  // From the middle pair outwards: each pair lies dx wider and dy higher.
  for (std::int32_t k = 0; k < nHalfTotalKnots; ++k) {
    if (CKnot* rLeft = Knots[static_cast<std::size_t>(nHalfTotalKnots - 1 - k)]) {
      rLeft->GetTransform().SetLocalPosition({-x, y, 0.0f});
    }
    if (CKnot* rRight = Knots[static_cast<std::size_t>(nHalfTotalKnots + k)]) {
      rRight->GetTransform().SetLocalPosition({x, y, 0.0f});
    }
    x += dx;
    y += dy;
  }
}

CKnot* MakeKnot(engine::Scene& rScene) {
  engine::SceneObject* rObject = rScene.CreateObject("Knot");
  auto* rSprite = rObject->AddComponent<engine::SpriteRenderer>(CTemplate::FindSprite("knot"));
  rSprite->SetSortingLayer(CLauncherLayout::SORTING_LAYER);
  rSprite->SetSortingOrder(CLauncherLayout::ORDER_KNOTS);
  return rObject->AddComponent<CKnot>();
}

void MakeKnotTemplate(CGameManager& rManager, engine::Scene& rScene) {
  rManager.knot = rScene.GetPool().MakeTemplate<CKnot>(std::function<CKnot*(engine::Scene&)>(&MakeKnot));
}

}  // namespace Game
