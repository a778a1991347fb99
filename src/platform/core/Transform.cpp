/*
 * Stores each pose relative to the parent and works out world poses on demand by climbing the
 * parent chain, with nothing cached. The world setters go the other way and turn a world value
 * into a local one through the nearest ancestor that has a pose of its own. Pose changes report
 * through NoteMoved, which reaches the scene only while moveNoted_ is clear. Reparenting reads the
 * world pose before the links change and can restore it afterwards.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace platform {

// The nearest ancestor that moves, turns or scales what is under it: parents
// at the identity pose (grouping objects such as the traffic's) are skipped, so
// that their children's world poses cost no matrix work.
const Transform* Transform::posedParent() const {
  const Transform* frame = parent_;
  while (frame && frame->hasIdentityPose()) frame = frame->parent_;
  return frame;
}

// The comparison is exact, so skipping such an ancestor changes no result. The quaternion (-1, 0,
// 0, 0) is the same rotation but fails the test, which costs only the matrix work.
bool Transform::hasIdentityPose() const {
  return localPosition_ == Vector3(0) && localRotation_ == Quaternion(1, 0, 0, 0) && localScale_ == Vector3(1);
}

void Transform::NoteFirstMove() {
  moveNoted_ = true;
  owner_.scene().NoteMoved(owner_);
}

Vector3 Transform::position() const {
  const Transform* frame = posedParent();
  return frame ? frame->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  const Transform* frame = posedParent();
  return frame ? frame->rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotation: a child turned 90 degrees about z under a parent
// scaled (2, 1, 1) still reports (2, 1, 1), though the matrix stretches its local y axis.
Vector3 Transform::lossyScale() const {
  const Transform* frame = posedParent();
  return frame ? frame->lossyScale() * localScale_ : localScale_;
}

Matrix4 Transform::localToWorldMatrix() const {
  // Applies right to left: scale, rotation, then translation, so the local position is not altered
  // by this transform's own scale or rotation.
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  const Transform* frame = posedParent();
  return frame ? frame->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
  return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}

void Transform::SetPosition(const Vector3& worldPosition) {
  const Transform* frame = posedParent();
  if (!frame) {
    localPosition_ = worldPosition;
    NoteMoved();
    return;
  }
  const Matrix4 parentToWorld = frame->localToWorldMatrix();
  // A parent scaled to nothing (a pop-in starting at scale 0) maps every local point
  // to one place: no local position reaches the target, so the current one stays.
  if (std::abs(glm::determinant(parentToWorld)) < 1e-12f) return;
  localPosition_ = Vector3(glm::inverse(parentToWorld) * Vector4(worldPosition, 1.0f));
  NoteMoved();
}

void Transform::SetRotation(const Quaternion& worldRotation) {
  const Transform* frame = posedParent();
  // World rotation is frame * local, so the frame's inverse has to stand on the left.
  localRotation_ = frame ? glm::inverse(frame->rotation()) * worldRotation : worldRotation;
  NoteMoved();
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
  if (!posedParent()) {  // the common case, as under the traffic's group: both are local
    localPosition_ = worldPosition;
    localRotation_ = worldRotation;
    return NoteMoved();
  }
  SetPosition(worldPosition);
  SetRotation(worldRotation);
}

Vector3 Transform::eulerAngles() const { return ToEulerDegrees(rotation()); }

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == this || (parent && parent->IsChildOf(*this))) return;  // would make a cycle
  // These three walk the parent chain, so they must be read before Unlink breaks it.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = owner_.activeInHierarchy();
  Unlink();
  owner_.scene().TreeChanged();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  owner_.RefreshActiveInHierarchy();
  NoteMoved();
  if (keepWorldPose) {
    SetPositionAndRotation(worldPosition, worldRotation);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1);
    // The floor of 1e-6 avoids a division by zero, and the sign is put back after it: world scale
    // 6 under a parent of -2 gives 6 / 2 * -1 = -3.
    localScale_ = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) * glm::sign(parentScale);
  }
  owner_.OnParentChanged(wasActive);
}

// Unlike SetParent with nullptr, keeps the local values, so the world pose may jump, and does not
// call OnParentChanged.
void Transform::DetachFromParent() {
  if (!parent_) return;
  Unlink();
  owner_.scene().TreeChanged();
  owner_.RefreshActiveInHierarchy();
  NoteMoved();
}

void Transform::Unlink() {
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

// The walk starts at this transform, so each one counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace platform
