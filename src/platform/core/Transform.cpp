#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace platform {

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Matrix4 Transform::localToWorldMatrix() const {
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
  return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}

void Transform::SetPosition(const Vector3& worldPosition) {
  if (!parent_) {
    localPosition_ = worldPosition;
    return;
  }
  const Matrix4 parentToWorld = parent_->localToWorldMatrix();
  // A parent scaled to nothing (a pop-in starting at scale 0) maps every local point
  // to one place: no local position reaches the target, so the current one stays.
  if (std::abs(glm::determinant(parentToWorld)) < 1e-12f) return;
  localPosition_ = Vector3(glm::inverse(parentToWorld) * Vector4(worldPosition, 1.0f));
}

void Transform::SetRotation(const Quaternion& worldRotation) {
  localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation;
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
  SetPosition(worldPosition);
  SetRotation(worldRotation);
}

Vector3 Transform::eulerAngles() const { return ToEulerDegrees(rotation()); }

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == this || (parent && parent->IsChildOf(*this))) return;  // would make a cycle
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = owner_.activeInHierarchy();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    SetPositionAndRotation(worldPosition, worldRotation);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
    localScale_ = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) * glm::sign(parentScale);
  }
  owner_.OnParentChanged(wasActive);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace platform
