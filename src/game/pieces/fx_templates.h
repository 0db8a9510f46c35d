// Recipes of the effect templates: the particle looks and the two labels.
#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace Game {

class CGameManager;
class CFxPlasma;
class CFxPop;
class CFxSmokePuffs;
class CFxMiscHitA;
class CFxFirework;
class CFxFlash;
class CFxSparks;
class CFxHitFlower;
class CFxFairyDust;
class CFxMagicalRing;
class CFxBubbleScore;
class CFxBubbleLevel;

/// Each builds one effect object tree at the scene root and returns its main component.
CFxPlasma* MakeFxPlasma(engine::Scene& rScene);
CFxPop* MakeFxPop(engine::Scene& rScene);
CFxSmokePuffs* MakeFxSmokePuffs(engine::Scene& rScene);
CFxMiscHitA* MakeFxMiscHitA(engine::Scene& rScene);
CFxFirework* MakeFxFirework(engine::Scene& rScene);
CFxFlash* MakeFxFlash(engine::Scene& rScene);
CFxSparks* MakeFxSparks(engine::Scene& rScene);
CFxHitFlower* MakeFxHitFlower(engine::Scene& rScene);
CFxFairyDust* MakeFxFairyDust(engine::Scene& rScene);
CFxMagicalRing* MakeFxMagicalRing(engine::Scene& rScene);
CFxBubbleScore* MakeFxBubbleScore(engine::Scene& rScene);
CFxBubbleLevel* MakeFxBubbleLevel(engine::Scene& rScene);

/// A sparkle trail built as a child of rParent (a shooter's own trail, not pooled); it
/// emits CFxFairyDust::TRAIL_RATE particles a second in white until told otherwise.
CFxFairyDust* MakeFairyDustTrail(engine::Scene& rScene, engine::SceneObject* rParent);

/// Registers the eleven effect recipes with the scene's pool and puts the templates into
/// the registry's effect fields.
void MakeFxTemplates(CGameManager& rManager, engine::Scene& rScene);

}  // namespace Game
