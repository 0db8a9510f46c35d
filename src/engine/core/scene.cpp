#include "engine/core/scene.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"

namespace engine {

namespace {

// Ends the life of one component of an object that goes away: routines, timed calls, then
// OnDisable if it had OnEnable.
void SwitchOff(Component& c) {
  c.StopAllRoutines();
  if (Engine::Exists()) Engine::Current().timedCalls.Cancel(c);
}

}  // namespace

// --- Scene -------------------------------------------------------------------------------

bool Scene::Before(const Component* a, const Component* b) {
  const std::uint64_t oa = a->object_->order_;
  const std::uint64_t ob = b->object_->order_;
  return oa != ob ? oa < ob : a->seq_ < b->seq_;
}

bool Scene::Runs(const Component& c) {
  return c.started_ && c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy_;
}

void Scene::Enlist(Component& c) {
  c.seq_ = ++counters_->components;
  if (c.hooks_ == 0) return;  // nothing to call: never visited
  const std::uint8_t bits[kListCount] = {Component::kAllHooks, Component::kFixedUpdateHook, Component::kUpdateHook,
                                         Component::kLateUpdateHook};
  for (int l = 0; l < kListCount; ++l) {
    if ((c.hooks_ & bits[l]) == 0) continue;
    std::vector<Component*>& list = lists_[l];
    // Usually the newest object's: it goes at the end.
    if (list.empty() || Before(list.back(), &c)) {
      list.push_back(&c);
    } else {
      list.insert(std::upper_bound(list.begin(), list.end(), &c, Before), &c);
    }
  }
}

void Scene::StartPending(std::uint64_t limit) {
  std::vector<Component*>& list = lists_[kPending];
  bool started = false;
  for (std::size_t i = 0; i < list.size();) {
    Component* c = list[i];
    // Objects made (or moved here) since the pass began are at the end and wait.
    if (c->object_->order_ >= limit) break;
    if (c->started_ || !c->IsActiveAndEnabled()) {
      ++i;
      continue;
    }
    c->started_ = true;
    started = true;
    if ((c->hooks_ & Component::kStartHook) == 0) {
      ++i;
      continue;
    }
    c->Start();
    // A Start may add components, here or to later objects, which then start in this
    // pass too; the list may have grown before this one as well.
    i = i < list.size() && list[i] == c
            ? i + 1
            : static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), c, Before) - list.begin());
  }
  if (started) std::erase_if(list, [](const Component* c) { return c->started_; });
}

void Scene::Unlist() {
  for (std::vector<Component*>& list : lists_) {
    std::erase_if(list,
                  [](const Component* c) { return c->object_->destroyed_ || (c->destroyed_ && c->onDestroyCalled_); });
  }
}

Scene::Scene(std::string name) : name_(std::move(name)), pool_(*this) {}

Scene::~Scene() {
  unloading_ = true;
  pool_.Clear();  // nothing will be returned to it any more
  // Everything is marked gone first, so that no OnDisable or OnDestroy finds a neighbour
  // that still looks alive. Index loops: callbacks may even create objects, which go too.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    objects_[i]->destroyed_ = true;
    objects_[i]->activeInHierarchy_ = false;
  }
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& object = *objects_[i];
    object.destroyed_ = true;
    object.activeInHierarchy_ = false;
    for (std::size_t k = 0; k < object.components_.size(); ++k) {
      Component& c = *object.components_[k];
      SwitchOff(c);
      if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
      }
    }
  }
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& object = *objects_[i];
    object.destroyed_ = true;
    object.activeInHierarchy_ = false;
    for (std::size_t k = 0; k < object.components_.size(); ++k) {
      Component& c = *object.components_[k];
      if (c.onDestroyCalled_) continue;
      SwitchOff(c);
      c.onDestroyCalled_ = true;
      c.OnDestroy();
    }
  }
  std::vector<std::unique_ptr<SceneObject>> dying = std::move(objects_);
  objects_.clear();
  dying.clear();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject* object = objects_.back().get();
  object->order_ = nextOrder_++;
  if (unloading_) {
    object->destroyed_ = true;
    object->activeInHierarchy_ = false;
  }
  if (parent != nullptr) object->GetTransform().SetParent(&parent->GetTransform(), false);
  return object;
}

