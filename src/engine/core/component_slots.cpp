/*
 * Gives each component a slot, reusing the most recently freed one first, and makes old handles
 * stale by raising the slot's generation on removal.
 */
#include "engine/core/internal/component_slots.h"

namespace engine {

ComponentHandle ComponentSlots::Add(Component& component, std::uint32_t engine) {
  std::uint32_t index = 0;
  if (free_.empty()) {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  slots_[index].component = &component;
  return ComponentHandle{engine, index, slots_[index].generation};
}

void ComponentSlots::Remove(const ComponentHandle& handle) {
  // A second Remove with the same handle stops here, so a slot cannot enter free_ twice.
  if (Find(handle) == nullptr) return;
  Slot& slot = slots_[handle.slot];
  slot.component = nullptr;
  ++slot.generation;
  free_.push_back(handle.slot);
}

}  // namespace engine
