// Inside the physics world: the Box2D world, the registries of components, the event queue.
// Only the physics implementation files include this.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/layer_matrix.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace engine::physics {

class Body;
class Collider;
class SpringJoint;
class World;

namespace detail {

/// An engine vector as Box2D's.
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
/// A Box2D vector as the engine's.
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

/// A collider as an event remembers it: the registry slot and the life of that slot, so a
/// destroyed collider (whose slot moved on) is never reached through a stale event.
struct ColliderKey {
  std::uint32_t slot = 0;
  std::uint32_t life = 0;
  /// Slot and life in one number, for pair keys.
  std::uint64_t Packed() const { return (static_cast<std::uint64_t>(slot) << 32) | life; }
};

/// One Box2D begin or end of contact, kept until it is delivered after the step.
struct ContactEvent {
  bool begin = false;
  bool trigger = false;
  ColliderKey a, b;
  std::uint32_t incarnationA = 0, incarnationB = 0;
  Vec2 point{};   // world contact point (solid begins)
  Vec2 normal{};  // from a towards b (solid begins)
  Vec2 centreA{}, centreB{};
};

/// Box2D world plus the engine's book-keeping around it.
class WorldState final : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  /// A world with gravity (0, -9.81) and the ground that springs hang from.
  WorldState();
  /// Forgets every component, then frees every Box2D object.
  ~WorldState() override;

  // --- Registries (the components call these) ---------------------------------
  /// Lists a body for the syncs before and after each step.
  void Register(Body* body);
  /// Takes a body off the list.
  void Unregister(Body* body);
  /// Lists a spring for the sync before each step.
  void Register(SpringJoint* spring);
  /// Takes a spring off the list.
  void Unregister(SpringJoint* spring);
  /// Gives the collider a slot for events to name it by.
  std::uint32_t Register(Collider* collider);
  /// Frees the collider's slot; events still naming it resolve to null from now on.
  void Unregister(Collider* collider);
  /// The key events use for a collider now.
  ColliderKey KeyOf(const Collider* collider) const;
  /// The collider of a key, or null once it was destroyed.
  Collider* Resolve(ColliderKey key) const;
  /// The index of a named layer in the matrix.
  int LayerIndex(const std::string& name) { return layers.Index(name); }

  // --- The step --------------------------------------------------------------
  /// Pose, shape and layer sync of everything whose transform changed; with `stepping`
  /// also the pending forces and the springs.
  void SyncBeforeStep(bool stepping);
  /// Writes the pose of every moved non-static body to its transform.
  void WriteBackPoses();
  /// Delivers the queued events to the components (handlers may queue more; they follow).
  void DeliverEvents();
  /// Drops every component of the scene out of the world (they stay usable but inert).
  void ReleaseScene(const Scene& scene);
  /// Whether no body, collider or spring of any object is in the world.
  bool Empty() const;
  /// Forgets every component before the Box2D world goes away.
  void ForgetAll();
  /// Has every pair filtered again by the layer matrix at the next step.
  void RefilterAll();

  // --- Box2D callbacks: they only read and record ----------------------------
  /// Queues the start of a touch.
  void BeginContact(b2Contact* contact) override;
  /// Queues the end of a touch (also called outside steps, when a shape is removed).
  void EndContact(b2Contact* contact) override;
  /// The layer matrix decides.
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
  /// A joint went with its body: the spring forgets it.
  void SayGoodbye(b2Joint* joint) override;
  /// A fixture went with its body: the collider forgets it.
  void SayGoodbye(b2Fixture* fixture) override;

  b2World world;
  b2Body* ground = nullptr;  // what springs are anchored to
  LayerMatrix layers;

 private:
  struct Slot {
    Collider* collider = nullptr;
    std::uint32_t life = 0;
  };
  struct PairKey {
    std::uint64_t a, b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    std::size_t operator()(const PairKey& k) const noexcept {
      return static_cast<std::size_t>(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull + (k.a << 6)));
    }
  };
  struct PairState {
    int touching = 0;  // Box2D contacts of the pair now touching (an edge chain has several)
    bool trigger = false;
  };

  void Record(b2Contact* contact, bool begin);
  static PairKey MakePair(ColliderKey a, ColliderKey b);
  void Dispatch(const ContactEvent& event, Collider& a, Collider& b, bool enter, bool trigger);

  std::vector<Body*> bodies_;
  std::vector<SpringJoint*> springs_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<ContactEvent> events_;
  std::unordered_map<PairKey, PairState, PairHash> pairs_;
  std::vector<Body*> written_;  // scratch of WriteBackPoses
};

}  // namespace detail
}  // namespace engine::physics
