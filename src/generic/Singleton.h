#pragma once
// A lazily created manager that survives scene loads. Once any component of kind
// T has been destroyed the kind counts as shut down for the rest of the process
// and Instance() returns nullptr. The find-or-create step is lock-guarded.
#include <mutex>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/content/Reflection.h"

template <class T>
class Singleton : public platform::Component {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      platform::Log::Warning("[Singleton] Instance '" + FullName() +
                             "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::mutex> guard(_lock);
    if (!_instance) {
      _instance = platform::FindObjectOfType<T>();
      if (platform::FindObjectsOfType<T>().size() >= 2) {
        platform::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
            "scene might fix it.");
        return _instance.get();
      }
      if (!_instance) CreateSurvivingInstance();
    }
    return _instance.get();
  }

  void OnDestroy() override { applicationIsQuitting = true; }

 private:
  static void CreateSurvivingInstance() {
    platform::Engine& engine = *platform::Engine::Current();
    platform::GameObject& holder = engine.activeScene().CreateGameObject("(singleton) " + FullName());
    _instance = &holder.AddComponent<T>();
    engine.DontDestroyOnLoad(holder);
    platform::Log::Info("[Singleton] An instance of " + FullName() + " is needed in the scene, so '" +
                        holder.name() + " (GameObject)' was created with DontDestroyOnLoad.");
  }
  static std::string FullName() {
    const platform::TypeInfo* info = platform::TypeRegistry::Of<T>();
    return info ? info->fullName : std::string(typeid(T).name());
  }

  static inline platform::Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;
};
