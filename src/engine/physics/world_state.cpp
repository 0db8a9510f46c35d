/*
 * Ties engine components to one Box2D world, holding registries of bodies, springs and colliders
 * and a queue of contact events. Around a step, SyncBeforeStep pushes poses, layers and forces
 * into Box2D, WriteBackPoses copies the moved poses back to the transforms, and DeliverEvents
 * turns queued contacts into enter and exit calls. Box2D's callbacks run while the world is
 * locked, so contacts are only recorded there and handlers run later. Queued events name colliders
 * by slot and life instead of by pointer, so an event can outlive its collider.
 */
#include "engine/physics/internal/world_state.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/spring_joint.h"

namespace engine::physics::detail {

namespace {

// Null when the fixture carries no user data; the callbacks below check for that before using the
// result.
Collider* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider*>(fixture->GetUserData().pointer); }

// This is the centre of the world-space bounding box, not the centroid: a triangle (0,0), (4,0),
// (0,3) gives (2, 1.5) where its centroid is about (1.33, 1).
Vec2 ShapeCentre(const b2Fixture* fixture, int32 child) {
  b2AABB box;
  fixture->GetShape()->ComputeAABB(&box, fixture->GetBody()->GetTransform(), child);
  return FromB2(box.GetCenter());
}

// Every active component of the object hears the event; components added by a handler
// during the call wait for the next event.
void Send(SceneObject& object, const Collision& collision, bool enter, bool trigger) {
  const auto& components = object.Components();
  const std::size_t count = components.size();
  // Indexing with a re-read size, not iterators, keeps the loop valid when a handler adds
  // components and the vector reallocates, or removes some and it shrinks.
  for (std::size_t i = 0; i < count && i < components.size(); ++i) {
    Component* component = components[i].get();
    if (!component->IsActiveAndEnabled()) continue;
    if (trigger) {
      if (enter)
        component->OnTriggerEnter(collision);
      else
        component->OnTriggerExit(collision);
    } else {
      if (enter)
        component->OnCollisionEnter(collision);
      else
        component->OnCollisionExit(collision);
    }
  }
}

}  // namespace

WorldState::WorldState() : world(b2Vec2(0.0f, -9.81f)) {
  world.SetContactListener(this);
  world.SetContactFilter(this);
  world.SetDestructionListener(this);
  // The ground is static, so every spring-held body is an island of its own (Box2D does not
  // join islands through a static body): a shot that shakes a few of the grid's bubbles
  // wakes only those, and the settled rest sleep and cost nothing. Through a kinematic
  // ground they would all share one island, solved whole while any one of them moves.
  b2BodyDef def;
  def.type = b2_staticBody;
  ground = world.CreateBody(&def);
}

// Components can outlive this object, so their pointers into the world are cleared before the
// world frees what they point to.
WorldState::~WorldState() {
  ForgetAll();
  // The b2World member goes next and frees every body without calling back.
  world.SetContactListener(nullptr);
  world.SetContactFilter(nullptr);
  world.SetDestructionListener(nullptr);
}

// --- Registries ----------------------------------------------------------------

void WorldState::Register(Body* body) {
  body->registryIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(body);
}

// Removes in constant time by moving the last body into the gap, so the order of bodies_ is not
// stable. With bodies A, B, C, removing A leaves C, B and gives C index 0. The -1 must be written
// last: when the body is itself the last one, the line that updates the moved body writes to this
// same body. A second call sees -1 and does nothing.
void WorldState::Unregister(Body* body) {
  const int index = body->registryIndex_;
  if (index < 0) return;
  bodies_[index] = bodies_.back();
  bodies_[index]->registryIndex_ = index;
  bodies_.pop_back();
  body->registryIndex_ = -1;
}

void WorldState::Register(SpringJoint* spring) {
  spring->registryIndex_ = static_cast<int>(springs_.size());
  springs_.push_back(spring);
}

// Same swap with the last entry as for bodies, with the same need to write -1 at the end.
void WorldState::Unregister(SpringJoint* spring) {
  const int index = spring->registryIndex_;
  if (index < 0) return;
  springs_[index] = springs_.back();
  springs_[index]->registryIndex_ = index;
  springs_.pop_back();
  spring->registryIndex_ = -1;
}

// Reuses the most recently freed slot before growing the table, and leaves the slot's life as it
// was. The collider's own slot_ is not set here; it has to hold the returned value before KeyOf or
// Unregister is called.
std::uint32_t WorldState::Register(Collider* collider) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot].collider = collider;
  return slot;
}

