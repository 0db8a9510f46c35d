// Particle systems: short-lived dots or pictures emitted over time and in bursts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"
#include "engine/tween/tweens.h"

namespace engine {

/// A value over a particle's life: `from` at birth to `to` at death along an easing curve.
struct LifeCurve {
  float from = 1.0f;
  float to = 1.0f;
  Ease ease = Ease::Linear;

  /// The value at life fraction t (0..1).
  float At(float t) const;
};

/// Particles emitted at a burst's time within each cycle.
struct ParticleBurst {
  float time = 0.0f;  ///< seconds into the cycle
  int count = 10;
};

/// Emits particles from its object's position: a rate per second and bursts, over cycles
/// of `Duration` seconds (repeating when looping). Each particle starts with the start
/// colour, a random lifetime, speed and size within their ranges, heading along the
/// object's up direction turned by up to half the spread angle either way; gravity pulls
/// it; size and opacity follow their curves over its life. Runs on scaled time.
///
/// Play starts emitting (it also plays whenever the object is enabled, unless told not
/// to); Stop ends emitting and lets the live particles fade out over the rest of their
/// lives; Clear removes them at once. Emission rate 0 emits nothing new while the live
/// particles finish.
class ParticleSystem : public Drawable {
 public:
  /// Where particles live once emitted: the world (they stay behind when the object moves)
  /// or the object's space (they move with it).
  enum class Space { World, Local };

  /// One live particle; position is world or relative to the object per the space.
  struct Particle {
    Vec2 position{};
    Vec2 velocity{};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    float fadeFrom = -1.0f;  ///< age at which Stop began its fade, or -1
    Color color{};
  };

  /// A system with a soft-dot particle, 10 per second, 1 s lives.
  ParticleSystem();
  ~ParticleSystem() override;
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;
  /// Every particle system alive (the renderer asks them whether the next frame moves).
  static const std::vector<ParticleSystem*>& All();

  // --- Look and motion -------------------------------------------------------
  /// Colour given to new particles.
  Color StartColor() const { return startColor_; }
  /// Colour of particles emitted from now on.
  void SetStartColor(Color color) { startColor_ = color; }
  /// Particles emitted per second while playing.
  float EmissionRate() const { return rate_; }
  /// Particles per second while playing (0 stops the flow; bursts still fire).
  void SetEmissionRate(float perSecond) { rate_ = perSecond < 0.0f ? 0.0f : perSecond; }
  /// The bursts of each cycle, by time.
  const std::vector<ParticleBurst>& Bursts() const { return bursts_; }
  /// Replaces the bursts.
  void SetBursts(std::vector<ParticleBurst> bursts);
  /// Adds a burst of `count` particles at `time` into each cycle.
  void AddBurst(float time, int count);
  /// Length of one emission cycle in seconds (1 at first).
  float Duration() const { return duration_; }
  /// Sets the cycle length.
  void SetDuration(float seconds) { duration_ = seconds > 1e-4f ? seconds : 1e-4f; }
  /// Whether cycles repeat (true at first); a system that does not stops emitting after one.
  bool Looping() const { return looping_; }
  /// Sets whether cycles repeat.
  void SetLooping(bool looping) { looping_ = looping; }
  /// Seconds each particle lives, chosen in [min, max].
  void SetLifetime(float min, float max);
  /// The same lifetime for every particle.
  void SetLifetime(float seconds) { SetLifetime(seconds, seconds); }
  /// Start speed in world units per second, chosen in [min, max].
  void SetStartSpeed(float min, float max);
  /// The same start speed for every particle.
  void SetStartSpeed(float speed) { SetStartSpeed(speed, speed); }
  /// Width of the cone of directions in degrees around the object's up (360: all around).
  void SetSpreadAngle(float degrees) { spread_ = degrees; }
  /// Acceleration in world units per second squared (none at first).
  void SetGravity(Vec2 gravity) { gravity_ = gravity; }
  /// Start diameter in world units, chosen in [min, max].
  void SetStartSize(float min, float max);
  /// The same start size for every particle.
  void SetStartSize(float size) { SetStartSize(size, size); }
  /// Size factor over life.
  void SetSizeOverLife(LifeCurve curve) { sizeOverLife_ = curve; }
  /// Opacity factor over life (1 to 0 at first).
  void SetAlphaOverLife(LifeCurve curve) { alphaOverLife_ = curve; }
  /// The picture of each particle (a soft dot at first).
  void SetParticleSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  /// The picture of each particle.
  const Sprite& ParticleSprite() const { return sprite_; }
  /// Sets where particles live once emitted.
  void SetSimulationSpace(Space space) { space_ = space; }
  /// Where particles live once emitted.
  Space SimulationSpace() const { return space_; }
  /// The most particles alive at once (1000 at first); further ones are not emitted.
  void SetMaxParticles(int count) { maxParticles_ = count < 0 ? 0 : count; }
  /// Whether enabling the object restarts the system (true at first).
  void SetPlayOnEnable(bool play) { playOnEnable_ = play; }
  /// While its object stands still, moves the particles only once every `seconds` of scaled
  /// time (0, the default: every frame), so that a slow drift wakes the window a few times
  /// a second rather than every frame. Any move of the object steps it in that frame.
  void SetRestingStep(float seconds) { restingStep_ = seconds > 0.0f ? seconds : 0.0f; }
  /// The resting step (0: every frame).
  float RestingStep() const { return restingStep_; }
  /// Scaled seconds until the particles next change: 0 for a system that steps every frame,
  /// kNoWork for one with nothing alive.
  double SecondsToNextStep() const;
  /// Reseeds its own random source (each system has one, so effects never disturb the game's).
  void SetSeed(std::uint64_t seed) { random_.Seed(seed); }

