/*
 * Keeps each object's cached activeInHierarchy_ in step with its own flag and its parent's, and
 * tells the Scene when that answer flips.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the children's answers stand too
  // Stored before the descent, because each child reads its parent's cached value.
  activeInHierarchy_ = now;
  for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  const bool nowActive = activeInHierarchy();
  // Under an inactive parent the answer stays false either way, so the Scene hears nothing.
  if (wasActive != nowActive) scene_->ActivationChanged(*this, nowActive);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
  const bool nowActive = activeInHierarchy();
  if (wasActiveInHierarchy != nowActive) scene_->ActivationChanged(*this, nowActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // Owner and list entry are set before Register, so hooks run from there can reach the object and
  // find this component.
  ref.owner_ = this;
  components_.push_back(std::move(component));
  scene_->Register(ref);
  return ref;
}

}  // namespace platform