void WorldState::Unregister(Collider* collider) {
  Slot& slot = slots_[collider->slot_];
  // A repeated call stops here, so a slot is not put on the free list twice and a later occupant
  // is not evicted.
  if (slot.collider != collider) return;
  slot.collider = nullptr;
  // Invalidates the keys handed out so far: after slot 3 goes from life 0 to 1, an old key {3, 0}
  // resolves to null even once another collider occupies slot 3.
  ++slot.life;
  freeSlots_.push_back(collider->slot_);
}

ColliderKey WorldState::KeyOf(const Collider* collider) const {
  return {collider->slot_, slots_[collider->slot_].life};
}

Collider* WorldState::Resolve(ColliderKey key) const {
  if (key.slot >= slots_.size()) return nullptr;
  const Slot& slot = slots_[key.slot];
  return slot.life == key.life ? slot.collider : nullptr;
}

// --- The step --------------------------------------------------------------------

void WorldState::SyncBeforeStep(bool stepping) {
  for (const Slot& slot : slots_) {
    Collider* collider = slot.collider;
    if (!collider) continue;
    if (collider->pendingAttach_ && collider->simulated_) collider->Attach();
    // Leaves before syncedVersion_ is touched, so a collider that gains a host later still picks
    // up its transform then.
    if (!collider->Host()) continue;
    SceneObject& object = collider->Object();
    if (object.Layer() != collider->layerName_) {
      collider->layerName_ = object.Layer();
      collider->layerIndex_ = layers.Index(collider->layerName_);
      // Box2D keeps its earlier filter decision for existing contacts; refiltering makes it ask
      // ShouldCollide again with the new layer index.
      for (b2Fixture* fixture : collider->fixtures_) fixture->Refilter();
    }
    Transform& transform = object.GetTransform();
    const unsigned version = transform.Version();
    if (version == collider->syncedVersion_) continue;
    collider->syncedVersion_ = version;
    const Vec3 scale = transform.LossyScale();
    if (scale.x != collider->scale_.x || scale.y != collider->scale_.y) {
      collider->scale_ = {scale.x, scale.y};
      collider->ShapeChanged();
    }
    if (collider->ownBody_) {
      collider->ownBody_->SetTransform(ToB2(transform.Position().XY()), transform.Rotation() * kDegToRad);
    }
  }

  for (Body* body : bodies_) {
    if (!body->simulated_) continue;
    Transform& transform = body->GetTransform();
    const unsigned version = transform.Version();
    if (version != body->syncedVersion_) {
      // Moved by someone other than the physics: a static or kinematic body follows, a
      // dynamic one is teleported and keeps its velocity.
      body->syncedVersion_ = version;
      body->writtenPosition_ = transform.Position().XY();
      body->writtenAngle_ = transform.Rotation() * kDegToRad;
      body->body_->SetTransform(ToB2(body->writtenPosition_), body->writtenAngle_);
      // SetTransform does not wake a body, so a sleeping one would otherwise hang where it was
      // put.
      if (body->type_ == BodyType::Dynamic) body->body_->SetAwake(true);
    }
    if (!stepping) continue;
    if (body->type_ == BodyType::Dynamic) {
      // Applying a force with the wake flag set wakes the body even when the force is zero, so the
      // test lets resting bodies sleep.
      if (body->pendingForce_.x != 0.0f || body->pendingForce_.y != 0.0f) {
        body->body_->ApplyForceToCenter(ToB2(body->pendingForce_), true);
      }
      if (body->pendingTorque_ != 0.0f) body->body_->ApplyTorque(body->pendingTorque_, true);
    }
    // Cleared for every body type, so a force given to a static or kinematic body is dropped
    // instead of acting once it turns dynamic.
    body->pendingForce_ = {};
    body->pendingTorque_ = 0.0f;
  }

  if (!stepping) return;
  for (SpringJoint* spring : springs_) spring->Sync();
}

