// Scenes: the object trees the game moves between, and the registry that loads them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/pool.h"
#include "engine/core/scene_object.h"

namespace engine {

/// What the scenes of one engine hand out in turn: object ids and the order components are
/// added in. Kept by its Scenes, so each engine counts from the start.
struct SceneCounters {
  std::uint64_t objects = 0;
  std::uint64_t components = 0;
};

/// One loaded scene: it owns its objects and its object pools.
class Scene {
 public:
  /// An empty scene.
  explicit Scene(std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  /// Unloads: every component gets OnDisable (if enabled) and OnDestroy, then every object
  /// is deleted.
  ~Scene();

  /// The name it was registered and loaded under.
  const std::string& Name() const { return name_; }

  /// Creates an active object at the root (or under parent, keeping local pose zero).
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);

  /// Every object of this scene in creation order. Destroyed ones stay listed, inactive,
  /// until the end of the frame.
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

  /// The scene's object pools (they live and die with the scene).
  Pool& GetPool() { return pool_; }

  // --- Called by the frame loop (Scenes runs the loaded scenes together) ---------
  /// Deletes what was destroyed during the frame (OnDestroy first).
  void CollectDestroyed();
  /// Takes an object (and its subtree) out of this scene into `to`, keeping it alive.
  void MoveObjectTo(SceneObject* object, Scene& to);

 private:
  friend class SceneObject;
  friend class Scenes;
  friend class Pool;
  // The lists the passes walk: components not yet started, then those that override
  // FixedUpdate, Update and LateUpdate. Each is in object order, then in order of adding.
  enum List { kPending, kFixed, kUpdate, kLate, kListCount };
  // Files a component just added under the lists its hooks call for.
  void Enlist(Component& c);
  // Starts the pending components of objects placed before `limit` (those made during
  // the pass wait for the next one).
  void StartPending(std::uint64_t limit);
  // Drops the list entries of components about to be deleted.
  void Unlist();
  // The order the passes keep: objects in scene order, then components in order of adding.
  static bool Before(const Component* a, const Component* b);
  // Whether a pass calls the component: started, enabled, and its object active.
  static bool Runs(const Component& c);
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> lists_[kListCount];
  std::uint64_t nextOrder_ = 0;
  SceneCounters ownCounters_;                // for a scene that no Scenes made
  SceneCounters* counters_ = &ownCounters_;  // its Scenes' otherwise
  Pool pool_;
  bool hasDestroyed_ = false;
  bool unloading_ = false;
};

/// One step of building a scene. A recipe of several steps can be loaded over several
/// frames with honest progress.
using SceneStep = std::function<void(Scene&)>;

/// An asynchronous load in progress.
class SceneLoad {
 public:
  /// Steps done / steps in the recipe, 0..1; 1 once the scene is built.
  float Progress() const;
  /// True once the scene has replaced the active one.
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
  /// An empty active scene and an empty persistent one.
  Scenes();
  /// Unloads every scene.
  ~Scenes();

  /// Registers (or replaces) the recipe of a scene: its build steps in order.
  void Register(std::string name, std::vector<SceneStep> recipe);
  /// Registers a scene built in one step.
  void Register(std::string name, SceneStep build) {
    Register(std::move(name), std::vector<SceneStep>{std::move(build)});
  }
  /// Whether a recipe of that name exists.
  bool IsRegistered(const std::string& name) const;

  /// Replaces the active scene at the end of this frame. False for an unknown name.
  bool Load(const std::string& name);
  /// Builds the scene one recipe step per frame, at the end of each frame from this one on;
  /// it replaces the active scene at the end of the frame in which its last step ran. Null
  /// for an unknown name. The returned load stays readable as long as this registry lives.
  /// A later Load or LoadAsync abandons a load still in progress.
  const SceneLoad* LoadAsync(const std::string& name);

  /// True while a load is requested or in progress (it needs the frames to come).
  bool Busy() const { return async_ != nullptr || !pendingLoad_.empty(); }
  /// The scene being played.
  Scene& Active() { return *active_; }
  /// The scene of the objects that survive loads.
  Scene& Persistent() { return *persistent_; }
  /// Moves an object (with its subtree) to the persistent scene; an object with a parent
  /// is first moved to the root, keeping its world pose.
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
  /// One fixed step over the active and persistent scenes (pending Starts first).
  void FixedUpdate();
  /// Update over the active and persistent scenes (pending Starts first).
  void Update();
  /// LateUpdate over the active and persistent scenes.
  void LateUpdate();
  /// Advances an asynchronous load by one step.
  void StepAsyncLoad();
  /// Deletes destroyed objects, then carries out a requested load. End of the frame.
  void EndFrame();

  /// Called with each scene about to be deleted, before any of its objects is (the engine
  /// passes it on to the subsystems).
  void SetUnloadHandler(std::function<void(Scene&)> handler) { onUnload_ = std::move(handler); }
  /// Called with each loaded scene as it becomes the active one: before the steps of a Load
  /// run, after the last step of a LoadAsync.
  void SetActivateHandler(std::function<void(Scene&)> handler) { onActivate_ = std::move(handler); }
  /// Unloads every scene, the active one first (the engine does this when it shuts down).
  void Shutdown();

 private:
  // A scene that counts with the others of this Scenes.
  std::unique_ptr<Scene> NewScene(std::string name);
  void Unload(std::unique_ptr<Scene> scene);
  void StartPending();
  // Calls one hook of every started, active and enabled component that overrides it.
  void RunPass(Scene::List list, void (Component::*call)());
  void AbandonAsync();

  std::map<std::string, std::vector<SceneStep>> recipes_;
  SceneCounters counters_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingLoad_;
  std::unique_ptr<SceneLoad> async_;
  std::vector<std::unique_ptr<SceneLoad>> abandoned_;  // unloaded at the end of the frame
  std::vector<std::unique_ptr<SceneLoad>> pastLoads_;  // kept so that returned pointers stay valid
  std::function<void(Scene&)> onUnload_;
  std::function<void(Scene&)> onActivate_;
  std::vector<Component*> snapshot_;  // the components a pass visits, taken before it starts
};

}  // namespace engine
