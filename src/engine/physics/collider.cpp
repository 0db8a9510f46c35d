/*
 * Keeps a collider's fixtures on at most one Box2D body: that of a Body on the same object, or a
 * static body made just for it. Bind registers with the world, Enter leads through Attach to
 * RebuildFixtures, and Leave and Release go back through Detach. Whether Host() is null tells if
 * the collider is attached; before that, the setters only store their values, and the next build
 * picks them up.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/body.h"
#include "engine/physics/internal/world_state.h"
#include "engine/physics/world.h"

namespace engine::physics {

using detail::kDegToRad;
using detail::ToB2;

Collider::~Collider() { Release(); }

void Collider::Awake() {
  Bind();
  if (IsActiveAndEnabled()) Enter();
}

void Collider::OnEnable() {
  Bind();
  Enter();
}

void Collider::OnDisable() { Leave(); }

void Collider::OnDestroy() { Release(); }

// Awake and OnEnable both call this, so a bound collider returns at once. Without a world state_
// stays null, and the next call tries again.
void Collider::Bind() {
  if (state_) return;
  World* world = TryGetPhysics();
  if (!world) return;
  state_ = &world->State();
  slot_ = state_->Register(this);
}

void Collider::Enter() {
  if (simulated_ || !state_) return;
  simulated_ = true;
  Attach();
}

void Collider::Leave() {
  if (!simulated_) return;
  simulated_ = false;
  pendingAttach_ = false;
  Detach();
}

void Collider::Release() {
  if (!state_) return;
  // No scene access here: this also runs while the object is being deleted.
  simulated_ = false;
  pendingAttach_ = false;
  // Detach needs state_ to destroy the own body, so it comes before state_ is cleared.
  Detach();
  state_->Unregister(this);
  state_ = nullptr;
}

b2Body* Collider::Host() const { return body_ ? body_->body_ : ownBody_; }

void Collider::Attach(Body* preferred) {
  pendingAttach_ = false;
  if (!state_ || Host()) return;
  SceneObject& object = Object();
  Body* body = preferred ? preferred : object.GetComponent<Body>();
  // A Body of another world, or one with no Box2D body at the moment, cannot host fixtures; the
  // collider then gets its own static body.
  if (body && (body->state_ != state_ || !body->body_)) body = nullptr;

  const Transform& transform = object.GetTransform();
  layerName_ = object.Layer();
  layerIndex_ = state_->LayerIndex(layerName_);
  const Vec3 scale = transform.LossyScale();
  scale_ = {scale.x, scale.y};
  syncedVersion_ = transform.Version();

  if (body) {
    body_ = body;
    body->colliders_.push_back(this);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(transform.Position().XY());
    def.angle = transform.Rotation() * kDegToRad;
    ownBody_ = state_->world.CreateBody(&def);
  }
  RebuildFixtures();
}

void Collider::Detach() {
  // The fixtures go while Host() still finds their body; with body_ cleared first they would stay
  // behind on it.
  DestroyFixtures();
  if (body_) {
    Body* body = body_;
    body_ = nullptr;
    auto& list = body->colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    body->RefreshMass();
  }
  if (ownBody_) {
    state_->world.DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
}

void Collider::LoseBody() {
  DestroyFixtures();
  body_ = nullptr;
  // The object may be going away with its body; if not, the next step finds a new host.
  pendingAttach_ = simulated_;
}

void Collider::DestroyFixtures() {
  b2Body* host = Host();
  if (host) {
    for (b2Fixture* fixture : fixtures_) host->DestroyFixture(fixture);
  }
  fixtures_.clear();
}

void Collider::RebuildFixtures() {
  b2Body* host = Host();
  if (!host) return;
  DestroyFixtures();
  b2FixtureDef def;
  def.friction = friction_;
  def.restitution = restitution_;
  def.density = trigger_ ? 0.0f : density_;  // triggers weigh nothing
  def.isSensor = trigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  CreateFixtures(*host, def);
  // Contact events carry this number, which tells the old fixtures from the new.
  ++incarnation_;
  if (body_) body_->RefreshMass();
}

void Collider::ShapeChanged() {
  if (!Host()) return;
  // A collider with no fixtures, such as an edge collider without points, has nothing to resize
  // and is rebuilt. RebuildFixtures refreshes the mass itself, so only the resize path does it
  // here.
  if (fixtures_.empty() || !ResizeFixtures()) {
    RebuildFixtures();
  } else if (body_) {
    body_->RefreshMass();
  }
  RefreshHost();
}

void Collider::RefreshHost() {
  // Setting the pose again refreshes the shapes' bounds in the broad phase.
  b2Body* host = Host();
  if (host && host->IsEnabled()) host->SetTransform(host->GetPosition(), host->GetAngle());
}

void Collider::ResetContactMaterials() {
  b2Body* host = Host();
  if (!host) return;
  // A Box2D contact stores its mixed friction and restitution when it is made, so touching pairs
  // would keep the old values. With 0.2 against 0.8 the friction becomes the root of 0.16, which
  // is 0.4. The list covers the whole host body, hence the check for this collider's fixtures.
  for (b2ContactEdge* edge = host->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (reinterpret_cast<Collider*>(contact->GetFixtureA()->GetUserData().pointer) == this ||
        reinterpret_cast<Collider*>(contact->GetFixtureB()->GetUserData().pointer) == this) {
      contact->ResetFriction();
      contact->ResetRestitution();
    }
  }
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == trigger_) return;
  trigger_ = trigger;
  RebuildFixtures();
}

void Collider::SetFriction(float friction) {
  friction_ = friction;
  for (b2Fixture* fixture : fixtures_) fixture->SetFriction(friction);
  ResetContactMaterials();
}

void Collider::SetRestitution(float restitution) {
  restitution_ = restitution;
  for (b2Fixture* fixture : fixtures_) fixture->SetRestitution(restitution);
  ResetContactMaterials();
}

void Collider::SetDensity(float density) {
  density_ = density;
  // A trigger's fixtures keep density 0; the stored value counts once SetTrigger(false) rebuilds
  // them.
  if (trigger_) return;
  for (b2Fixture* fixture : fixtures_) fixture->SetDensity(density);
  if (body_) body_->RefreshMass();
}

void Collider::SetOffset(Vec2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  ShapeChanged();
}

bool Collider::InSimulation() const {
  const b2Body* host = Host();
  return simulated_ && host && host->IsEnabled();
}

bool Collider::ContainsPoint(Vec2 worldPoint) const {
  if (!InSimulation()) return false;
  const b2Vec2 point = ToB2(worldPoint);
  for (const b2Fixture* fixture : fixtures_) {
    if (fixture->TestPoint(point)) return true;
  }
  return false;
}

}  // namespace engine::physics
