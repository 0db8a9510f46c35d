// A node of the scene: name, tag, layer, active flag, transform and components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

/// One object of a scene. The scene owns it; it owns its components.
///
/// An object is active in the hierarchy when it and every ancestor are active.
/// Deactivating ends the routines of every component below it and calls OnDisable.
class SceneObject {
 public:
  /// An active object of `scene` at the root (Scene::CreateObject makes and keeps them).
  SceneObject(Scene& scene, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  /// Deletes its components; cancels the tweens and timed calls still aimed at it.
  ~SceneObject();

  /// The object's name.
  const std::string& Name() const { return name_; }
  /// Renames the object.
  void SetName(std::string name) { name_ = std::move(name); }
  /// The tag that contact handlers test ("Shooter", "Gem").
  const std::string& Tag() const { return tag_; }
  /// Sets the tag.
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  /// The named physics layer its colliders are on ("Default" unless set).
  const std::string& Layer() const { return layer_; }
  /// Puts the object's colliders on a named layer.
  void SetLayer(std::string layer);

  /// The object's own active flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Active, with every ancestor active, and not destroyed (kept up to date as flags and
  /// parents change, so asking is cheap).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Sets the own active flag. Deactivating ends the routines below it and calls OnDisable;
  /// activating calls OnEnable.
  void SetActive(bool active);

  /// The object's pose.
  Transform& GetTransform() { return transform_; }
  /// The object's pose.
  const Transform& GetTransform() const { return transform_; }
  /// The scene that owns the object.
  Scene& GetScene() const { return *scene_; }
  /// Parent object, or null at the scene root.
  SceneObject* Parent() const;

  /// Adds a component; its Awake runs before this returns.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    static_cast<Component*>(raw)->hooks_ = Component::HooksOf<T>();
    Attach(std::move(owned));
    return raw;
  }
  /// The first live component of type T (or derived from it), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    }
    return nullptr;
  }
  /// The first live component of type T on this object or a descendant, depth first.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      if (T* t = child->Object().template GetComponentInChildren<T>()) return t;
    }
    return nullptr;
  }
  /// Destroys one component (at the end of the frame; disabled at once).
  void RemoveComponent(Component* component);
  /// Every component in the order added (removed ones stay listed until the frame ends).
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Destroys this object and its descendants at the end of the frame; they are
  /// deactivated at once.
  void Destroy();
  /// Destroyed (itself or with an ancestor); it is deleted at the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

  /// The object's text form for log lines: its name and kind.
  std::string ToString() const;

 private:
  friend class Scene;
  friend class Scenes;
  friend class Transform;
  friend class Pool;
  void Attach(std::unique_ptr<Component> component);
  void PropagateActive(bool wasActive);
  // Recomputes the kept hierarchy state of this subtree from the flags and the parent's.
  void RefreshActive();
  // Brings the OnEnable/OnDisable state of this subtree in line with its activity.
  void SyncActive();
  void MarkDestroyed();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string layer_ = "Default";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  std::uint64_t order_ = 0;  // place in its scene's object order, which the passes follow
  bool hasRemovedComponents_ = false;
  // Pool book-keeping: the instance's main component, whether it waits in its pool, and
  // the entry of the template it is (or -1).
  bool pooledFree_ = false;
  int templateOf_ = -1;
  Component* poolMain_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;

 public:
  /// Book-keeping of the object pool: which pool this instance belongs to (-1 none).
  int poolIndex = -1;
  /// Stable id, unique among the objects of its engine and counted from 1 in each (particles
  /// seed their randomness with it, so a run repeats in the next engine).
  std::uint64_t id = 0;
};

}  // namespace engine
