#pragma once
// A set of GameObjects that live and die together. The running scene is built
// from its file, updated frame by frame by the Engine, and reloaded whole.
// A dormant scene (the template library) holds objects that run no hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/math/Math.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class Scene {
 public:
  Scene(std::string name, int buildIndex, bool dormant = false);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int buildIndex() const { return buildIndex_; }
  bool dormant() const { return dormant_; }

  // A new, empty, active object at the top level (or under `parent`, local pose zero).
  GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);

  // Clones `original` (an object of any scene, a template included) with all its
  // descendants and their authored fields into this scene, named original + "(Clone)".
  // References inside the original point to the clone's own objects; others stay.
  // Under `parent` the clone keeps the original's local pose unless worldPoseStays.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPoseStays = false);
  GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);

  // Moves a top-level object with its descendants into `target` (another scene).
  void MoveRootTo(GameObject& root, Scene& target);

  // Removes the object (with its descendants) or the component at the end of the
  // frame, after `delaySeconds` of game time. It gets OnDisable and OnDestroy then.
  void Destroy(GameObject& object, float delaySeconds = 0);
  void Destroy(Component& component, float delaySeconds = 0);
  // Removes at once; for tools and for tearing down. Not during a frame's updates.
  void DestroyImmediate(GameObject& object);

  // First component of kind T on an object active in the hierarchy (enabled or not), in creation order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const TypedComponent& entry : ComponentsOfType<T>())
      if (Findable(*entry.component, includeInactive)) return static_cast<T*>(entry.typed);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const TypedComponent& entry : ComponentsOfType<T>())
      if (Findable(*entry.component, includeInactive)) found.push_back(static_cast<T*>(entry.typed));
    return found;
  }
  GameObject* FindWithTag(std::string_view tag) const;   // first active object with the tag
  GameObject* Find(std::string_view name) const;         // first active object with the name
  std::vector<GameObject*> RootObjects() const;
  std::size_t objectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // Objects made while a Building scope lives wait for their creation hooks, so
  // that every object of a scene file or clone exists with its fields set first.
  // Commit() ends the scope; committing the outermost one runs Awake and OnEnable
  // for every new active object, in creation order. A scope that ends without
  // Commit (the build threw) fails the whole build: none of its objects ever gets
  // a hook. A hook that throws during the commit becomes a ContentError naming
  // the scene, object, component and hook; the hooks after it do not run.
  class [[nodiscard]] Building {
   public:
    explicit Building(Scene& scene) : scene_(scene) { ++scene_.buildDepth_; }
    ~Building() {
      if (!ended_) scene_.EndBuilding(false);
    }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    void Commit();

   private:
    Scene& scene_;
    bool ended_ = false;
  };

  // Frame phases, called by the Engine in this order.
  void RunStarts();
  void RunUpdates();
  void RunEndOfFrame(float scaledDeltaTime);

 private:
  friend class GameObject;
  friend class Component;
  struct PendingDestroy {
    Handle target;  // a GameObject or a Component
    float remaining;
  };

  // A component of a kind asked for, with its pointer as that kind (which may be an
  // interface, so the cast is done once, when the list is made).
  struct TypedComponent {
    Component* component;
    void* typed;
  };
  struct TypeList {
    std::uint64_t version = 0;
    std::vector<TypedComponent> entries;
  };

  // Every component of kind T, by object in creation order, then by order on the
  // object. Kept per kind and made again only after objects or components come or
  // go, so the searches a frame makes cost no dynamic_cast over the whole scene.
  template <class T>
  const std::vector<TypedComponent>& ComponentsOfType() const {
    TypeList& list = typeLists_[std::type_index(typeid(T))];
    if (list.version != structureVersion_) {
      list.entries.clear();
      for (const auto& object : objects_)
        for (const auto& component : object->components_)
          if (T* typed = dynamic_cast<T*>(component.get())) list.entries.push_back({component.get(), typed});
      list.version = structureVersion_;
    }
    return list.entries;
  }
  static bool Findable(const Component& component, bool includeInactive) {
    const GameObject& object = *component.owner_;
    return !object.destroyRequested_ && (includeInactive || object.activeInHierarchy());
  }
  void StructureChanged() { ++structureVersion_; }

  void Register(Component& component);
  void DeliverCreation(Component& component, bool fromContent = false);
  void CallCreationHook(Component& component, void (Component::*hook)(), const char* hookName, bool fromContent);
  void EndBuilding(bool committed);
  void ActivationChanged(GameObject& root, bool nowActive);
  void EnableComponent(Component& component);
  void DisableComponent(Component& component);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void Compact();
  GameObject& CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                        std::vector<std::pair<const Component*, Component*>>& components);

  std::string name_;
  int buildIndex_;
  bool dormant_;
  bool tearingDown_ = false;
  int buildDepth_ = 0;
  bool buildFailed_ = false;  // a Building scope ended without Commit
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;    // every live component, in creation order
  std::vector<Component*> updaters_;      // those of them whose kind has an Update, in the same order
  std::vector<Component*> awaitingStart_;
  std::vector<Component*> awaitingCreation_;  // added while building
  std::vector<PendingDestroy> pendingDestroys_;
  bool needsCompaction_ = false;
  std::uint64_t structureVersion_ = 1;  // the lists below start out stale
  mutable std::unordered_map<std::type_index, TypeList> typeLists_;
};

}  // namespace platform
