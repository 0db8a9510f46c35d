// Scenes: the object trees the game moves between, and the registry that loads them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/pool.h"
#include "engine/core/scene_object.h"

namespace engine {

/// One loaded scene: it owns its objects and its object pools.
class Scene {
 public:
  explicit Scene(std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& Name() const { return name_; }

  /// Creates an active object at the root (or under parent, keeping local pose zero).
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);

  /// Every object of this scene in creation order (destroyed ones excluded).
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

  /// The scene's object pools (they live and die with the scene).
  Pool& GetPool() { return pool_; }

  // --- Called by the frame loop ------------------------------------------------
  void FixedUpdate();
  void Update();  ///< Start first for components not yet started
  void LateUpdate();
  /// Deletes what was destroyed during the frame.
  void CollectDestroyed();
  /// Takes an object (and its subtree) out of this scene into `to`, keeping it alive.
  void MoveObjectTo(SceneObject* object, Scene& to);

 private:
  friend class SceneObject;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  Pool pool_;
  bool hasDestroyed_ = false;
};

/// One step of building a scene. A recipe of several steps can be loaded over several
/// frames with honest progress.
using SceneStep = std::function<void(Scene&)>;

/// An asynchronous load in progress.
class SceneLoad {
 public:
  /// Steps done / steps in the recipe, 0..1; 1 once the scene is built.
  float Progress() const;
  bool IsDone() const { return done_; }

 private:
  friend class Scenes;
  std::string name_;
  std::unique_ptr<Scene> scene_;
  std::size_t nextStep_ = 0;
  std::size_t totalSteps_ = 0;
  bool done_ = false;
};

/// The scene registry and the loaded scenes: the active one and the persistent one that
/// holds objects marked to survive loads.
class Scenes {
 public:
  Scenes();
  ~Scenes();

  void Register(std::string name, std::vector<SceneStep> recipe);
  void Register(std::string name, SceneStep build) { Register(std::move(name), std::vector<SceneStep>{std::move(build)}); }
  bool IsRegistered(const std::string& name) const;

  /// Replaces the active scene at the end of this frame. False for an unknown name.
  bool Load(const std::string& name);
  /// Builds the scene one recipe step per frame; it replaces the active scene at the end
  /// of the frame in which its last step ran. Null for an unknown name.
  const SceneLoad* LoadAsync(const std::string& name);

  Scene& Active() { return *active_; }
  Scene& Persistent() { return *persistent_; }
  /// Moves an object of the active scene to the persistent scene.
  void MarkPersistent(SceneObject* object);

  /// The first component of type T whose object is active in the hierarchy, searching the
  /// active scene then the persistent one in creation order; null if none.
  template <class T>
  T* FindFirstActive() const {
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
      for (const auto& object : scene->Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        if (T* t = object->template GetComponent<T>()) return t;
      }
    }
    return nullptr;
  }
  /// Every component of type T on active objects, in the same order.
  template <class T>
  std::vector<T*> FindAllActive() const {
    std::vector<T*> found;
    for (const Scene* scene : {active_.get(), persistent_.get()}) {
      for (const auto& object : scene->Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        if (T* t = object->template GetComponent<T>()) found.push_back(t);
      }
    }
    return found;
  }
  /// The first active object with this name, or null.
  SceneObject* FindActiveByName(const std::string& name) const;

  // --- Called by the frame loop ------------------------------------------------
  void FixedUpdate();
  void Update();
  void LateUpdate();
  /// Advances an asynchronous load by one step.
  void StepAsyncLoad();
  /// Carries out a requested load; deletes destroyed objects. End of the frame.
  void EndFrame();

 private:
  std::map<std::string, std::vector<SceneStep>> recipes_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingLoad_;
  std::unique_ptr<SceneLoad> async_;
};

}  // namespace engine
