// The base of every behaviour attached to a scene object.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
namespace physics {
class Collider;
}

/// What a contact or trigger callback is told about the other party.
struct Collision {
  physics::Collider* otherCollider = nullptr;  ///< the other object's collider
  SceneObject* other = nullptr;                ///< the other object
  Vec2 point{};                                ///< a world point of the contact (trigger: the other's centre)
  Vec2 normal{};                               ///< from this object towards the other (zero for triggers)
};

/// What a pointer callback is told: where the pointer is, in world units of the camera
/// that routed it (UI elements get canvas units).
struct PointerEvent {
  Vec2 world{};
  Vec2 screen{};  ///< pixels, origin top-left
};

/// A behaviour of a scene object.
///
/// Life: Awake right when it is added; OnEnable when it becomes enabled and its object
/// active in the hierarchy; Start once, just before its first Update; then FixedUpdate
/// (each fixed step), Update and LateUpdate (each frame) while enabled and active;
/// OnDisable when either goes off; OnDestroy when it or its object is destroyed.
/// A component may destroy itself or its object from any of its own calls: the
/// destruction takes effect at the end of the frame, the disabling at once.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// Starts a routine on this component; its first step runs before this returns.
  /// The routine ends with its last step, with StopAllRoutines, or when the object (or
  /// an ancestor) is deactivated, recycled or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  /// Ends every routine of this component; one that is running right now ends at its next wait.
  void StopAllRoutines();

  /// Calls fn once after `seconds` of scaled time. Cancelled when the object is
  /// recycled or destroyed, or by CancelInvokes.
  void Invoke(std::function<void()> fn, float seconds);
  void CancelInvokes();

  // --- Life-cycle calls -------------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

  // --- Physics callbacks, delivered right after the fixed step that saw them ---
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(const Collision&) {}
  virtual void OnTriggerExit(const Collision&) {}

  // --- Pointer callbacks: press on this object's collider or UI rectangle, a drag each
  // frame while held, the release wherever the pointer then is.
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}

  /// The type name used in log lines and reports (the class name, without namespace).
  virtual std::string TypeName() const;

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool awake_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyed_ = false;
};

}  // namespace engine
