// Object pools: templates as recipes, spawn and recycle.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Component;
class Scene;
class SceneObject;

/// The pools of one scene. A template is a recipe: a function that builds an object tree
/// in the scene, wires the references inside it and returns its main component. The
/// first build is the template itself, kept inactive; spawning reuses an inactive instance
/// or runs the recipe again. A returned instance keeps every state but its activity.
class Pool {
 public:
  using Recipe = std::function<Component*(Scene&)>;

  /// The pools of `scene`: recipes build into it.
  explicit Pool(Scene& scene) : scene_(scene) {}

  /// Builds the template (inactive) and registers its recipe. Returns the template's
  /// main component, which stands for the template in Spawn.
  template <class T>
  T* MakeTemplate(std::function<T*(Scene&)> recipe) {
    return static_cast<T*>(MakeTemplateImpl([recipe](Scene& s) -> Component* { return recipe(s); }));
  }

  /// Takes an instance of the template's pool: sets its parent (null = scene root), then
  /// its position relative to that parent, then activates it.
  template <class T>
  T* Spawn(T* templ, SceneObject* parent, Vec3 localPosition) {
    return static_cast<T*>(SpawnImpl(templ, parent, localPosition));
  }

  /// Returns an instance: cancels the tweens and timed calls of its object tree, ends its
  /// routines and deactivates it. Ignores objects that do not belong to a pool, templates
  /// and instances already returned.
  void Recycle(SceneObject& instance);

  /// Instances of a template now waiting in its pool (for tests and warm-up).
  std::size_t FreeCount(const Component* templ) const;
  /// Builds instances in advance (inactive, waiting in the pool) until `count` wait, so
  /// that later spawns allocate nothing.
  void Warm(const Component* templ, std::size_t count);

 private:
  friend class Scene;
  struct Entry {
    Recipe recipe;
    Component* templ = nullptr;    // null once the template object is deleted
    std::vector<Component*> free;  // main components of inactive instances
  };
  Component* MakeTemplateImpl(Recipe recipe);
  Component* SpawnImpl(const Component* templ, SceneObject* parent, Vec3 localPosition);
  Component* Build(std::size_t entry);
  Entry* Find(const Component* templ);
  const Entry* Find(const Component* templ) const;
  // The object is about to be deleted or to leave the scene: forget it.
  void Forget(SceneObject& object);
  void Clear() { entries_.clear(); }

  Scene& scene_;
  std::vector<Entry> entries_;
};

}  // namespace engine