void Scene::CollectDestroyed() {
  // An OnDestroy may destroy more; a few rounds settle any sane chain.
  for (int round = 0; round < 16 && hasDestroyed_; ++round) {
    hasDestroyed_ = false;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      SceneObject& object = *objects_[i];
      if (!object.destroyed_ && !object.hasRemovedComponents_) continue;
      for (std::size_t k = 0; k < object.components_.size(); ++k) {
        Component& c = *object.components_[k];
        if (c.onDestroyCalled_ || !(object.destroyed_ || c.destroyed_)) continue;
        c.onDestroyCalled_ = true;
        c.OnDestroy();
      }
    }
    std::vector<std::unique_ptr<SceneObject>> dying;
    std::vector<std::unique_ptr<Component>> removed;
    for (auto& owned : objects_) {
      SceneObject& object = *owned;
      if (object.destroyed_) {
        pool_.Forget(object);
        dying.push_back(std::move(owned));
        continue;
      }
      if (object.hasRemovedComponents_) {
        object.hasRemovedComponents_ = false;
        auto& components = object.components_;
        for (auto& c : components) {
          if (c->destroyed_ && c->onDestroyCalled_) removed.push_back(std::move(c));
        }
        std::erase(components, nullptr);
      }
    }
    std::erase(objects_, nullptr);
    Unlist();
    // Deleted only now that the lists are whole again: destructors may look around.
    removed.clear();
    dying.clear();
  }
}

void Scene::MoveObjectTo(SceneObject* object, Scene& to) {
  if (object == nullptr || &object->GetScene() != this || &to == this) return;
  std::vector<SceneObject*> moving;
  // The object and every descendant that lives in this scene.
  std::vector<SceneObject*> stack{object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (&o->GetScene() != this) continue;
    moving.push_back(o);
    for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->Object());
  }
  for (SceneObject* o : moving) {
    // A pool only hands out objects of its own scene.
    pool_.Forget(*o);
    o->poolIndex = -1;
    o->templateOf_ = -1;
    o->poolMain_ = nullptr;
    o->pooledFree_ = false;
    o->scene_ = &to;
    if (o->destroyed_) to.hasDestroyed_ = true;
  }
  // Keep creation order on both sides; the newcomers follow the objects already there.
  for (auto& owned : objects_) {
    if (&owned->GetScene() != &to) continue;
    owned->order_ = to.nextOrder_++;
    to.objects_.push_back(std::move(owned));
  }
  std::erase(objects_, nullptr);
  // Their list entries keep their relative order and, with the new places, sort last.
  for (int l = 0; l < kListCount; ++l) {
    std::vector<Component*>& from = lists_[l];
    const auto moved = std::stable_partition(from.begin(), from.end(),
                                             [this](const Component* c) { return &c->Object().GetScene() == this; });
    to.lists_[l].insert(to.lists_[l].end(), moved, from.end());
    from.erase(moved, from.end());
  }
}

// --- SceneLoad ---------------------------------------------------------------------------

float SceneLoad::Progress() const {
  if (done_) return 1.0f;
  if (totalSteps_ == 0) return 0.0f;
  return static_cast<float>(nextStep_) / static_cast<float>(totalSteps_);
}

// --- Scenes ------------------------------------------------------------------------------

Scenes::Scenes() : active_(NewScene("")), persistent_(NewScene("Persistent")) {}

std::unique_ptr<Scene> Scenes::NewScene(std::string name) {
  auto scene = std::make_unique<Scene>(std::move(name));
  scene->counters_ = &counters_;
  return scene;
}

Scenes::~Scenes() { Shutdown(); }

void Scenes::Register(std::string name, std::vector<SceneStep> recipe) {
  recipes_[std::move(name)] = std::move(recipe);
}

bool Scenes::IsRegistered(const std::string& name) const { return recipes_.count(name) != 0; }

void Scenes::AbandonAsync() {
  if (async_) abandoned_.push_back(std::move(async_));
}

bool Scenes::Load(const std::string& name) {
  if (!IsRegistered(name)) return false;
  AbandonAsync();
  pendingLoad_ = name;
  return true;
}

const SceneLoad* Scenes::LoadAsync(const std::string& name) {
  const auto it = recipes_.find(name);
  if (it == recipes_.end()) return nullptr;
  AbandonAsync();
  pendingLoad_.clear();
  async_ = std::make_unique<SceneLoad>();
  async_->name_ = name;
  async_->scene_ = NewScene(name);
  async_->totalSteps_ = it->second.size();
  return async_.get();
}

