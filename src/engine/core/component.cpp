#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"

namespace engine {

namespace {
// Live components and their ids. The id tells a component from a later one that happens
// to get the same address, so a Ref never mistakes the newcomer for its target.
struct Registry {
  std::unordered_map<const Component*, std::uint64_t> ids;
  std::uint64_t next = 0;
};

Registry& TheRegistry() {
  // Never destroyed: weak references in static storage may ask it at exit.
  static Registry* registry = new Registry();
  return *registry;
}
}  // namespace

std::uint64_t ComponentId(const Component* component) {
  const Registry& registry = TheRegistry();
  const auto it = registry.ids.find(component);
  return it == registry.ids.end() ? 0 : it->second;
}

bool IsComponentAlive(const Component* component, std::uint64_t id) {
  if (component == nullptr || id == 0) return false;
  const Registry& registry = TheRegistry();
  const auto it = registry.ids.find(component);
  // Only a registered address is dereferenced.
  return it != registry.ids.end() && it->second == id && !component->IsDestroyed();
}

Component::Component() {
  Registry& registry = TheRegistry();
  registry.ids[this] = ++registry.next;
}

Component::~Component() {
  TheRegistry().ids.erase(this);
  if (routines_ != nullptr) routines_->StopAll(*this);
  if (Engine::Exists()) Engine::Current().timedCalls.Cancel(*this);
}

Transform& Component::GetTransform() const { return object_->GetTransform(); }

bool Component::IsDestroyed() const { return destroyed_ || (object_ != nullptr && object_->IsDestroyed()); }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ != nullptr && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_ == nullptr || destroyed_) return;
  const bool want = enabled && object_->ActiveInHierarchy();
  if (want && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!want && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Current().routines.Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  if (routines_ != nullptr) routines_->StopAll(*this);
}

void Component::Invoke(std::function<void()> fn, float seconds) {
  Engine::Current().timedCalls.Add(*this, std::move(fn), seconds);
}

void Component::CancelInvokes() { Engine::Current().timedCalls.Cancel(*this); }

std::string Component::TypeName() const { return ShortTypeName(typeid(*this)); }

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Cut at the last "::" outside template arguments.
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}

}  // namespace engine
