// A component class with one shared instance that is found or made, and never remade.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/type_name.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/engine.h"

/// Base of a component class T with one shared instance. Instance() finds the active T of
/// the loaded scenes, or makes one on a new object that survives scene loads, and logs
/// what it did. Once an instance of T has been destroyed (normally when the application
/// quits) Instance() returns null for good, so that nothing is remade during shutdown.
///
/// A class that overrides OnDestroy calls CSingleton<T>::OnDestroy from it.
template <class T>
class CSingleton : public engine::Component {
 public:
  /// The one instance, found or made; null once an instance was destroyed.
  static T* Instance() {
    const std::string szType = TypeNameOf<T>();
    if (applicationIsQuitting) {
      engine::Log(engine::LogLevel::Warning, "[CSingleton] Instance '" + szType +
                                                 "' already destroyed on application quit. Won't create again - "
                                                 "returning null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> sGuard(_lock);
    if (_instance.Get() == nullptr) {
      engine::Scenes& rScenes = engine::GetScenes();
      const std::vector<T*> sFound = rScenes.template FindAllActive<T>();
      _instance = sFound.empty() ? nullptr : sFound.front();
      if (sFound.size() > 1) {
        engine::Log(engine::LogLevel::Error,
                    "[CSingleton] Something went really wrong  - there should never be more than 1 CSingleton! "
                    "Reopenning the scene might fix it.");
      } else if (sFound.empty()) {
        engine::SceneObject* rObject = rScenes.Active().CreateObject("(CSingleton) " + szType);
        T* rMade = rObject->AddComponent<T>();
        _instance = rMade;
        rScenes.MarkPersistent(rObject);
        engine::Log(engine::LogLevel::Info, "[CSingleton] An instance of " + szType + " is needed in the scene, so '" +
                                                rObject->ToString() + "' was created to survive scene loads.");
      } else {
        engine::Log(engine::LogLevel::Info,
                    "[CSingleton] Using instance already created: " + sFound.front()->Object().Name());
      }
    }
    return _instance.Get();
  }

  /// An instance going away means the application is ending: never make another.
  void OnDestroy() override { applicationIsQuitting = true; }

 private:
  static inline engine::Ref<T> _instance;
  // Recursive: T's Awake, run while the instance is being made, may ask for Instance.
  static inline std::recursive_mutex _lock;
  static inline bool applicationIsQuitting = false;
};
