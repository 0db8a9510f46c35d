// The effect templates. Every burst is over well before its effect goes back to the pool,
// so that a pooled instance is quiet when it is taken again.
#include "game/pieces/fx_templates.h"

#include <functional>
#include <string>

#include "base/text_mesh_layer.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/pieces/effects.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/template.h"

namespace Game {
namespace {

using engine::Ease;
using engine::LifeCurve;
using engine::ParticleSystem;

// One burst of particles at the start of a single cycle.
struct SBurst {
  // Recipes fill this by position, so the field order is part of every recipe: two neighbouring
  // floats swapped would still compile. Sprite and count come first, then the ranges, the curves,
  // gravity, colour and sorting order.
  const char* szSprite;
  int nCount;
  float fLifeMin, fLifeMax;
  float fSpeedMin, fSpeedMax;
  float fSizeMin, fSizeMax;
  // Curves read as start value, end value and easing: {1.0, 0.25, OutQuad} shrinks to a quarter
  // over the particle's life.
  LifeCurve sSize;
  LifeCurve sAlpha;
  engine::Vec2 sGravity;
  engine::Color sColour;
  // Stacks the systems inside the effects layer, from 0 for plasma to 7 for sparks. DrawOver adds
  // its offset to this value, so the stacking survives over a panel.
  int nOrder;
};

// Puts one system on the object and sets it to emit once. The caller must have loaded the sprites
// and must enter the result in the effect's m_rSystems, or Tint and DrawOver pass it by.
ParticleSystem* AddBurst(engine::SceneObject* rObject, const SBurst& s) {
  auto* rSystem = rObject->AddComponent<ParticleSystem>();
  rSystem->SetParticleSprite(CTemplate::FindSprite(s.szSprite));
  rSystem->SetLooping(false);
  rSystem->SetDuration(0.05f);
  // With a rate of 0 the burst at time 0 is the only source, so the 0.05 second cycle only has to
  // contain that moment.
  rSystem->SetEmissionRate(0.0f);
  rSystem->AddBurst(0.0f, s.nCount);
  rSystem->SetMaxParticles(s.nCount);
  rSystem->SetLifetime(s.fLifeMin, s.fLifeMax);
  rSystem->SetStartSpeed(s.fSpeedMin, s.fSpeedMax);
  rSystem->SetSpreadAngle(360.0f);
  rSystem->SetStartSize(s.fSizeMin, s.fSizeMax);
  rSystem->SetSizeOverLife(s.sSize);
  rSystem->SetAlphaOverLife(s.sAlpha);
  rSystem->SetGravity(s.sGravity);
  rSystem->SetStartColor(s.sColour);
  rSystem->SetSortingLayer(CFx::SORTING_LAYER);
  rSystem->SetSortingOrder(s.nOrder);
  return rSystem;
}

template <class T>
T* MakeEffect(engine::Scene& rScene, const char* szName, const SBurst& sMain) {
  // Must come before AddBurst, which looks its sprite up by name.
  CTemplate::LoadSprites();
  engine::SceneObject* rObject = rScene.CreateObject(szName);
  ParticleSystem* rSystem = AddBurst(rObject, sMain);
  auto* rFx = rObject->AddComponent<T>();
  rFx->particles = rSystem;
  // The main system goes in first and AddChildBurst appends after it. Take pairs an instance's
  // systems with the template's by index, so the order matters.
  rFx->m_rSystems.push_back(rSystem);
  return rFx;
}

// A second system on a child object, tinted along with the main one.
void AddChildBurst(CFx* rFx, const char* szName, const SBurst& s) {
  // As a child of the effect's object it moves with the effect and goes to the pool with it.
  engine::SceneObject* rChild = rFx->Object().GetScene().CreateObject(szName, &rFx->Object());
  rFx->m_rSystems.push_back(AddBurst(rChild, s));
}

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Vec2 kNoGravity{0.0f, 0.0f};

// Shared by the pooled trail template and the shooters' own trails.
CFxFairyDust* BuildFairyDust(engine::Scene& rScene, engine::SceneObject* rParent) {
  CTemplate::LoadSprites();
  engine::SceneObject* rObject = rScene.CreateObject("Fx Fairy Dust", rParent);
  auto* rSystem = rObject->AddComponent<ParticleSystem>();
  rSystem->SetParticleSprite(CTemplate::FindSprite("particle_soft_dot"));
  // Unlike the bursts this one loops, and emits steadily until its rate is set to 0 or the effect
  // is recycled.
  rSystem->SetLooping(true);
  rSystem->SetDuration(1.0f);
  rSystem->SetEmissionRate(static_cast<float>(CFxFairyDust::TRAIL_RATE));
  // At 50 a second and lives of 0.35 to 0.6 seconds, about 24 sparkles are alive at once (50 x
  // 0.475).
  rSystem->SetLifetime(0.35f, 0.6f);
  rSystem->SetStartSpeed(0.05f, 0.35f);
  rSystem->SetSpreadAngle(360.0f);
  rSystem->SetStartSize(0.08f, 0.17f);
  rSystem->SetSizeOverLife({1.0f, 0.2f, Ease::InQuad});
  rSystem->SetAlphaOverLife({0.9f, 0.0f, Ease::Linear});
  rSystem->SetGravity({0.0f, -0.4f});
  // The trail stays where the shot has been.
  rSystem->SetSimulationSpace(ParticleSystem::Space::World);
  // Sparkles round a shooter at rest drift slowly, mostly behind its bubble: 15 steps a
  // second keep an idle window mostly asleep; a flying shot's trail still steps every frame.
  rSystem->SetRestingStep(CFxFairyDust::RESTING_STEP);
  rSystem->SetStartColor(kWhite);
  rSystem->SetSortingLayer(CFx::SORTING_LAYER);
  rSystem->SetSortingOrder(0);
  auto* rFx = rObject->AddComponent<CFxFairyDust>();
  rFx->particles = rSystem;
  rFx->m_rSystems.push_back(rSystem);
  return rFx;
}

// Score labels draw over the bursts of the effects layer.
CFx* MakeLabel(CFx* rFx, float fFontSize) {
  auto* rLabel = rFx->Object().AddComponent<engine::TextLabel>();
  rLabel->SetFontSize(fFontSize);
  rLabel->SetAlignment(engine::TextAlign::Center);
  rFx->Object().AddComponent<CTextMeshLayer>(rLabel, CFx::SORTING_LAYER);
  return rFx;
}

}  // namespace

// The longest glow lives 0.4 of the effect's 0.5 seconds, which leaves 0.1 second with nothing on
// screen before Die. At 0.6 units a second it drifts 0.24 units at most, so the glow stays close
// to the bubble.
CFxPlasma* MakeFxPlasma(engine::Scene& rScene) {
  // A shimmer of glow that gathers over the bubble and shrinks away as it bursts.
  auto* rFx = MakeEffect<CFxPlasma>(rScene, "Fx Plasma",
                                    {"particle_soft_dot",
                                     14,
                                     0.25f,
                                     0.4f,
                                     0.15f,
                                     0.6f,
                                     0.2f,
                                     0.4f,
                                     {1.0f, 0.25f, Ease::OutQuad},
                                     {0.85f, 0.0f, Ease::InQuad},
                                     kNoGravity,
                                     kWhite,
                                     0});
  return rFx;
}

// The ring has speed 0 and only grows, by its curve to a little over three times its first size
// (0.6 to 1.9). It is gone after 0.3 seconds, the droplets after 0.4 at the latest, both inside
// the 0.5 second lifetime.
CFxPop* MakeFxPop(engine::Scene& rScene) {
  // A shock ring that widens and fades, and droplets thrown out under gravity.
  auto* rFx = MakeEffect<CFxPop>(rScene, "Fx Pop",
                                 {"particle_ring",
                                  1,
                                  0.3f,
                                  0.3f,
                                  0.0f,
                                  0.0f,
                                  0.75f,
                                  0.75f,
                                  {0.6f, 1.9f, Ease::OutCubic},
                                  {0.9f, 0.0f, Ease::InQuad},
                                  kNoGravity,
                                  kWhite,
                                  2});
  // Order 3 puts the droplets over the ring's 2. A droplet that lives 0.4 seconds drops 0.48 units
  // below its straight path (half of 6 x 0.4 x 0.4).
  AddChildBurst(rFx, "Droplets",
                {"particle_soft_dot",
                 12,
                 0.25f,
                 0.4f,
                 2.0f,
                 3.6f,
                 0.12f,
                 0.22f,
                 {1.0f, 0.4f, Ease::Linear},
                 {1.0f, 0.0f, Ease::Linear},
                 {0.0f, -6.0f},
                 kWhite,
                 3});
  return rFx;
}

// Gravity points up here, which gives the lift. Order 1 keeps the puffs over the plasma and under
// the pop's ring and droplets when all are placed together.
CFxSmokePuffs* MakeFxSmokePuffs(engine::Scene& rScene) {
  // A few soft puffs that drift up and swell.
  return MakeEffect<CFxSmokePuffs>(rScene, "Fx Smoke Puffs",
                                   {"particle_smoke_puff",
                                    5,
                                    0.3f,
                                    0.42f,
                                    0.3f,
                                    0.8f,
                                    0.3f,
                                    0.5f,
                                    {0.8f, 1.6f, Ease::OutQuad},
                                    {0.55f, 0.0f, Ease::Linear},
                                    {0.0f, 0.6f},
                                    kWhite,
                                    1});
}

CFxMiscHitA* MakeFxMiscHitA(engine::Scene& rScene) {
  // Without gravity the sparks fly straight, at most 0.91 units (2.6 x 0.35), and shrink to a
  // tenth on the way.
  return MakeEffect<CFxMiscHitA>(rScene, "Fx Misc Hit A",
                                 {"particle_spark",
                                  7,
                                  0.2f,
                                  0.35f,
                                  1.2f,
                                  2.6f,
                                  0.14f,
                                  0.26f,
                                  {1.0f, 0.1f, Ease::InQuad},
                                  {1.0f, 0.0f, Ease::Linear},
                                  kNoGravity,
                                  kWhite,
                                  4});
}

CFxFirework* MakeFxFirework(engine::Scene& rScene) {
  // Sparks flung all round that fall back, with a few stars among them.
  auto* rFx = MakeEffect<CFxFirework>(rScene, "Fx Firework",
                                      {"particle_spark",
                                       22,
                                       0.3f,
                                       0.42f,
                                       2.2f,
                                       4.2f,
                                       0.1f,
                                       0.2f,
                                       {1.0f, 0.3f, Ease::Linear},
                                       {1.0f, 0.0f, Ease::InQuad},
                                       {0.0f, -5.0f},
                                       kWhite,
                                       4});
  AddChildBurst(rFx, "Stars",
                {"particle_star",
                 8,
                 0.3f,
                 0.42f,
                 1.0f,
                 2.5f,
                 0.14f,
                 0.22f,
                 {1.0f, 0.5f, Ease::Linear},
                 {1.0f, 0.0f, Ease::InQuad},
                 {0.0f, -3.0f},
                 kWhite,
                 5});
  return rFx;
}

CFxFlash* MakeFxFlash(engine::Scene& rScene) {
  // A single still particle of size 1.4 that doubles by its curve, from 0.84 to 1.68.
  // CFxFlash::Create does not tint, so the pale yellow given here is what shows.
  return MakeEffect<CFxFlash>(rScene, "Fx Flash",
                              {"particle_flash",
                               1,
                               0.25f,
                               0.25f,
                               0.0f,
                               0.0f,
                               1.4f,
                               1.4f,
                               {0.6f, 1.2f, Ease::OutQuad},
                               {1.0f, 0.0f, Ease::Linear},
                               kNoGravity,
                               {1.0f, 0.97f, 0.75f, 1.0f},
                               6});
}

// Order 7 is the highest of the bursts, so the sparks lie over the flash. The fastest and
// longest-lived travels about 1.75 units (5.0 x 0.35), leaving gravity's pull aside.
CFxSparks* MakeFxSparks(engine::Scene& rScene) {
  // Electric yellow, quick and far.
  return MakeEffect<CFxSparks>(rScene, "Fx Sparks",
                               {"particle_spark",
                                14,
                                0.15f,
                                0.35f,
                                2.5f,
                                5.0f,
                                0.08f,
                                0.18f,
                                {1.0f, 0.2f, Ease::Linear},
                                {1.0f, 0.0f, Ease::Linear},
                                {0.0f, -2.0f},
                                {1.0f, 0.92f, 0.35f, 1.0f},
                                7});
}

// The flower's 0.95 seconds nearly fill the 1.0 second lifetime, so it lasts for almost the whole
// rise and is still gone before Die. OutBack carries its size slightly past the final value before
// it settles.
CFxHitFlower* MakeFxHitFlower(engine::Scene& rScene) {
  // The flower opens where a gem was caught and rises with its object; petals drop away.
  auto* rFx = MakeEffect<CFxHitFlower>(rScene, "Fx Hit Flower",
                                       {"particle_flower",
                                        1,
                                        0.95f,
                                        0.95f,
                                        0.0f,
                                        0.0f,
                                        0.55f,
                                        0.55f,
                                        {0.4f, 1.0f, Ease::OutBack},
                                        {1.0f, 0.0f, Ease::InQuad},
                                        kNoGravity,
                                        {1.0f, 0.6f, 0.85f, 1.0f},
                                        5});
  // The particle itself has speed 0: it rises only because it is simulated in the space of the
  // object that CFxHitFlower::Create moves. In world space it would stay where it was emitted.
  rFx->particles->SetSimulationSpace(ParticleSystem::Space::Local);
  // The petals live 0.8 seconds at most, so they go before the flower does, and order 4 puts them
  // behind its 5.
  AddChildBurst(rFx, "Petals",
                {"particle_petal",
                 6,
                 0.5f,
                 0.8f,
                 0.6f,
                 1.2f,
                 0.12f,
                 0.2f,
                 {1.0f, 0.6f, Ease::Linear},
                 {1.0f, 0.0f, Ease::Linear},
                 {0.0f, -1.5f},
                 {1.0f, 0.78f, 0.9f, 1.0f},
                 4});
  return rFx;
}

CFxFairyDust* MakeFxFairyDust(engine::Scene& rScene) { return BuildFairyDust(rScene, nullptr); }

CFxFairyDust* MakeFairyDustTrail(engine::Scene& rScene, engine::SceneObject* rParent) {
  return BuildFairyDust(rScene, rParent);
}

CFxMagicalRing* MakeFxMagicalRing(engine::Scene& rScene) {
  CTemplate::LoadSprites();
  engine::SceneObject* rObject = rScene.CreateObject("Fx Magical Ring");
  // The system is added before CFxMagicalRing because that class's Awake looks for it on the
  // object; particles and m_rSystems are filled there and not here.
  auto* rSystem = rObject->AddComponent<ParticleSystem>();
  rSystem->SetParticleSprite(CTemplate::FindSprite("particle_ring"));
  rSystem->SetEmissionRate(3.0f);
  rSystem->SetLifetime(0.8f);
  rSystem->SetStartSpeed(0.0f);
  rSystem->SetStartSize(0.9f);
  rSystem->SetSizeOverLife({0.7f, 1.3f, Ease::OutQuad});
  rSystem->SetAlphaOverLife({0.8f, 0.0f, Ease::Linear});
  rSystem->SetSortingLayer(CFx::SORTING_LAYER);
  return rObject->AddComponent<CFxMagicalRing>();
}

CFxBubbleScore* MakeFxBubbleScore(engine::Scene& rScene) {
  // A label has no particle systems, so no sprites are loaded and m_rSystems stays empty, which
  // leaves Tint and DrawOver nothing to act on.
  engine::SceneObject* rObject = rScene.CreateObject("Fx Bubble Score");
  auto* rFx = rObject->AddComponent<CFxBubbleScore>();
  MakeLabel(rFx, 0.7f);
  rFx->label = rObject->GetComponent<engine::TextLabel>();
  // One object under two types: ShowLabel writes the text through label and resets the colour
  // through labelRenderer.
  rFx->labelRenderer = rFx->label;
  return rFx;
}

CFxBubbleLevel* MakeFxBubbleLevel(engine::Scene& rScene) {
  engine::SceneObject* rObject = rScene.CreateObject("Fx Bubble Level");
  auto* rFx = rObject->AddComponent<CFxBubbleLevel>();
  MakeLabel(rFx, 0.8f);
  rFx->label = rObject->GetComponent<engine::TextLabel>();
  rFx->labelRenderer = rFx->label;
  return rFx;
}

// Has to run before the first effect is placed: Take returns null for a template that is not set,
// and the effect is silently left out.
void MakeFxTemplates(CGameManager& rManager, engine::Scene& rScene) {
  engine::Pool& rPool = rScene.GetPool();
  // T is deduced from the recipe's return type, so each field gets a template of its own effect
  // class without a cast.
  const auto fnMake = [&]<class T>(T* (*fnRecipe)(engine::Scene&)) {
    return rPool.MakeTemplate<T>(std::function<T*(engine::Scene&)>(fnRecipe));
  };
  rManager.fxPlasma = fnMake(&MakeFxPlasma);
  rManager.fxPop = fnMake(&MakeFxPop);
  rManager.fxSmokePuffs = fnMake(&MakeFxSmokePuffs);
  rManager.fxMiscHitA = fnMake(&MakeFxMiscHitA);
  rManager.fxSparks = fnMake(&MakeFxSparks);
  rManager.fxFlash = fnMake(&MakeFxFlash);
  rManager.fxFairyDust = fnMake(&MakeFxFairyDust);
  rManager.fxHitFlower = fnMake(&MakeFxHitFlower);
  rManager.fxFirework = fnMake(&MakeFxFirework);
  rManager.fxBubbleScore = fnMake(&MakeFxBubbleScore);
  rManager.fxBubbleLevel = fnMake(&MakeFxBubbleLevel);
}

}  // namespace Game