void Scenes::MarkPersistent(SceneObject* object) {
  if (object == nullptr || &object->GetScene() == persistent_.get()) return;
  if (object->Parent() != nullptr) object->GetTransform().SetParent(nullptr, true);
  object->GetScene().MoveObjectTo(object, *persistent_);
}

SceneObject* Scenes::FindActiveByName(const std::string& name) const {
  for (const Scene* scene : {active_.get(), persistent_.get()}) {
    for (const auto& object : scene->Objects()) {
      if (object->Name() == name && object->ActiveInHierarchy()) return object.get();
    }
  }
  return nullptr;
}

void Scenes::StartPending() {
  // Objects made during the pass wait for the next one: the limits are taken first.
  const std::uint64_t activeLimit = active_->nextOrder_;
  const std::uint64_t persistentLimit = persistent_->nextOrder_;
  active_->StartPending(activeLimit);
  persistent_->StartPending(persistentLimit);
}

void Scenes::RunPass(Scene::List list, void (Component::*call)()) {
  // A copy, so that the pass may add components and move objects between the scenes;
  // nothing is deleted before the frame ends.
  snapshot_.clear();
  const std::vector<Component*>& first = active_->lists_[list];
  const std::vector<Component*>& second = persistent_->lists_[list];
  snapshot_.insert(snapshot_.end(), first.begin(), first.end());
  snapshot_.insert(snapshot_.end(), second.begin(), second.end());
  for (Component* c : snapshot_) {
    if (Scene::Runs(*c)) (c->*call)();
  }
}

void Scenes::FixedUpdate() {
  StartPending();
  RunPass(Scene::kFixed, &Component::FixedUpdate);
}

void Scenes::Update() {
  StartPending();
  RunPass(Scene::kUpdate, &Component::Update);
}

void Scenes::LateUpdate() { RunPass(Scene::kLate, &Component::LateUpdate); }

void Scenes::StepAsyncLoad() {
  SceneLoad* load = async_.get();
  if (load == nullptr || load->nextStep_ >= load->totalSteps_) return;
  const auto it = recipes_.find(load->name_);
  if (it == recipes_.end() || load->nextStep_ >= it->second.size()) {
    load->nextStep_ = load->totalSteps_;  // the recipe shrank under it: what is built is the scene
    return;
  }
  // A copy: the step may register recipes. The load may be abandoned by its own step; it
  // stays alive in abandoned_ until the end of the frame.
  const SceneStep step = it->second[load->nextStep_];
  Scene& scene = *load->scene_;
  step(scene);
  ++load->nextStep_;
}

void Scenes::Unload(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (onUnload_) onUnload_(*scene);
  scene.reset();
}

void Scenes::EndFrame() {
  active_->CollectDestroyed();
  persistent_->CollectDestroyed();
  if (async_ && async_->scene_) async_->scene_->CollectDestroyed();

  while (!abandoned_.empty()) {
    std::unique_ptr<SceneLoad> load = std::move(abandoned_.back());
    abandoned_.pop_back();
    Unload(std::move(load->scene_));
    pastLoads_.push_back(std::move(load));
  }

  if (async_ && async_->nextStep_ >= async_->totalSteps_) {
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(async_->scene_);
    async_->done_ = true;
    pastLoads_.push_back(std::move(async_));
    Unload(std::move(old));
    if (onActivate_) onActivate_(*active_);
    return;
  }
  if (pendingLoad_.empty()) return;

  const std::string name = std::move(pendingLoad_);
  pendingLoad_.clear();
  const auto it = recipes_.find(name);
  if (it == recipes_.end()) return;
  const std::vector<SceneStep> recipe = it->second;  // a step may register recipes
  std::unique_ptr<Scene> old = std::move(active_);
  // The new scene is active before it is built, so its steps see it as the active one.
  active_ = NewScene(name);
  Unload(std::move(old));
  Scene& scene = *active_;
  if (onActivate_) onActivate_(scene);
  for (const SceneStep& step : recipe) step(scene);
}

void Scenes::Shutdown() {
  pendingLoad_.clear();
  AbandonAsync();
  while (!abandoned_.empty()) {
    std::unique_ptr<SceneLoad> load = std::move(abandoned_.back());
    abandoned_.pop_back();
    Unload(std::move(load->scene_));
    pastLoads_.push_back(std::move(load));
  }
  // Empty stand-ins stay in place, so that callbacks run during the unload find scenes.
  Unload(std::exchange(active_, NewScene("")));
  Unload(std::exchange(persistent_, NewScene("Persistent")));
}

}  // namespace engine
