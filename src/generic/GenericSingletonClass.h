#pragma once
// Base of the one-per-scene managers: `X::Instance()` yields the scene's X, found
// or created on demand. The registration does not keep the component alive: once
// its object is destroyed (every object is, when the scene is reloaded) it counts
// as empty, and the next scene's component registers itself.
#include <string>

#include "platform/core/Engine.h"
#include "platform/content/Reflection.h"
#include "platform/core/Ref.h"

namespace Generic {

template <class T>
class GenericSingletonClass : public platform::Component {
 public:
  static T& Instance() {
    if (T* registered = instance.get()) return *registered;
    instance = platform::FindObjectOfType<T>();
    if (!instance) {
      platform::Scene& scene = platform::SceneManager::GetActiveScene();
      // Adding the component runs its Awake, which registers it: instance is empty.
      platform::GameObject& holder = scene.CreateGameObject(SimpleName());
      T& added = holder.AddComponent<T>();
      if (!instance) instance = &added;  // Awake waits while the scene is being built
    }
    return *instance.get();
  }

  void Awake() override {
    if (instance) {
      // A second manager of the same kind: its whole object goes.
      platform::Destroy(gameObject());
      return;
    }
    instance = static_cast<T*>(this);
  }

 private:
  static std::string SimpleName() {
    const platform::TypeInfo* info = platform::TypeRegistry::Of<T>();
    return info ? info->name : std::string("Singleton");
  }
  static inline platform::Ref<T> instance;
};

}  // namespace Generic
