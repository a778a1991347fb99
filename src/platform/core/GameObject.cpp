#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) scene_->ActivationChanged(*this, nowActive);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
  const bool nowActive = activeInHierarchy();
  if (wasActiveInHierarchy != nowActive) scene_->ActivationChanged(*this, nowActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  ref.owner_ = this;
  components_.push_back(std::move(component));
  scene_->Register(ref);
  return ref;
}

}  // namespace platform