void WorldState::WriteBackPoses() {
  written_.clear();
  for (Body* body : bodies_) {
    if (!body->simulated_ || body->type_ == BodyType::Static) continue;
    const Vec2 position = FromB2(body->body_->GetPosition());
    const float angle = body->body_->GetAngle();
    // An exact comparison works because these are the very values last exchanged with Box2D.
    // Skipping unmoved bodies also keeps their transform versions from changing.
    if (position == body->writtenPosition_ && angle == body->writtenAngle_) continue;
    Transform& transform = body->GetTransform();
    if (!transform.Parent()) {
      transform.SetLocalPosition({position.x, position.y, transform.LocalPosition().z});
      // Rotation is written only when the angle changed, which spares an untouched one the
      // rounding of a trip through radians.
      if (angle != body->writtenAngle_) transform.SetLocalRotation(angle * kRadToDeg);
    } else {
      transform.SetPosition({position.x, position.y, transform.Position().z});
      if (angle != body->writtenAngle_) transform.SetRotation(angle * kRadToDeg);
    }
    body->writtenPosition_ = position;
    body->writtenAngle_ = angle;
    written_.push_back(body);
  }
  // Versions are taken after every write, so a body whose parent body moved this step is
  // not mistaken for a teleport.
  for (Body* body : written_) body->syncedVersion_ = body->GetTransform().Version();
}

// Orders the two packed keys so that a contact reported as (A, B) and one reported as (B, A) share
// an entry: 7 and 3 give {3, 7}, as do 3 and 7.
WorldState::PairKey WorldState::MakePair(ColliderKey a, ColliderKey b) {
  const std::uint64_t pa = a.Packed();
  const std::uint64_t pb = b.Packed();
  return pa < pb ? PairKey{pa, pb} : PairKey{pb, pa};
}

void WorldState::DeliverEvents() {
  // Handlers may disable colliders, which queues more ends; they are delivered in this
  // same pass, so the loop re-reads the size and copies each event out first.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const ContactEvent event = events_[i];
    const PairKey key = MakePair(event.a, event.b);
    Collider* a = Resolve(event.a);
    Collider* b = Resolve(event.b);
    if (event.begin) {
      // A begin is stale when either side left the world or was rebuilt since the step;
      // its end is queued too and finds no pair, so enter and exit stay matched.
      if (!a || !b || a->incarnation_ != event.incarnationA || b->incarnation_ != event.incarnationB) continue;
      if (!a->InSimulation() || !b->InSimulation()) continue;
      PairState& pair = pairs_[key];
      // Two colliders can touch through several fixtures or shape children at once. Two begins
      // raise the count to 1 and then 2, and only the first sends enter; two ends lower it to 1
      // and then 0, and only the last sends exit.
      if (pair.touching++ > 0) continue;
      pair.trigger = event.trigger;
      Dispatch(event, *a, *b, true, event.trigger);
    } else {
      auto found = pairs_.find(key);
      if (found == pairs_.end()) continue;
      if (--found->second.touching > 0) continue;
      // The exit uses the kind stored at the enter, so a pair that entered as a trigger also
      // leaves as one, whatever the fixtures are now.
      const bool trigger = found->second.trigger;
      pairs_.erase(found);
      if (!a || !b) continue;  // one side was destroyed: nobody left to tell
      Dispatch(event, *a, *b, false, trigger);
    }
  }
  events_.clear();
}

void WorldState::Dispatch(const ContactEvent& event, Collider& a, Collider& b, bool enter, bool trigger) {
  const bool solid = enter && !trigger;
  SceneObject& objectA = a.Object();
  SceneObject& objectB = b.Object();
  // Each side is told about the other. Box2D's normal points from A to B, so negating it for B
  // makes it point from the receiver to the other collider in both cases. Triggers and exits have
  // no contact point: they get the other's centre and a zero normal.
  const Collision forA{&b, &objectB, solid ? event.point : event.centreB, solid ? event.normal : Vec2{}};
  const Collision forB{&a, &objectA, solid ? event.point : event.centreA, solid ? -event.normal : Vec2{}};
  Send(objectA, forA, enter, trigger);
  Send(objectB, forB, enter, trigger);
}

void WorldState::ReleaseScene(const Scene& scene) {
  auto inScene = [&scene](const Component* component) { return &component->Object().GetScene() == &scene; };
  // Iterates over a copy because unregistering reorders and shrinks springs_; the bodies below
  // need the same. The slot table needs no copy, as unregistering a collider only empties its slot
  // in place.
  const std::vector<SpringJoint*> springs = springs_;
  for (SpringJoint* spring : springs) {
    if (inScene(spring)) spring->Release();
  }
  for (const Slot& slot : slots_) {
    if (slot.collider && inScene(slot.collider)) slot.collider->Release();
  }
  const std::vector<Body*> bodies = bodies_;
  for (Body* body : bodies) {
    if (inScene(body)) body->Release();
  }
}

bool WorldState::Empty() const {
  // Freed slots stay in the table, so its size says nothing about whether colliders remain.
  const bool bNoCollider = std::all_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.collider; });
  return bodies_.empty() && springs_.empty() && bNoCollider;
}

