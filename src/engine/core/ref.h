// A weak reference to a component that knows when its object is gone.
#pragma once

#include <cstdint>

namespace engine {

class Component;

/// Names a component: the engine it was made under (Engine::Serial), its slot in that
/// engine's table of components and the slot's generation when it was given. All zero
/// names nothing (a component made while no engine existed has such a handle).
struct ComponentHandle {
  std::uint32_t engine = 0;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

/// The handle of `component`; an empty one for null.
ComponentHandle HandleOf(const Component* component);
/// The component `handle` names while it lives and is not destroyed (removed, or its object
/// destroyed); null otherwise, and once its engine is gone. Never reads through a pointer
/// to a deleted component.
Component* LiveComponent(const ComponentHandle& handle);

/// Weak handle: Get() is null once the component or its object has been destroyed
/// (for example by a scene change), and once its engine is gone. Copyable and cheap to read:
/// a slot and generation compared in its engine's table.
template <class T>
class Ref {
 public:
  /// Refers to nothing.
  Ref() = default;
  /// Refers to `component` (or to nothing for null).
  Ref(T* component) : ptr_(component), handle_(HandleOf(component)) {}  // NOLINT

  /// The component, or null once it (or its object) is destroyed.
  T* Get() const { return ptr_ && LiveComponent(handle_) != nullptr ? ptr_ : nullptr; }
  /// Whether Get() is not null.
  explicit operator bool() const { return Get() != nullptr; }
  /// The component (null once gone: check first).
  T* operator->() const { return Get(); }

 private:
  T* ptr_ = nullptr;
  ComponentHandle handle_;
};

}  // namespace engine
