#pragma once
// Base of every behaviour that lives on a GameObject. The hooks are empty by
// default; the Scene calls them in this order:
//   Awake      once, when the object is first active in the hierarchy (at creation
//              for active objects, after every object of the same scene or clone exists)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, in the frame's start phase, before the component's first Update
//   Update     once per frame while active and enabled
//   OnDisable  each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy  once, when the object is removed at the end of a frame (only if awoken)
#include <string>

#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Transform;
class Collider;
class GizmoDrawer;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  inline Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  inline bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // The registered type name of this component ("Vehicle"), or "" if unregistered.
  const std::string& TypeName() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Kinds registered without an Update of their own (colliders, renderers, data)
  // are skipped by the frame; see TypeInfo::hasOwnUpdate.
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnDrawGizmos(GizmoDrawer& /*drawer*/) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and no OnDisable since
  bool started_ = false;
  bool creationPending_ = false;  // waits for the end of a Building scope
  bool doomed_ = false;           // removed at this end of frame
  bool updates_ = true;           // its kind has an Update of its own (or is unregistered)
};

}  // namespace platform

// GameObject completes Component's templates.
#include "platform/core/GameObject.h"
