// Placing, tinting and returning the effects.
#include "game/pieces/effects.h"

#include <string>

#include "base/texts.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/canvas.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/anim/ju_alpha.h"
#include "game/anim/ju_move_by_y.h"
#include "game/anim/ju_scale.h"
#include "game/pieces/game_manager.h"

namespace Game {
namespace {

// The label of a score or combo: reset, written and animated the same way each time.
template <class T>
void ShowLabel(T* rTemplate, engine::SceneObject* rParent, engine::Vec3 sPosition, const std::string& szText,
               float fMoveY, float fLifetime) {
  // The cast holds because Take returns an instance spawned from a template of class T.
  T* rFx = static_cast<T*>(CFx::Take(rTemplate, rParent, sPosition));
  if (rFx == nullptr) return;
  engine::SceneObject* rObject = &rFx->Object();
  // A pooled instance still carries the scale and faded colour of its last run, so both are reset
  // before the new animations start.
  rObject->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (rFx->labelRenderer != nullptr) rFx->labelRenderer->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  if (rFx->label != nullptr) rFx->label->SetText(szText);
  CJuScale::CreateComponent(rObject, 0.0f, 1.0f, 0.5f, 0.75f, engine::Ease::OutCubic);
  CJuMoveByY::CreateComponent(rObject, 0.0f, 1.0f, 0.0f, fMoveY, engine::Ease::OutCubic);
  CJuAlpha::CreateComponent(rObject, 0.0f, 1.0f, 1.0f, 0.75f);
  rFx->ScheduleDie(fLifetime);
}

}  // namespace

void CFx::Die() {
  engine::SceneObject& rObject = Object();
  // Tweens go first: one left running would keep moving an object that the pool may already have
  // handed out again.
  engine::GetTweens().Cancel(rObject);
  rObject.GetScene().GetPool().Recycle(rObject);
}

CFx* CFx::Take(CFx* rTemplate, engine::SceneObject* rParent, engine::Vec3 sPosition) {
  if (rTemplate == nullptr) return nullptr;
  const engine::Vec3 sWorld(sPosition.x, sPosition.y, 0.0f);
  // Spawn takes a position local to the parent. Under an unrotated, unscaled parent at (2, 1), the
  // world point (3, 4) becomes (1, 3); without a parent local and world are the same.
  const engine::Vec3 sLocal = rParent != nullptr ? rParent->GetTransform().InverseTransformPoint(sWorld) : sWorld;
  CFx* rFx = rTemplate->Object().GetScene().GetPool().Spawn(rTemplate, rParent, sLocal);
  if (rFx == nullptr) return nullptr;
  rFx->GetTransform().SetPosition(sWorld);
  if (rFx->m_bOverPanel) {
    // Pooled instances keep what they were given: back with the world, as the template draws.
    rFx->m_bOverPanel = false;
    for (std::size_t n = 0; n < rFx->m_rSystems.size(); ++n) {
      engine::ParticleSystem* rSystem = rFx->m_rSystems[n];
      rSystem->SetDrawCanvas(nullptr);
      // Systems are paired with the template's by index, so both lists need the same order. A
      // system beyond the template's list keeps its layer and order.
      if (n < rTemplate->m_rSystems.size()) {
        rSystem->SetSortingLayer(rTemplate->m_rSystems[n]->SortingLayer());
        rSystem->SetSortingOrder(rTemplate->m_rSystems[n]->SortingOrder());
      }
    }
  }
  return rFx;
}

void CFx::DrawOver(const engine::Drawable& rPanel) {
  // Above every element of the panel's own layer, keeping the effect's systems in their order.
  constexpr int kAbovePanel = 100;
  engine::Canvas* rCanvas = engine::Canvas::Of(rPanel.Object());
  // Without a canvas the effect stays in the world and the flag is not set, so the next Take has
  // nothing to undo.
  if (rCanvas == nullptr) return;
  m_bOverPanel = true;
  for (engine::ParticleSystem* rSystem : m_rSystems) {
    rSystem->SetDrawCanvas(rCanvas);
    // With the panel at 20, systems of order 2 and 3 land on 122 and 123. The sum builds on the
    // system's current order, so it holds for one call per Take.
    rSystem->SetSortingOrder(rPanel.SortingOrder() + kAbovePanel + rSystem->SortingOrder());
    rSystem->SetSortingLayer(rPanel.SortingLayer());
  }
}

void CFx::Tint(engine::Color rColour) {
  for (engine::ParticleSystem* rSystem : m_rSystems) rSystem->SetStartColor(rColour);
}

void CFx::ScheduleDie(float fSeconds) {
  // A timed call of the effect itself: recycling the effect (or its parent) cancels it.
  Invoke([this] { Die(); }, fSeconds);
}

namespace {

template <class T>
CFx* CreateTinted(T* rTemplate, engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour,
                  float fLifetime) {
  CFx* rFx = CFx::Take(rTemplate, rParent, sPosition);
  if (rFx == nullptr) return nullptr;
  // Tinted straight after Take, since a start colour reaches only the particles emitted after it
  // is set.
  rFx->Tint(rColour);
  rFx->ScheduleDie(fLifetime);
  return rFx;
}

}  // namespace

void CFxPlasma::Create(engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour) {
  CreateTinted(CGameManager::FxPlasma(), rParent, sPosition, rColour, LIFETIME);
}

void CFxPop::Create(engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour) {
  CreateTinted(CGameManager::FxPop(), rParent, sPosition, rColour, LIFETIME);
}

void CFxSmokePuffs::Create(engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour) {
  CreateTinted(CGameManager::FxSmokePuffs(), rParent, sPosition, rColour, LIFETIME);
}

void CFxMiscHitA::Create(engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour) {
  CreateTinted(CGameManager::FxMiscHitA(), rParent, sPosition, rColour, LIFETIME);
}

// Hands the effect back so that the caller can go on with it, for example with DrawOver.
CFx* CFxFirework::Create(engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour) {
  return CreateTinted(CGameManager::FxFirework(), rParent, sPosition, rColour, LIFETIME);
}

void CFxFlash::Create(engine::SceneObject* rParent, engine::Vec3 sPosition) {
  // No tint here: the colour set by the recipe stays.
  if (CFx* rFx = Take(CGameManager::FxFlash(), rParent, sPosition)) rFx->ScheduleDie(LIFETIME);
}

void CFxSparks::Create(engine::SceneObject* rParent, engine::Vec3 sPosition) {
  if (CFx* rFx = Take(CGameManager::FxSparks(), rParent, sPosition)) rFx->ScheduleDie(LIFETIME);
}

void CFxHitFlower::Create(engine::SceneObject* rParent, engine::Vec3 sPosition) {
  CFx* rFx = Take(CGameManager::FxHitFlower(), rParent, sPosition);
  if (rFx == nullptr) return;
  // Towards its local y + 0.8 as a world y: with the scene root as parent it rises 0.8.
  const float fTo = rFx->GetTransform().LocalPosition().y + RISE;
  // The rise lasts as long as the effect, so the flower does not stop before it goes back; Die
  // cancels whatever is left of the tween.
  engine::GetTweens().MoveY(rFx->Object(), fTo, LIFETIME);
  rFx->ScheduleDie(LIFETIME);
}

void CFxFairyDust::Create(engine::SceneObject* rParent, engine::Vec3 sPosition, float fLifetime,
                          engine::Color rColour) {
  // The system loops, so the sparkles go on until fLifetime runs out and Die recycles the effect;
  // the other tinted effects use a fixed LIFETIME.
  CreateTinted(CGameManager::FxFairyDust(), rParent, sPosition, rColour, fLifetime);
}

void CFxFairyDust::SetColour(engine::Color rColour) { Tint(rColour); }

void CFxFairyDust::SetEmissionRate(std::int32_t nRate) {
  if (particles != nullptr) particles->SetEmissionRate(static_cast<float>(nRate));
}

void CFxMagicalRing::Awake() {
  particles = Object().GetComponent<engine::ParticleSystem>();
  // Tint works on m_rSystems, so the system found here must be in it. The test for an empty list
  // keeps it from being entered twice.
  if (particles != nullptr && m_rSystems.empty()) m_rSystems.push_back(particles);
}

void CFxMagicalRing::SetColor(engine::Color rColour) { Tint(rColour); }

void CFxBubbleScore::Create(engine::SceneObject* rParent, engine::Vec3 sPosition, std::int32_t nScore) {
  // Moves by +0.5, while the level label moves by -0.5, so the two drift apart when shown at one
  // place.
  ShowLabel(CGameManager::FxBubbleScore(), rParent, sPosition, std::to_string(nScore), 0.5f, LIFETIME);
}

void CFxBubbleLevel::Create(engine::SceneObject* rParent, engine::Vec3 sPosition, std::int32_t nLevel) {
  // Level 3 reads BONUS over x3 when the text is left untranslated.
  ShowLabel(CGameManager::FxBubbleLevel(), rParent, sPosition, Tr("BONUS\nx%d", nLevel), -0.5f, LIFETIME);
}

}  // namespace Game
