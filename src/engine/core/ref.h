// A weak reference to a component that knows when its object is gone.
#pragma once

#include <cstdint>

namespace engine {

class Component;

/// Whether `component` still lives as the component that had `id`, and is not destroyed
/// (removed, or its object destroyed). Never reads through a pointer to a deleted one.
bool IsComponentAlive(const Component* component, std::uint64_t id);
/// The id of a live component (0 for one that is not alive); no two components share one.
std::uint64_t ComponentId(const Component* component);

/// Weak handle: Get() is null once the component or its object has been destroyed
/// (for example by a scene change). Copyable; costs two words.
template <class T>
class Ref {
 public:
  /// Refers to nothing.
  Ref() = default;
  /// Refers to `component` (or to nothing for null).
  Ref(T* component) : ptr_(component), id_(component ? ComponentId(component) : 0) {}  // NOLINT

  /// The component, or null once it (or its object) is destroyed.
  T* Get() const { return ptr_ && IsComponentAlive(ptr_, id_) ? ptr_ : nullptr; }
  /// Whether Get() is not null.
  explicit operator bool() const { return Get() != nullptr; }
  /// The component (null once gone: check first).
  T* operator->() const { return Get(); }

 private:
  T* ptr_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace engine