// Only drops pointers and destroys no Box2D object. The components are reset before the registries
// are cleared, since the registries are how they are reached.
void WorldState::ForgetAll() {
  for (SpringJoint* spring : springs_) {
    spring->state_ = nullptr;
    spring->body_ = nullptr;
    spring->joint_ = nullptr;
    spring->simulated_ = false;
    spring->registryIndex_ = -1;
  }
  for (Slot& slot : slots_) {
    if (Collider* collider = slot.collider) {
      collider->state_ = nullptr;
      collider->body_ = nullptr;
      collider->ownBody_ = nullptr;
      collider->fixtures_.clear();
      collider->simulated_ = false;
      collider->pendingAttach_ = false;
    }
  }
  for (Body* body : bodies_) {
    body->state_ = nullptr;
    body->body_ = nullptr;
    body->simulated_ = false;
    body->colliders_.clear();
    body->springs_.clear();
    body->registryIndex_ = -1;
  }
  springs_.clear();
  slots_.clear();
  freeSlots_.clear();
  bodies_.clear();
  events_.clear();
  pairs_.clear();
}

// Needed after a change to which layers meet, since existing contacts keep their old decision
// until refiltered.
void WorldState::RefilterAll() {
  for (const Slot& slot : slots_) {
    if (!slot.collider) continue;
    for (b2Fixture* fixture : slot.collider->fixtures_) fixture->Refilter();
  }
}

// --- Box2D callbacks ----------------------------------------------------------------

void WorldState::BeginContact(b2Contact* contact) { Record(contact, true); }

void WorldState::EndContact(b2Contact* contact) { Record(contact, false); }

void WorldState::Record(b2Contact* contact, bool begin) {
  b2Fixture* fixtureA = contact->GetFixtureA();
  b2Fixture* fixtureB = contact->GetFixtureB();
  const Collider* a = ColliderOf(fixtureA);
  const Collider* b = ColliderOf(fixtureB);
  if (!a || !b) return;
  ContactEvent event;
  event.begin = begin;
  event.trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
  event.a = KeyOf(a);
  event.b = KeyOf(b);
  // The key detects a slot that was freed; the incarnation detects a collider that kept its slot
  // but was rebuilt before delivery.
  event.incarnationA = a->incarnation_;
  event.incarnationB = b->incarnation_;
  // Taken now, because by delivery the bodies may have moved or the fixtures may be gone.
  event.centreA = ShapeCentre(fixtureA, contact->GetChildIndexA());
  event.centreB = ShapeCentre(fixtureB, contact->GetChildIndexB());
  if (begin && !event.trigger) {
    const int count = contact->GetManifold()->pointCount;
    if (count > 0) {
      b2WorldManifold manifold;
      contact->GetWorldManifold(&manifold);
      b2Vec2 sum(0.0f, 0.0f);
      for (int i = 0; i < count; ++i) sum += manifold.points[i];
      // The mean of the manifold points: (1, 0) and (3, 0) give (2, 0).
      event.point = FromB2(sum) / static_cast<float>(count);
      event.normal = FromB2(manifold.normal);
    } else {
      event.point = (event.centreA + event.centreB) * 0.5f;
    }
  }
  events_.push_back(event);
}

// Replaces Box2D's default test, so the fixtures' own category and mask bits play no part. Sensors
// pass through here too, so layers that do not meet produce no trigger events either.
bool WorldState::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  const Collider* a = ColliderOf(fixtureA);
  const Collider* b = ColliderOf(fixtureB);
  if (!a || !b) return true;
  return layers.Meet(a->layerIndex_, b->layerIndex_);
}

void WorldState::SayGoodbye(b2Joint* joint) {
  // A joint goes with its body; the spring forgets it and makes a new one when it can.
  if (auto* spring = reinterpret_cast<SpringJoint*>(joint->GetUserData().pointer)) {
    // The comparison keeps a spring that already holds a different joint from losing it.
    if (spring->joint_ == joint) spring->joint_ = nullptr;
  }
}

// Box2D frees the fixture after this call, so its pointer must leave the list before a refilter
// loop walks it again.
void WorldState::SayGoodbye(b2Fixture* fixture) {
  if (Collider* collider = ColliderOf(fixture)) {
    auto& fixtures = collider->fixtures_;
    fixtures.erase(std::remove(fixtures.begin(), fixtures.end(), fixture), fixtures.end());
  }
}

}  // namespace engine::physics::detail
