// A component class with one shared instance that is found, never made.
#pragma once

#include "engine/core/ref.h"
#include "engine/engine.h"

/// Base of a component class T whose one instance lives in a scene. Instance() finds it
/// on first use and again after the cached one was destroyed (by a scene change, say);
/// it creates nothing and logs nothing.
///
///   class CGameManager : public CLazySingleton<CGameManager> { ... };
///   CGameManager* rManager = CGameManager::Instance();  // null when none is active
template <class T>
class CLazySingleton : public engine::Component {
 public:
  /// The cached instance, or the first active T of the loaded scenes; null if none.
  static T* Instance() {
    if (T* rCached = _instance.Get()) return rCached;
    _instance = engine::GetScenes().template FindFirstActive<T>();
    return _instance.Get();
  }

 private:
  // A weak reference: it reads null once the object is gone, so a new scene's one is found.
  static inline engine::Ref<T> _instance;
};
