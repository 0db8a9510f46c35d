/*
 * Builds object trees from registered recipes and hands them out again after use. Each instance
 * stores the index of its template's entry, so spawning and returning reach the same free list.
 * SpawnImpl takes the most recently returned instance or has Build run the recipe; Recycle cancels
 * the tree's pending work, deactivates it and lists it again. Forget must run before an object is
 * deleted, or entries_ would keep a dangling pointer to match or hand out.
 */
#include "engine/core/pool.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/engine.h"

namespace engine {

Component* Pool::MakeTemplateImpl(Recipe recipe) {
  if (!recipe) return nullptr;
  Component* templ = recipe(scene_);
  if (templ == nullptr) return nullptr;
  SceneObject& object = templ->Object();
  object.SetActive(false);
  entries_.push_back(Entry{std::move(recipe), templ, {}});
  // Entries are appended and not erased singly, so this index names the same entry until Clear.
  object.templateOf_ = static_cast<int>(entries_.size() - 1);
  return templ;
}

Pool::Entry* Pool::Find(const Component* templ) {
  if (templ == nullptr) return nullptr;
  // Pointers are only compared: the template may be long gone.
  for (Entry& entry : entries_) {
    if (entry.templ == templ) return &entry;
  }
  return nullptr;
}

const Pool::Entry* Pool::Find(const Component* templ) const { return const_cast<Pool*>(this)->Find(templ); }

Component* Pool::Build(std::size_t entry) {
  // The recipe may itself make templates and so move entries_: copy it first.
  const Recipe recipe = entries_[entry].recipe;
  Component* main = recipe(scene_);
  if (main == nullptr) return nullptr;
  SceneObject& object = main->Object();
  object.poolIndex = static_cast<int>(entry);
  object.poolMain_ = main;
  object.pooledFree_ = false;
  return main;
}

Component* Pool::SpawnImpl(const Component* templ, SceneObject* parent, Vec3 localPosition) {
  Entry* entry = Find(templ);
  if (entry == nullptr) return nullptr;
  // An index outlasts Build, whose recipe may append to entries_ and leave `entry` dangling.
  const auto index = static_cast<std::size_t>(entry - entries_.data());
  Component* main = nullptr;
  if (!entry->free.empty()) {
    main = entry->free.back();
    entry->free.pop_back();
    main->Object().pooledFree_ = false;
  } else {
    main = Build(index);
    if (main == nullptr) return nullptr;
  }
  SceneObject& object = main->Object();
  // A reused instance is still inactive here, so code run on its activation sees the new parent
  // and position.
  object.GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, false);
  object.GetTransform().SetLocalPosition(localPosition);
  object.SetActive(true);
  return main;
}

void Pool::Recycle(SceneObject& instance) {
  if (instance.poolIndex < 0 || static_cast<std::size_t>(instance.poolIndex) >= entries_.size()) return;
  // pooledFree_ stops a second return from listing the instance twice, which would let two spawns
  // share it.
  if (instance.pooledFree_ || instance.IsDestroyed() || &instance.GetScene() != &scene_) return;
  if (Engine::Exists()) {
    Engine& engine = Engine::Current();
    engine.tweens.CancelTree(instance);
    engine.timedCalls.CancelTree(instance);
    engine.routines.StopTree(instance);
  }
  instance.SetActive(false);
  // OnDisable may have recycled it already.
  if (instance.pooledFree_) return;
  instance.pooledFree_ = true;
  entries_[static_cast<std::size_t>(instance.poolIndex)].free.push_back(instance.poolMain_);
}

std::size_t Pool::FreeCount(const Component* templ) const {
  const Entry* entry = Find(templ);
  return entry != nullptr ? entry->free.size() : 0;
}

void Pool::Warm(const Component* templ, std::size_t count) {
  Entry* entry = Find(templ);
  if (entry == nullptr) return;
  const auto index = static_cast<std::size_t>(entry - entries_.data());
  entries_[index].free.reserve(count);
  // With 2 waiting and a count of 5 this builds 3; with 5 or more waiting it builds none.
  while (entries_[index].free.size() < count) {
    Component* main = Build(index);
    if (main == nullptr) return;
    main->Object().SetActive(false);
    main->Object().pooledFree_ = true;
    entries_[index].free.push_back(main);
  }
}

void Pool::Forget(SceneObject& object) {
  if (object.templateOf_ >= 0 && static_cast<std::size_t>(object.templateOf_) < entries_.size()) {
    // The entry itself stays, so indexes held by instances remain right; the null keeps a later
    // component at the same address from matching.
    entries_[static_cast<std::size_t>(object.templateOf_)].templ = nullptr;
  }
  if (object.poolIndex >= 0 && static_cast<std::size_t>(object.poolIndex) < entries_.size() && object.pooledFree_) {
    std::erase(entries_[static_cast<std::size_t>(object.poolIndex)].free, object.poolMain_);
  }
}

}  // namespace engine
