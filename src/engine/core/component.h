// The base of every behaviour attached to a scene object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Routines;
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
/// active in the hierarchy; Start once, before its first FixedUpdate or Update; then
/// FixedUpdate (each fixed step), Update and LateUpdate (each frame) while enabled and active;
/// OnDisable when either goes off; OnDestroy when it or its object is destroyed.
/// A component may destroy itself or its object from any of its own calls: the
/// destruction takes effect at the end of the frame, the disabling at once.
class Component {
 public:
  /// Takes a slot in the current engine's table of components, which weak references read.
  Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  /// Ends its routines and timed calls; weak references to it read null from here on.
  virtual ~Component();

  /// The object this component is attached to.
  SceneObject& Object() const { return *object_; }
  /// The transform of its object.
  Transform& GetTransform() const;

  /// Whether the component itself is switched on (regardless of its object).
  bool Enabled() const { return enabled_; }
  /// Switches the component on or off; OnEnable/OnDisable follow at once.
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  /// Removed, or its object destroyed (it is deleted at the end of the frame).
  bool IsDestroyed() const;

  /// Starts a routine on this component; its first step runs before this returns.
  /// The routine ends with its last step, with StopAllRoutines, or when the object (or
  /// an ancestor) is deactivated, recycled or destroyed. On an inactive object it does
  /// not run at all (the handle is done).
  RoutineHandle StartRoutine(Routine routine);
  /// Ends every routine of this component; one that is running right now ends at its next wait.
  void StopAllRoutines();

  /// Calls fn once after `seconds` of scaled time. Cancelled when the object is
  /// recycled or destroyed, or by CancelInvokes.
  void Invoke(std::function<void()> fn, float seconds);
  /// Cancels every pending timed call of this component.
  void CancelInvokes();

  // --- Life-cycle calls -------------------------------------------------------
  /// Right when the component is added.
  virtual void Awake() {}
  /// When it becomes enabled with its object active in the hierarchy.
  virtual void OnEnable() {}
  /// When it or its object goes off, and before it is destroyed.
  virtual void OnDisable() {}
  /// Once, before its first FixedUpdate or Update.
  virtual void Start() {}
  /// Each fixed step, before the physics step.
  virtual void FixedUpdate() {}
  /// Each frame.
  virtual void Update() {}
  /// Each frame, after the routines, timed calls and tweens.
  virtual void LateUpdate() {}
  /// At the end of the frame in which it or its object was destroyed, or at scene unload.
  virtual void OnDestroy() {}

  // --- Physics callbacks, delivered right after the fixed step that saw them ---
  /// A contact with another collider began.
  virtual void OnCollisionEnter(const Collision&) {}
  /// A contact with another collider ended.
  virtual void OnCollisionExit(const Collision&) {}
  /// Another collider entered one of this object's sensors (or this sensor).
  virtual void OnTriggerEnter(const Collision&) {}
  /// Another collider left a sensor.
  virtual void OnTriggerExit(const Collision&) {}

  // --- Pointer callbacks: press on this object's collider or UI rectangle, a drag each
  // frame while held, the release wherever the pointer then is.
  /// The pointer was pressed on this object.
  virtual void OnPointerDown(const PointerEvent&) {}
  /// The pointer that pressed this object moved (each frame while held).
  virtual void OnPointerDrag(const PointerEvent&) {}
  /// The pointer that pressed this object was released, wherever it is now.
  virtual void OnPointerUp(const PointerEvent&) {}

  /// The type name used in log lines and reports (the class name, without namespace).
  virtual std::string TypeName() const;

  /// The per-frame calls a component may have. The passes call a component only for the
  /// ones its type overrides (SceneObject::AddComponent finds them out).
  enum Hook : std::uint8_t {
    kStartHook = 1,
    kFixedUpdateHook = 2,
    kUpdateHook = 4,
    kLateUpdateHook = 8,
    kAllHooks = 15,
  };
  /// The hooks type T overrides. One the compiler cannot see from here (a private
  /// override) counts as overridden, so it is never skipped by mistake.
  template <class T>
  static constexpr std::uint8_t HooksOf();

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Scenes;
  friend class Routines;
  friend ComponentHandle HandleOf(const Component* component);
  SceneObject* object_ = nullptr;
  ComponentHandle handle_;          // its slot in its engine's table of components
  Routines* routines_ = nullptr;    // the scheduler its routines run on, once it has any
  std::int32_t firstRoutine_ = -1;  // head of its list of routine slots
  std::uint64_t seq_ = 0;           // order of adding, which the passes keep within an object
  std::uint8_t hooks_ = kAllHooks;
  bool enabled_ = true;
  bool started_ = false;
  bool awake_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyed_ = false;
  bool onDestroyCalled_ = false;
};

namespace component_detail {
// Whether a class between T and Component declares the hook: only then does naming it
// through T give a member of another class than Component.
template <class Pointer>
constexpr bool DeclaredBelowComponent() {
  return !std::is_same_v<Pointer, void (Component::*)()>;
}
}  // namespace component_detail

template <class T>
constexpr std::uint8_t Component::HooksOf() {
  std::uint8_t hooks = 0;
  if constexpr (!requires { &T::Start; })
    hooks |= kStartHook;
  else if constexpr (component_detail::DeclaredBelowComponent<decltype(&T::Start)>())
    hooks |= kStartHook;
  if constexpr (!requires { &T::FixedUpdate; })
    hooks |= kFixedUpdateHook;
  else if constexpr (component_detail::DeclaredBelowComponent<decltype(&T::FixedUpdate)>())
    hooks |= kFixedUpdateHook;
  if constexpr (!requires { &T::Update; })
    hooks |= kUpdateHook;
  else if constexpr (component_detail::DeclaredBelowComponent<decltype(&T::Update)>())
    hooks |= kUpdateHook;
  if constexpr (!requires { &T::LateUpdate; })
    hooks |= kLateUpdateHook;
  else if constexpr (component_detail::DeclaredBelowComponent<decltype(&T::LateUpdate)>())
    hooks |= kLateUpdateHook;
  return hooks;
}

/// The class name of a type as written, without its namespace ("Game::CGrid" gives "CGrid").
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
