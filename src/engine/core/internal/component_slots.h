// The engine's table of live components, which weak references name by slot and generation.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;

/// A slot per live component. Freeing a slot bumps its generation, so a handle to a
/// destroyed component never reaches the slot's next tenant; a lookup is an index and a
/// compare, with no hashing.
class ComponentSlots {
 public:
  /// Gives `component` a slot; the handle names it under the engine `engine`.
  ComponentHandle Add(Component& component, std::uint32_t engine);
  /// Frees the slot of a handle from Add (nothing for one already freed).
  void Remove(const ComponentHandle& handle);
  /// The component the handle names, or null once its slot was freed.
  Component* Find(const ComponentHandle& handle) const {
    if (handle.slot >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.slot];
    return slot.generation == handle.generation ? slot.component : nullptr;
  }
  /// Components holding a slot.
  std::size_t Count() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Component* component = nullptr;
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace engine
