#pragma once
// A scene object: a name, a tag, its own active flag, a Transform and components.
// Owned by its Scene; reach it from elsewhere through Ref<GameObject>.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Component;
class Scene;

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Own flag; the object is active in the hierarchy only when every parent is too.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  // Its place in the scene's order (see Scene::nextObjectNumber).
  std::uint64_t number() const { return number_; }
  // True once Destroy has been asked for; the object still exists until removal.
  bool destroyRequested() const { return destroyRequested_; }

  // Creates a component; its Awake and OnEnable run at once when the object is
  // active in a running scene (or when the building scene or clone is complete).
  template <class T>
  T& AddComponent() {
    auto component = std::make_unique<T>();
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  // First component of kind T on this object (enabled or not), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_)
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    return found;
  }
  // First component of kind T on this object or any descendant (depth first).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy())
      if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children())
      if (T* found = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The id of the object in the file it was loaded from ("" for objects made at run time).
  const std::string& fileId() const { return fileId_; }
  void SetFileId(std::string id) { fileId_ = std::move(id); }

 private:
  friend class Scene;
  friend class Transform;
  GameObject(Scene& scene, std::string name);
  Component& Attach(std::unique_ptr<Component> component);
  void OnParentChanged(bool wasActiveInHierarchy);
  // Works activeInHierarchy_ out again from the own flag and the parent's, and
  // so for the children whose answer changes with it.
  void RefreshActiveInHierarchy();

  Scene* scene_;
  std::uint64_t number_ = 0;  // the scene's order: see Scene::nextObjectNumber
  std::string name_;
  std::string tag_ = "Untagged";
  std::string fileId_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ here and in every parent, kept as either changes
  bool destroyRequested_ = false;
  bool doomed_ = false;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

inline Transform& Component::transform() const { return owner_->transform(); }

inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

}  // namespace platform
