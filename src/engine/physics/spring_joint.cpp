#include "engine/physics/spring_joint.h"

#include <algorithm>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/physics/body.h"
#include "engine/physics/internal/world_state.h"
#include "engine/physics/world.h"

namespace engine::physics {

using detail::ToB2;

namespace {
constexpr float kMinFrequency = 0.01f;  // at 0 Box2D's soft constraint turns rigid
}  // namespace

SpringJoint::~SpringJoint() { Release(); }

void SpringJoint::Awake() {
  Bind();
  if (IsActiveAndEnabled()) OnEnable();
}

void SpringJoint::OnEnable() {
  Bind();
  if (simulated_ || !state_) return;
  simulated_ = true;
  if (!anchorSet_) anchor_ = GetTransform().Position().XY();
  FindBody();
  // The Box2D joint itself is made before the next step, once the body is surely in place.
}

void SpringJoint::OnDisable() {
  simulated_ = false;
  DestroyJoint();
}

void SpringJoint::OnDestroy() { Release(); }

void SpringJoint::Bind() {
  if (state_) return;
  World* world = TryGetPhysics();
  if (!world) return;
  state_ = &world->State();
  state_->Register(this);
}

void SpringJoint::Release() {
  if (!state_) return;
  // No scene access here: this also runs while the object is being deleted.
  DestroyJoint();
  if (body_) {
    auto& list = body_->springs_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    body_ = nullptr;
  }
  simulated_ = false;
  state_->Unregister(this);
  state_ = nullptr;
}

void SpringJoint::DestroyJoint() {
  if (joint_ && state_) state_->world.DestroyJoint(joint_);
  joint_ = nullptr;
}

void SpringJoint::FindBody() {
  if (body_ || !state_) return;
  Body* body = Object().GetComponent<Body>();
  if (!body || body->state_ != state_) return;
  body_ = body;
  body->springs_.push_back(this);
}

void SpringJoint::Sync() {
  if (!simulated_) {
    DestroyJoint();
    return;
  }
  if (!body_) FindBody();
  if (!body_ || !body_->simulated_ || body_->type_ != BodyType::Dynamic || !body_->body_) {
    DestroyJoint();
    return;
  }
  b2Body* body = body_->body_;
  if (!joint_) {
    // A mouse joint is Box2D's soft point-to-point constraint: a zero-length spring that
    // pulls equally in every direction, unlike a distance joint, which has no direction at 0.
    b2MouseJointDef def;
    def.bodyA = state_->ground;
    def.bodyB = body;
    def.target = body->GetPosition();  // the body's origin is the point pulled
    def.maxForce = std::numeric_limits<float>::max();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2MouseJoint*>(state_->world.CreateJoint(&def));
    joint_->SetTarget(ToB2(anchor_));
    tuned_ = false;
  }
  const float mass = body->GetMass();
  if (!tuned_ || mass != tunedMass_) {
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, std::max(frequency_, kMinFrequency), dampingRatio_, state_->ground, body);
    joint_->SetStiffness(stiffness);
    joint_->SetDamping(damping);
    tuned_ = true;
    tunedMass_ = mass;
  }
}

void SpringJoint::SetConnectedAnchor(Vec2 anchor) {
  anchor_ = anchor;
  anchorSet_ = true;
  if (joint_) joint_->SetTarget(ToB2(anchor));  // wakes the body when the point moves
}

void SpringJoint::SetFrequency(float hertz) {
  frequency_ = hertz;
  tuned_ = false;
  if (joint_) joint_->GetBodyB()->SetAwake(true);
}

void SpringJoint::SetDampingRatio(float ratio) {
  dampingRatio_ = ratio;
  tuned_ = false;
  if (joint_) joint_->GetBodyB()->SetAwake(true);
}

}  // namespace engine::physics
