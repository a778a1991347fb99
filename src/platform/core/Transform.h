#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the
// ordered list of its children. Every GameObject owns exactly one Transform.
#include <vector>

#include "platform/core/math/Math.h"

namespace platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    NoteMoved();
  }
  void SetLocalRotation(const Quaternion& rotation) {
    localRotation_ = rotation;
    NoteMoved();
  }
  void SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    NoteMoved();
  }

  // World pose, composed through every parent.
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& worldPosition);
  void SetRotation(const Quaternion& worldRotation);
  void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);
  Vector3 eulerAngles() const;  // degrees

  Matrix4 localToWorldMatrix() const;
  Vector3 TransformPoint(const Vector3& localPoint) const;
  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

  Transform* parent() const { return parent_; }
  // Moves this transform under `parent` (nullptr: the scene's top level) as its
  // last child. With keepWorldPose the world pose stays and the local pose is
  // recomputed; otherwise the local pose stays and the world pose follows the parent.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class GameObject;
  friend class Scene;
  void DetachFromParent();
  void Unlink();  // out of the parent's children, with no other bookkeeping
  const Transform* posedParent() const;
  bool hasIdentityPose() const;
  // Tells the scene, once until it takes the list, that this pose (and so the
  // world pose of everything under it) changed: see Scene::TakeMovedObjects.
  void NoteMoved() {
    if (!moveNoted_) NoteFirstMove();
  }
  void NoteFirstMove();

  GameObject& owner_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  bool moveNoted_ = false;
};

}  // namespace platform
