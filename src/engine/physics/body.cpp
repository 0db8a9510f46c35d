/*
 * Ties a component to one b2Body for its whole life. Bind creates that body disabled and takes
 * over colliders that are already live. Enter switches it on at the transform's pose, and Leave
 * switches it off but keeps it, so a recycled object needs no new b2Body. Release destroys it and
 * clears state_. Setters for lasting settings store the value first and pass it on if the body
 * exists, so a value set before Bind still arrives through the b2BodyDef or RefreshMass.
 */
#include "engine/physics/body.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/world_state.h"
#include "engine/physics/spring_joint.h"
#include "engine/physics/world.h"

namespace engine::physics {

using detail::FromB2;
using detail::kDegToRad;
using detail::kRadToDeg;
using detail::ToB2;

namespace {
b2BodyType ToB2Type(BodyType type) {
  switch (type) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}
}  // namespace

Body::~Body() { Release(); }

void Body::Awake() {
  Bind();
  if (IsActiveAndEnabled()) Enter();
}

void Body::OnEnable() {
  Bind();
  Enter();
}

void Body::OnDisable() { Leave(); }

void Body::OnDestroy() { Release(); }

// Does nothing once state_ is set, so both Awake and OnEnable can call it. Without a physics world
// the component stays unbound, and the next OnEnable tries again.
void Body::Bind() {
  if (state_) return;
  World* world = TryGetPhysics();
  if (!world) return;
  state_ = &world->State();
  state_->Register(this);

  const Transform& transform = GetTransform();
  b2BodyDef def;
  def.type = ToB2Type(type_);
  def.position = ToB2(transform.Position().XY());
  def.angle = transform.Rotation() * kDegToRad;
  def.enabled = false;  // enters the simulation in Enter
  def.gravityScale = gravityScale_;
  def.linearDamping = linearDrag_;
  def.angularDamping = angularDrag_;
  def.fixedRotation = fixedRotation_;
  def.bullet = bullet_;
  // The b2Body points back at this component, so it must not outlive it; the destructor's Release
  // sees to that.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = state_->world.CreateBody(&def);

  // Colliders that woke before this body leave their own static bodies and become its shapes.
  for (const auto& component : Object().Components()) {
    auto* collider = dynamic_cast<Collider*>(component.get());
    if (!collider || collider->state_ != state_ || !collider->simulated_) continue;
    collider->Detach();
    collider->Attach(this);
  }
  // Box2D recomputes the mass from the shapes as fixtures are added, so an exact mass has to be
  // applied after the last one.
  RefreshMass();
}

void Body::Enter() {
  if (simulated_ || !body_) return;
  simulated_ = true;
  // A body (re)entering starts clean at the transform's pose: pool instances come back at rest.
  const Transform& transform = GetTransform();
  writtenPosition_ = transform.Position().XY();
  writtenAngle_ = transform.Rotation() * kDegToRad;
  syncedVersion_ = transform.Version();
  pendingForce_ = {};
  pendingTorque_ = 0.0f;
  body_->SetEnabled(true);
  body_->SetTransform(ToB2(writtenPosition_), writtenAngle_);
  body_->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  body_->SetAngularVelocity(0.0f);
  body_->SetAwake(true);
}

void Body::Leave() {
  if (!simulated_) return;
  simulated_ = false;
  // The springs stay listed in springs_; Release also clears their pointer to this body.
  for (SpringJoint* spring : springs_) spring->DestroyJoint();
  if (body_) body_->SetEnabled(false);
}

// Can run from OnDestroy and again from the destructor: the null state_ ends the second call.
void Body::Release() {
  if (!state_) return;
  // No scene access here: this also runs while the object is being deleted.
  for (Collider* collider : colliders_) collider->LoseBody();
  colliders_.clear();
  for (SpringJoint* spring : springs_) {
    spring->DestroyJoint();
    spring->body_ = nullptr;
  }
  springs_.clear();
  // Box2D frees a body's fixtures and joints with it, so the colliders and springs had to let go
  // first or they would hold dangling pointers.
  state_->world.DestroyBody(body_);
  body_ = nullptr;
  simulated_ = false;
  state_->Unregister(this);
  state_ = nullptr;
}

void Body::RefreshMass() {
  if (!body_ || type_ != BodyType::Dynamic) return;
  body_->ResetMassData();
  if (mass_ <= 0.0f) return;
  // Example: shapes weighing 2 with inertia 3 and a mass_ of 6 give inertia 3 * (6 / 2) = 9.
  b2MassData data;
  body_->GetMassData(&data);
  // Keep the shapes' centre and scale their inertia, as if their density were just right.
  data.I = data.mass > 0.0f ? data.I * (mass_ / data.mass) : 0.0f;
  data.mass = mass_;
  body_->SetMassData(&data);
}

void Body::SetType(BodyType type) {
  if (type == type_) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(ToB2Type(type));
  // Box2D's SetType recomputes the mass from the shapes, which drops an exact one.
  RefreshMass();
}

Vec2 Body::Velocity() const { return body_ && simulated_ ? FromB2(body_->GetLinearVelocity()) : Vec2{}; }

// Not stored: a velocity set before Bind is dropped, and one set while disabled is zeroed by
// Enter.
void Body::SetVelocity(Vec2 velocity) {
  if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Body::AngularVelocity() const { return body_ && simulated_ ? body_->GetAngularVelocity() * kRadToDeg : 0.0f; }

void Body::SetAngularVelocity(float degreesPerSecond) {
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Body::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (!body_) return;
  body_->SetGravityScale(scale);
  // A resting body asleep would otherwise ignore its new weight.
  if (simulated_) body_->SetAwake(true);
}

void Body::SetLinearDrag(float drag) {
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Body::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

float Body::Mass() const {
  if (body_) return body_->GetMass();
  return type_ == BodyType::Dynamic ? mass_ : 0.0f;
}

void Body::SetMass(float mass) {
  mass_ = mass > 0.0f ? mass : 0.0f;
  RefreshMass();
}

// Calls add up: (1, 0) and then (0, 2) leave (1, 2) pending. Enter discards what is pending.
void Body::AddForce(Vec2 force) { pendingForce_ += force; }

void Body::AddTorque(float torque) { pendingTorque_ += torque; }

void Body::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (!body_) return;
  body_->SetFixedRotation(fixed);  // resets the mass data
  RefreshMass();
}

void Body::SetBullet(bool bullet) {
  bullet_ = bullet;
  if (body_) body_->SetBullet(bullet);
}

}  // namespace engine::physics
