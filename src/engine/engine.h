// The engine: one frame loop over the scenes, their routines, tweens and subsystems.
#pragma once

#include <limits>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/internal/component_slots.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routines.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/timed_calls.h"
#include "engine/services/settings.h"
#include "engine/tween/tweens.h"

namespace engine {

namespace physics {
class World;
}
class Input;
class Renderer;
class Audio;
class Device;
class Adverts;

/// State that a library above the core keeps per engine (the drawing's registries and
/// caches, say), reached through Engine::Part.
class EnginePart {
 public:
  virtual ~EnginePart() = default;
};

/// "No work until an event comes or something changes", for the wake-up queries below.
inline constexpr double kNoWork = std::numeric_limits<double>::infinity();

/// A service that the frame loop drives (physics, input, drawing, audio).
/// Each hook is called at its place in the frame; see Engine::RunFrame.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  /// 1. Read input events; set this frame's pointer and key state.
  virtual void BeginFrame() {}
  /// 2. After the components' FixedUpdate of one fixed step: step and deliver events.
  virtual void FixedStep(float seconds) { (void)seconds; }
  /// 3. After the fixed steps: route pointer press, drag and release.
  virtual void AfterFixedSteps() {}
  /// 6. After LateUpdate: draw.
  virtual void Draw() {}
  /// 7. A scene is about to be deleted (before any of its objects are).
  virtual void OnSceneUnload(Scene& scene) { (void)scene; }
  /// Seconds of unscaled time until this subsystem next needs a frame: 0 for the very next
  /// one (something is moving), kNoWork for none until an event comes.
  virtual double SecondsToNextWork() const { return kNoWork; }
};

/// The running engine. One exists per run (tests make one per test); game code reaches
/// it through the Get... functions below, which read the current one.
///
/// Frame order (RunFrame):
///  1. BeginFrame of every subsystem (input).
///  2. Fixed steps while enough scaled time has gathered: Start of components not yet
///     started, FixedUpdate of every active component, then FixedStep of every subsystem
///     (physics step, contact events).
///  3. AfterFixedSteps of every subsystem (pointer routing).
///  4. Update of every active component (Start first for one not yet started).
///  5. Routines whose wait is over resume; due timed calls run; tweens advance.
///  6. LateUpdate of every active component; Draw of every subsystem.
///  7. One step of an asynchronous load; destroyed objects are deleted (OnDestroy first);
///     a requested scene load is carried out.
class Engine {
 public:
  /// Becomes the current engine.
  Engine();
  /// Unloads every scene, then hands "current" back to the engine before it.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine (the most recently constructed one still alive).
  static Engine& Current();
  /// Whether any engine is alive.
  static bool Exists();
  /// The live engine whose Serial() is `serial` (the current one is tried first), or null.
  static Engine* Find(std::uint32_t serial);
  /// A number no other engine of this process has had, so that a handle made under an
  /// engine that is gone never matches a later one at the same address.
  std::uint32_t Serial() const { return serial_; }

  /// Runs one frame that took `seconds` of real or simulated time.
  void RunFrame(float seconds = Time::kSimulatedFrame);
  /// Runs simulated frames until `seconds` of unscaled time have passed.
  void RunFor(float seconds);

  /// Subsystems are driven in the order added; the engine does not own them. One that
  /// dies before the engine removes itself first.
  void AddSubsystem(Subsystem* subsystem);
  /// Stops driving a subsystem (safe from inside its own hooks).
  void RemoveSubsystem(Subsystem* subsystem);

  /// The unscaled time (Time::UnscaledNow) by which the next frame is needed: now while
  /// something moves (a tween, a routine waiting a frame, a load, a subsystem's work), the
  /// time of the next routine wake or timed call, or kNoWork. A window's main loop sleeps
  /// until then or until an event, when its last frame drew nothing new. Components' own
  /// Update hooks are not asked; the loop wakes at least a few times a second for them.
  double NextWakeTime() const;

  /// The engine's part of type T (an EnginePart), made on first use. Parts go with the
  /// engine, after its scenes, so nothing of one engine is left for the next.
  template <class T>
  T& Part() {
    for (const auto& [type, part] : parts_) {
      if (*type == typeid(T)) return static_cast<T&>(*part);
    }
    auto made = std::make_unique<T>();
    T& out = *made;
    parts_.emplace_back(&typeid(T), std::move(made));
    return out;
  }

  /// Starts both random streams from one seed; the cosmetic one from a value derived from it,
  /// so that the two never run the same sequence.
  void SeedRandom(std::uint64_t seed);
  /// The seed SeedRandom last took (0 before any).
  std::uint64_t RandomSeed() const { return randomSeed_; }
  /// Starts the play stream again from RandomSeed, as a level does when it starts, so that
  /// what ran before it (another level, the map) never changes its game.
  void RestartPlayRandom() { playRandom.Seed(randomSeed_); }

  /// Asks the main loop to end after this frame.
  void Quit() { quitRequested_ = true; }
  /// Whether Quit was called.
  bool QuitRequested() const { return quitRequested_; }

  // Declared in order of need: the scenes go first at shutdown, while everything their
  // components call on is still there.
 private:
  std::vector<std::pair<const std::type_info*, std::unique_ptr<EnginePart>>> parts_;

 public:
  /// The live components, which weak references (Ref) name by slot and generation.
  ComponentSlots components;
  Time time;
  /// The play stream: only what changes the game draws from it (the shooters' colours, the
  /// marks a landing moves, generated layouts, the bonus shots' flights), so that the same
  /// seed and the same shots give the same game whatever the effects draw.
  Random playRandom;
  /// The cosmetic stream: effects that change nothing in play (the pitch of a sound).
  Random cosmeticRandom;
  Routines routines{time};
  TimedCalls timedCalls{time};
  Tweens tweens{&time};
  std::unique_ptr<Settings> settings = std::make_unique<Settings>();
  Scenes scenes;

  // Set by whoever builds the backends around the core (main, the lab, tests).
  physics::World* physics = nullptr;
  Input* input = nullptr;
  Renderer* renderer = nullptr;
  Audio* audio = nullptr;
  Device* device = nullptr;
  Adverts* adverts = nullptr;

 private:
  std::vector<Subsystem*> subsystems_;
  std::vector<Subsystem*> driving_;  // the list a hook walks, so that hooks may add or remove
  bool quitRequested_ = false;
  std::uint64_t randomSeed_ = 0;
  Engine* previous_ = nullptr;
  std::uint32_t serial_ = 0;
};

/// The current engine's clock.
inline Time& GetTime() { return Engine::Current().time; }
/// The current engine's play stream: for what decides the grid, the shooters or the score.
inline Random& GetPlayRandom() { return Engine::Current().playRandom; }
/// The current engine's cosmetic stream: for effects only.
inline Random& GetCosmeticRandom() { return Engine::Current().cosmeticRandom; }
/// The current engine's scenes.
inline Scenes& GetScenes() { return Engine::Current().scenes; }
/// The current engine's tweens.
inline Tweens& GetTweens() { return Engine::Current().tweens; }
/// The current engine's settings store.
inline Settings& GetSettings() { return *Engine::Current().settings; }

}  // namespace engine
