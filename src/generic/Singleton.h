#pragma once
// A lazily created manager that survives scene loads. Once any component of kind
// T has been destroyed the kind counts as shut down for the rest of the process
// and Instance() returns nullptr. The find-or-create step is lock-guarded.
//
// T must be registered (platform::RegisterType): the created object and the log
// lines carry its registered name. Reading Instance() for a kind that is not
// registered throws std::logic_error.
#include <memory>
#include <mutex>
#include <stdexcept>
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
    // Recursive: the creation hook of the component being created may read Instance() itself.
    std::lock_guard<std::recursive_mutex> guard(_lock);
    if (_creating) return _creating;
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
  // Marks the component whose creation hook is running, for the length of the hook.
  class Creation {
   public:
    explicit Creation(T* component) { _creating = component; }
    ~Creation() { _creating = nullptr; }
    Creation(const Creation&) = delete;
    Creation& operator=(const Creation&) = delete;
  };

  static void CreateSurvivingInstance() {
    const std::string name = FullName();
    platform::Engine& engine = *platform::Engine::Current();
    platform::GameObject& holder = engine.activeScene().CreateGameObject("(singleton) " + name);
    auto component = std::make_unique<T>();
    T* created = component.get();
    {
      Creation creation(created);
      holder.AddComponent(std::move(component));
    }
    _instance = created;
    engine.DontDestroyOnLoad(holder);
    platform::Log::Debug("[Singleton] An instance of " + name + " is needed in the scene, so '" + holder.name() +
                        " (GameObject)' was created with DontDestroyOnLoad.");
  }

  static std::string FullName() {
    const platform::TypeInfo* info = platform::TypeRegistry::Of<T>();
    if (!info) {
      throw std::logic_error("[Singleton] Instance() of a kind that is not registered: register it with "
                             "platform::RegisterType before reading it");
    }
    return info->fullName;
  }

  static inline platform::Ref<T> _instance;
  static inline T* _creating = nullptr;
  static inline std::recursive_mutex _lock;
  static inline bool applicationIsQuitting = false;
};