  // --- Control ---------------------------------------------------------------
  /// Starts emitting from the start of a cycle (live particles stay).
  void Play();
  /// Ends emitting; the live particles fade out over the rest of their lives.
  void Stop();
  /// Removes every live particle at once.
  void Clear();
  /// True while emitting.
  bool IsEmitting() const { return emitting_; }
  /// True while emitting or while particles are alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  /// Emits `count` particles now.
  void EmitParticles(int count);
  /// Advances by `seconds` (Update does this with the frame's scaled time).
  void Simulate(float seconds);

  /// Live particles.
  std::size_t ParticleCount() const { return particles_.size(); }
  /// The live particles, oldest first.
  const std::vector<Particle>& Particles() const { return particles_; }
  /// The opacity a particle is drawn with (life curve, the fade after Stop and the system's alpha).
  float ParticleAlpha(const Particle& particle) const;

  /// Seeds its random source from its object.
  void Awake() override;
  /// Restarts the system when it plays on enable.
  void OnEnable() override;
  /// Removes the live particles and stops emitting.
  void OnDisable() override;
  /// Simulates the frame's scaled time.
  void Update() override;
  /// Writes one sprite command per visible particle.
  void AppendTo(DrawList& list, const DrawView& view) const override;
  /// True while it has a resting step and its object stood still in the last update.
  bool ChangesOnSchedule() const override { return restingStep_ > 0.0f && resting_; }
  /// The name used in log lines.
  std::string TypeName() const override { return "ParticleSystem"; }

 private:
  void EmitOne();

  Color startColor_{};
  float rate_ = 10.0f;
  std::vector<ParticleBurst> bursts_;
  float duration_ = 1.0f;
  bool looping_ = true;
  float lifeMin_ = 1.0f, lifeMax_ = 1.0f;
  float speedMin_ = 1.0f, speedMax_ = 1.0f;
  float spread_ = 30.0f;
  Vec2 gravity_{};
  float sizeMin_ = 0.1f, sizeMax_ = 0.1f;
  LifeCurve sizeOverLife_{};
  LifeCurve alphaOverLife_{1.0f, 0.0f, Ease::Linear};
  Sprite sprite_;
  Space space_ = Space::World;
  int maxParticles_ = 1000;
  bool playOnEnable_ = true;

  std::vector<Particle> particles_;
  Random random_;
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float rateCarry_ = 0.0f;
  std::size_t nextBurst_ = 0;
  std::size_t registryIndex_ = 0;
  float restingStep_ = 0.0f;
  float unstepped_ = 0.0f;  ///< scaled time gathered since the last step
  double nextStep_ = 0.0;   ///< game time of the next resting step
  unsigned steppedVersion_ = 0;
  bool resting_ = false;
};

}  // namespace engine
