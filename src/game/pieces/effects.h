// Short-lived decorations of the play scene: particle bursts and floating labels. Each is a
// pooled template of the registry; Create places an instance, tints it and schedules its
// own return to the pool.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Drawable;
class ParticleSystem;
class SceneObject;
class TextLabel;
}  // namespace engine

namespace Game {

/// Base of every effect: its particle systems and the return to the pool.
class CFx : public engine::Component {
 public:
  /// Effects draw on this sorting layer, above the bubbles and below the launcher.
  static constexpr const char* SORTING_LAYER = "Effects";

  /// The object's main particle system (set by the recipe).
  engine::ParticleSystem* particles = nullptr;
  /// Every particle system of the effect, the main one first; all take the tint.
  std::vector<engine::ParticleSystem*> m_rSystems;

  /// Cancels every tween on the effect's object and returns it to the object pool.
  void Die();

  /// Takes an instance of rTemplate from its pool under rParent (null: the scene root) and
  /// puts it at the world point (sPosition.x, sPosition.y, 0). Null without a template.
  static CFx* Take(CFx* rTemplate, engine::SceneObject* rParent, engine::Vec3 sPosition);
  /// Sets the start colour of every particle system of the effect.
  void Tint(engine::Color rColour);
  /// Calls Die after fSeconds of game time.
  void ScheduleDie(float fSeconds);
  /// Draws the effect over an interface panel, which would hide it in the world: with the
  /// panel's canvas, on the panel's sorting layer and above its elements. Every Take puts the
  /// effect back with the world.
  void DrawOver(const engine::Drawable& rPanel);

 private:
  // Set by DrawOver until the next Take.
  bool m_bOverPanel = false;
};

/// Glow gathering round a bubble before it bursts.
class CFxPlasma : public CFx {
 public:
  static constexpr float LIFETIME = 0.5f;
  static void Create(engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour);
};

/// The burst of a bubble: a shock ring and droplets.
class CFxPop : public CFx {
 public:
  static constexpr float LIFETIME = 0.5f;
  static void Create(engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour);
};

/// Soft puffs drifting from a burst.
class CFxSmokePuffs : public CFx {
 public:
  static constexpr float LIFETIME = 0.5f;
  static void Create(engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour);
};

/// Small sparkles of a hit.
class CFxMiscHitA : public CFx {
 public:
  static constexpr float LIFETIME = 0.5f;
  static void Create(engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour);
};

/// A shower of sparks and petals falling under gravity.
class CFxFirework : public CFx {
 public:
  static constexpr float LIFETIME = 0.5f;
  /// The effect placed, or null without a template.
  static CFx* Create(engine::SceneObject* rParent, engine::Vec3 sPosition, engine::Color rColour);
};

/// A bright flash with rays, in the template's colour.
class CFxFlash : public CFx {
 public:
  static constexpr float LIFETIME = 0.5f;
  static void Create(engine::SceneObject* rParent, engine::Vec3 sPosition);
};

/// Electric sparks, in the template's colour.
class CFxSparks : public CFx {
 public:
  static constexpr float LIFETIME = 0.5f;
  static void Create(engine::SceneObject* rParent, engine::Vec3 sPosition);
};

/// A flower that opens and rises 0.8 units over a second, shedding petals.
class CFxHitFlower : public CFx {
 public:
  static constexpr float LIFETIME = 1.0f;
  static constexpr float RISE = 0.8f;
  static void Create(engine::SceneObject* rParent, engine::Vec3 sPosition);
};

/// A sparkle trail; the shooter drives its own through Colour and EmissionRate.
class CFxFairyDust : public CFx {
 public:
  /// Particles per second of a shooter's trail.
  static constexpr std::int32_t TRAIL_RATE = 50;
  /// Seconds between steps of the sparkles while their shooter stands still.
  static constexpr float RESTING_STEP = 1.0f / 15.0f;
  static void Create(engine::SceneObject* rParent, engine::Vec3 sPosition, float fLifetime, engine::Color rColour);
  /// Colour of the particles emitted from now on.
  void SetColour(engine::Color rColour);
  /// Particles emitted per second.
  void SetEmissionRate(std::int32_t nRate);
};

/// A glowing ring; nothing in the game creates it from code.
class CFxMagicalRing : public CFx {
 public:
  /// Finds its own particle system.
  void Awake() override;
  /// Colour of the particles emitted from now on.
  void SetColor(engine::Color rColour);
};

/// The score of a popped bubble or caught gem, rising and fading.
class CFxBubbleScore : public CFx {
 public:
  static constexpr float LIFETIME = 1.1f;
  engine::TextLabel* label = nullptr;
  engine::Drawable* labelRenderer = nullptr;
  static void Create(engine::SceneObject* rParent, engine::Vec3 sPosition, std::int32_t nScore);
};

/// The combo label "BONUS" over "x" and the chain level, sinking and fading.
class CFxBubbleLevel : public CFx {
 public:
  static constexpr float LIFETIME = 1.6f;
  engine::TextLabel* label = nullptr;
  engine::Drawable* labelRenderer = nullptr;
  static void Create(engine::SceneObject* rParent, engine::Vec3 sPosition, std::int32_t nLevel);
};

}  // namespace Game
