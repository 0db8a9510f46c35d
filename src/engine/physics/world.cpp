/*
 * Drives one Box2D world on behalf of the engine and passes settings, queries and steps on to the
 * state object that holds it. A step brings transforms into Box2D, advances it, writes poses back
 * and then delivers the queued events. Components keep raw pointers to that state object, so it
 * may be replaced only once none is registered with it.
 */
#include "engine/physics/world.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/world_state.h"

namespace engine::physics {

namespace {
// Box2D's recommended solver effort; the game's stacks are shallow.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

World::World() : state_(std::make_unique<detail::WorldState>()) {}

World::~World() {
  if (Engine::Exists()) {
    Engine& engine = Engine::Current();
    // Cleared only while it still points here, so another world installed in the meantime stays in
    // place.
    if (engine.physics == this) engine.physics = nullptr;
    engine.RemoveSubsystem(this);
  }
}

double World::SecondsToNextWork() const {
  for (const b2Body* body = state_->world.GetBodyList(); body != nullptr; body = body->GetNext()) {
    // Static bodies pass both type checks below, and so does a kinematic body at rest, so neither
    // keeps the engine busy.
    if (!body->IsEnabled() || !body->IsAwake()) continue;
    if (body->GetType() == b2_dynamicBody) return 0.0;
    if (body->GetType() == b2_kinematicBody &&
        (body->GetLinearVelocity().LengthSquared() > 0.0f || body->GetAngularVelocity() != 0.0f)) {
      return 0.0;
    }
  }
  return kNoWork;
}

void World::FixedStep(float seconds) {
  // With zero seconds nothing is synced or moved, but events queued by disabling colliders are
  // still delivered.
  if (seconds > 0.0f) {
    state_->SyncBeforeStep(true);
    state_->world.Step(seconds, kVelocityIterations, kPositionIterations);
    state_->WriteBackPoses();
  }
  state_->DeliverEvents();
}

void World::OnSceneUnload(Scene& scene) {
  state_->ReleaseScene(scene);
  if (!state_->Empty()) return;
  // Emptied, the world starts again as new: Box2D numbers its proxies and orders its contacts
  // by the bodies that came and went before, and the next scene's play must not depend on
  // what an earlier one did.
  auto fresh = std::make_unique<detail::WorldState>();
  // A new state starts with default settings, so gravity, sleeping and the layer table are carried
  // over before the swap.
  fresh->world.SetGravity(state_->world.GetGravity());
  fresh->world.SetAllowSleeping(state_->world.GetAllowSleeping());
  fresh->layers = state_->layers;
  state_ = std::move(fresh);
}

Vec2 World::Gravity() const { return detail::FromB2(state_->world.GetGravity()); }

void World::SetGravity(Vec2 gravity) { state_->world.SetGravity(detail::ToB2(gravity)); }

void World::SetLayerCollision(const std::string& layerA, const std::string& layerB, bool collide) {
  const int a = state_->layers.Index(layerA);
  const int b = state_->layers.Index(layerB);
  // An unchanged rule returns early and spares refiltering every pair; new layer names have been
  // added by then.
  if (state_->layers.Meet(a, b) == collide) return;
  state_->layers.Set(a, b, collide);
  state_->RefilterAll();
}

bool World::LayersCollide(const std::string& layerA, const std::string& layerB) const {
  LayerMatrix& layers = state_->layers;
  // Asking about an unknown name adds it to the table, even from this const method.
  return layers.Meet(layers.Index(layerA), layers.Index(layerB));
}

std::vector<Collider*> World::QueryPoint(Vec2 point) {
  SyncTransforms();
  struct Query final : b2QueryCallback {
    b2Vec2 point;
    std::vector<Collider*> found;
    bool ReportFixture(b2Fixture* fixture) override {
      auto* collider = reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
      // A collider may own several fixtures, so it is listed once however many contain the point.
      if (collider && fixture->TestPoint(point) && std::find(found.begin(), found.end(), collider) == found.end()) {
        found.push_back(collider);
      }
      // True keeps the search going; false would end it at the first fixture.
      return true;
    }
  } query;
  query.point = detail::ToB2(point);
  b2AABB box;
  // The box only gathers candidates, and TestPoint decides: for (2, 3) it spans (1.999, 2.999) to
  // (2.001, 3.001).
  const b2Vec2 margin(0.001f, 0.001f);
  box.lowerBound = query.point - margin;
  box.upperBound = query.point + margin;
  state_->world.QueryAABB(&query, box);
  return std::move(query.found);
}

// Passing false leaves pending forces and springs for the next real step.
void World::SyncTransforms() { state_->SyncBeforeStep(false); }

void World::SetAllowSleeping(bool allow) { state_->world.SetAllowSleeping(allow); }

std::size_t World::BodyCount() const {
  // The ground that springs hang from is ours, not a body of any object.
  return static_cast<std::size_t>(state_->world.GetBodyCount()) - 1;
}

World& GetPhysics() {
  World* world = TryGetPhysics();
  if (!world) {
    Log(LogLevel::Error, "physics: no physics world is set on the engine");
    std::abort();
  }
  return *world;
}

World* TryGetPhysics() { return Engine::Exists() ? Engine::Current().physics : nullptr; }

}  // namespace engine::physics
