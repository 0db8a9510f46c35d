/*
 * Simulates short-lived particles and turns them into sprite commands. Update passes each frame's
 * scaled time straight to Simulate or, with a resting step set, gathers it until a step is due or
 * the object moves. Simulate ages the live particles, drops the expired ones, then advances the
 * emission clock, firing bursts and the steady flow through EmitOne. AppendTo only reads the
 * result. A process-wide registry lets the renderer ask each system when it next changes.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/engine.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292f;
// A step due within a couple of milliseconds is taken now.
constexpr double kStepSlack = 0.002;

std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> all;
  return all;
}

}  // namespace

float LifeCurve::At(float t) const { return from + (to - from) * Evaluate(ease, std::clamp(t, 0.0f, 1.0f)); }

ParticleSystem::ParticleSystem() : sprite_(Sprite::SoftDot()) {
  auto& all = Registry();
  registryIndex_ = all.size();
  all.push_back(this);
}

ParticleSystem::~ParticleSystem() {
  auto& all = Registry();
  if (registryIndex_ < all.size() && all[registryIndex_] == this) {
    // The last entry fills the freed slot and learns its new index, so All() does not stay in
    // creation order.
    all[registryIndex_] = all.back();
    all[registryIndex_]->registryIndex_ = registryIndex_;
    all.pop_back();
  }
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

void ParticleSystem::Awake() {
  // Seeded from the object, so a scripted run draws the same particles every time.
  random_.Seed(0x9E3779B97F4A7C15ull ^ (Object().id * 0x100000001B3ull));
}

void ParticleSystem::SetBursts(std::vector<ParticleBurst> bursts) {
  bursts_ = std::move(bursts);
  std::stable_sort(bursts_.begin(), bursts_.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  // Bursts before the current cycle time count as passed, so a change mid-cycle does not replay
  // them; one at exactly cycleTime_ is still due.
  nextBurst_ = 0;
  while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time < cycleTime_) ++nextBurst_;
}

void ParticleSystem::AddBurst(float time, int count) {
  auto bursts = bursts_;
  bursts.push_back({time, count});
  SetBursts(std::move(bursts));
}

void ParticleSystem::SetLifetime(float min, float max) {
  // The floor keeps every lifetime above zero, because drawing divides age by it.
  lifeMin_ = std::max(min, 1e-3f);
  lifeMax_ = std::max(max, lifeMin_);
}

void ParticleSystem::SetStartSpeed(float min, float max) {
  speedMin_ = min;
  speedMax_ = std::max(max, min);
}

void ParticleSystem::SetStartSize(float min, float max) {
  sizeMin_ = std::max(min, 0.0f);
  sizeMax_ = std::max(max, sizeMin_);
}

void ParticleSystem::Play() {
  emitting_ = true;
  unstepped_ = 0.0f;
  cycleTime_ = 0.0f;
  rateCarry_ = 0.0f;
  nextBurst_ = 0;
}

void ParticleSystem::Stop() {
  if (!emitting_) return;
  emitting_ = false;
  for (Particle& p : particles_) {
    // A particle already fading from an earlier Stop keeps its first start, so a later Play and
    // Stop cannot brighten it again.
    if (p.fadeFrom < 0.0f) p.fadeFrom = p.age;
  }
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnEnable() {
  if (!playOnEnable_) return;
  Clear();
  Play();
}

void ParticleSystem::OnDisable() {
  Clear();
  emitting_ = false;
}

void ParticleSystem::Update() {
  if (!Engine::Exists()) return;
  const float delta = Engine::Current().time.Delta();
  if (restingStep_ <= 0.0f) {
    Simulate(delta);
    return;
  }
  unstepped_ += delta;
  const double now = Engine::Current().time.Now();
  const unsigned version = GetTransform().Version();
  // Compared before steppedVersion_ is updated: a moved object steps at once, with all the time
  // gathered so far.
  resting_ = version == steppedVersion_;
  if (resting_ && now + kStepSlack < nextStep_) return;
  // With a step of 0.25, a frame at 1.249 s counts as the one due at 1.25, and the same slack in
  // the floor below books 1.5 next; without it 1.25 would be booked again.
  steppedVersion_ = version;
  // Steps fall on whole multiples of the step in game time, so that systems with the same
  // step share their frames.
  nextStep_ = (std::floor((now + kStepSlack) / restingStep_) + 1.0) * restingStep_;
  const float seconds = unstepped_;
  unstepped_ = 0.0f;
  Simulate(seconds);
}

double ParticleSystem::SecondsToNextStep() const {
  if (!IsAlive()) return kNoWork;
  if (restingStep_ <= 0.0f) return 0.0;
  if (!Engine::Exists()) return 0.0;
  return std::max(0.0, nextStep_ - Engine::Current().time.Now());
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles_) return;
  const Transform& t = GetTransform();
  Particle p;
  // Rotation 0 points up, which is 90 degrees for cos and sin; a spread of 30 gives headings from
  // 75 to 105. The draws run heading, speed, lifetime, size, and reordering them changes what a
  // given seed produces.
  const float heading = (t.Rotation() + 90.0f + random_.Range(-0.5f, 0.5f) * spread_) * kDegToRad;
  const float speed = random_.Range(speedMin_, speedMax_);
  p.velocity = {std::cos(heading) * speed, std::sin(heading) * speed};
  p.position = space_ == Space::World ? t.Position().XY() : Vec2{};
  p.lifetime = random_.Range(lifeMin_, lifeMax_);
  p.size = random_.Range(sizeMin_, sizeMax_);
  p.color = startColor_;
  particles_.push_back(p);
}

void ParticleSystem::EmitParticles(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds < 0.0f) seconds = 0.0f;
  // Age and move the live particles first, so that new ones start at age 0.
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity += gravity_ * seconds;
    p.position += p.velocity * seconds;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (!emitting_) return;

  // Splits the time at cycle ends so that each cycle gets its own bursts. With rate 10, duration 1
  // and 2.5 s from a fresh start, the passes take 1, 1 and 0.5 s and emit 10, 10 and 5.
  float left = seconds;
  while (emitting_) {
    const float step = std::min(left, duration_ - cycleTime_);
    cycleTime_ += step;
    left -= step;
    // Snapped to the end so that rounding cannot leave a sliver of the cycle to run.
    if (duration_ - cycleTime_ < 1e-6f) cycleTime_ = duration_;
    while (nextBurst_ < bursts_.size() && bursts_[nextBurst_].time <= cycleTime_) {
      EmitParticles(bursts_[nextBurst_].count);
      ++nextBurst_;
    }
    rateCarry_ += rate_ * step;
    // A hair of slack, so that 10 per second for ten steps of 0.1 s is 10, float rounding or not.
    const int flow = static_cast<int>(rateCarry_ + 1e-4f);
    // The fraction is carried over: at 10 per second and 0.016 s a frame, the carry reaches 1.12
    // on the seventh frame, one particle leaves and 0.12 stays.
    rateCarry_ -= static_cast<float>(flow);
    EmitParticles(flow);
    if (cycleTime_ < duration_) break;
    // The cycle is over: start the next one, or stop emitting for good.
    if (!looping_) {
      emitting_ = false;
      break;
    }
    cycleTime_ = 0.0f;
    nextBurst_ = 0;
    if (left <= 0.0f) break;
  }
}

float ParticleSystem::ParticleAlpha(const Particle& p) const {
  const float life = p.age / p.lifetime;
  float alpha = p.color.a * alphaOverLife_.At(life) * GetColor().a;
  if (p.fadeFrom >= 0.0f && p.lifetime > p.fadeFrom) {
    // For a lifetime of 2 s stopped at 0.5 s, age 1.25 gives 1 - 0.75 / 1.5, half of the curve's
    // opacity.
    alpha *= std::clamp(1.0f - (p.age - p.fadeFrom) / (p.lifetime - p.fadeFrom), 0.0f, 1.0f);
  }
  return alpha;
}

void ParticleSystem::AppendTo(DrawList& list, const DrawView& view) const {
  if (particles_.empty() || !sprite_) return;
  const Transform& t = GetTransform();
  const float scale = std::fabs(t.LossyScale().x);
  const Vec2 origin = space_ == Space::Local ? t.Position().XY() : Vec2{};
  const Color tint = GetColor();
  const Vec2 spriteSize = sprite_.Size();
  const float longest = std::max(spriteSize.x, spriteSize.y);
  for (const Particle& p : particles_) {
    const float alpha = ParticleAlpha(p);
    if (alpha <= 0.002f) continue;
    const float diameter = p.size * sizeOverLife_.At(p.age / p.lifetime) * scale * view.pixelsPerUnit;
    if (!(diameter > 0.05f)) continue;
    // The particle's size is its picture's longest side.
    const Vec2 sizePx = longest > 0.0f ? spriteSize * (diameter / longest) : Vec2{diameter, diameter};
    const Vec2 at = view.ToScreen(origin + p.position);
    // ParticleAlpha has already applied the tint's alpha, so only the colour channels are
    // multiplied here.
    const Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, alpha};
    list.AddSprite(sprite_.Data(), at, sizePx, 0.0f, c);
  }
}

}  // namespace engine
