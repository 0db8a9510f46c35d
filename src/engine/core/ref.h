// A weak reference to a component that knows when its object is gone.
#pragma once

#include <cstdint>

namespace engine {

class Component;

/// Registry of live components by id (kept by the engine); Ref asks it.
bool IsComponentAlive(const Component* component, std::uint64_t id);
std::uint64_t ComponentId(const Component* component);

/// Weak handle: Get() is null once the component or its object has been destroyed
/// (for example by a scene change). Copyable; costs two words.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component) : ptr_(component), id_(component ? ComponentId(component) : 0) {}  // NOLINT

  T* Get() const { return ptr_ && IsComponentAlive(ptr_, id_) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }

 private:
  T* ptr_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace engine
