/*
 * Ties a component to its engine: the constructor registers it in the engine's table, and the
 * resulting handle lets LiveComponent find it later, or read null once it is destroyed. Routines
 * and timed calls are handed to the current engine's schedulers, so an engine must exist when they
 * are started. The destructor withdraws them along with the table slot.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"

namespace engine {

ComponentHandle HandleOf(const Component* component) {
  return component == nullptr ? ComponentHandle{} : component->handle_;
}

Component* LiveComponent(const ComponentHandle& handle) {
  if (handle.engine == 0) return nullptr;
  Engine* engine = Engine::Find(handle.engine);
  if (engine == nullptr) return nullptr;
  // Only a component whose slot still holds it is dereferenced.
  Component* component = engine->components.Find(handle);
  return component != nullptr && !component->IsDestroyed() ? component : nullptr;
}

Component::Component() {
  if (Engine::Exists()) {
    Engine& engine = Engine::Current();
    handle_ = engine.components.Add(*this, engine.Serial());
  }
}

Component::~Component() {
  if (handle_.engine != 0) {
    // Looked up by the serial in the handle, not through Current(), because the engine that holds
    // the slot may be gone or no longer the current one.
    if (Engine* engine = Engine::Find(handle_.engine)) engine->components.Remove(handle_);
  }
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
    // Set before the callback, so that an OnEnable which calls SetEnabled(false) finds it true and
    // gets its OnDisable at once.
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
  // The demangled buffer is allocated with malloc, so it has to be released with std::free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Cut at the last "::" outside template arguments.
  int depth = 0;
  // For "Game::Box<ui::Item>" the first "::" moves start to 6; the second is at depth 1 and is
  // passed over, which leaves "Box<ui::Item>".
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<')
      ++depth;
    else if (c == '>')
      --depth;
    else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':')
      start = i + 2;
  }
  return name.substr(start);
}

}  // namespace engine
