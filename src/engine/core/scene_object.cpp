#include "engine/core/scene_object.h"

#include <utility>

#include "engine/core/scene.h"
#include "engine/engine.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), id(++scene.counters_->objects) {}

SceneObject::~SceneObject() {
  if (Engine::Exists()) {
    Engine& engine = Engine::Current();
    engine.tweens.Cancel(*this);
  }
  // Components go before the transform: their destructors may still read it.
  components_.clear();
}

void SceneObject::SetLayer(std::string layer) {
  layer_ = std::move(layer);
  transform_.Touch();  // the physics world notices a changed layer as it notices a move
}

SceneObject* SceneObject::Parent() const {
  const Transform* parent = transform_.Parent();
  return parent != nullptr ? &parent->Object() : nullptr;
}

void SceneObject::RefreshActive() {
  const SceneObject* parent = Parent();
  const bool active = activeSelf_ && !destroyed_ && (parent == nullptr || parent->activeInHierarchy_);
  // The children follow this object's state alone, so an unchanged one leaves them be.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  for (Transform* child : transform_.Children()) child->Object().RefreshActive();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  PropagateActive(wasActive);
}

void SceneObject::PropagateActive(bool wasActive) {
  // The whole subtree is brought up to date before any OnEnable or OnDisable can look.
  RefreshActive();
  if (ActiveInHierarchy() == wasActive) return;
  SyncActive();
}

void SceneObject::SyncActive() {
  const bool active = ActiveInHierarchy();
  // Index loops throughout: the callbacks may add components and children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!active && c.firstRoutine_ >= 0 && c.routines_ != nullptr) c.routines_->StopAll(c);
    const bool want = active && c.enabled_ && !c.destroyed_;
    if (want && !c.enabledCalled_) {
      c.enabledCalled_ = true;
      c.OnEnable();
    } else if (!want && c.enabledCalled_) {
      c.enabledCalled_ = false;
      c.OnDisable();
    }
  }
  const auto& children = transform_.Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    SceneObject& child = children[i]->Object();
    // A child that is off by itself was inactive before and stays so.
    if (child.activeSelf_) child.SyncActive();
  }
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  scene_->Enlist(c);
  c.awake_ = true;
  c.Awake();
  if (!c.enabledCalled_ && c.enabled_ && !c.destroyed_ && ActiveInHierarchy()) {
    c.enabledCalled_ = true;
    c.OnEnable();
  }
}

void SceneObject::RemoveComponent(Component* component) {
  if (component == nullptr || component->object_ != this || component->destroyed_) return;
  component->destroyed_ = true;
  hasRemovedComponents_ = true;
  scene_->hasDestroyed_ = true;
  component->StopAllRoutines();
  if (Engine::Exists()) Engine::Current().timedCalls.Cancel(*component);
  if (component->enabledCalled_) {
    component->enabledCalled_ = false;
    component->OnDisable();
  }
}

void SceneObject::MarkDestroyed() {
  destroyed_ = true;
  activeInHierarchy_ = false;
  scene_->hasDestroyed_ = true;
  for (Transform* child : transform_.Children()) child->Object().MarkDestroyed();
}

void SceneObject::Destroy() {
  if (destroyed_) return;
  // Already off, it owes no OnDisable; otherwise the whole subtree goes off at once.
  const bool wasActive = ActiveInHierarchy();
  MarkDestroyed();
  if (Engine::Exists()) {
    Engine& engine = Engine::Current();
    engine.tweens.CancelTree(*this);
    engine.timedCalls.CancelTree(*this);
    engine.routines.StopTree(*this);
  }
  if (wasActive) SyncActive();
}

std::string SceneObject::ToString() const { return name_ + " (SceneObject)"; }

}  // namespace engine
