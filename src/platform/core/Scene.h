#pragma once
// A set of GameObjects that live and die together. The running scene is built
// from its file, updated frame by frame by the Engine, and reloaded whole.
// A dormant scene (the template library) holds objects that run no hooks.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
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
  // Changes whenever objects or components come or go or an object changes its
  // parent; never the same for two different states of any two scenes, so a
  // cache of what a hierarchy search found may keep it and compare.
  std::uint64_t treeVersion() const { return treeVersion_; }
  // Changes whenever objects or components come or go (not on a change of parent),
  // with the same guarantee as treeVersion.
  std::uint64_t structureVersion() const { return structureVersion_; }
  // Changes when a component is added to any object but the newest one made or
  // brought here (the one change that may put something anywhere but at the end
  // of the scene's order: objects in order of creation or arrival, then their
  // components in order) and when objects move between scenes. Between two
  // changes of it, what came since a moment is the objects numbered from then
  // on and the components added to the one numbered just before.
  std::uint64_t insertionVersion() const { return insertionVersion_; }
  // The number the next object to come will get; they grow in the scene's order.
  std::uint64_t nextObjectNumber() const { return nextObjectNumber_; }
  // The objects numbered `number` or later, in order: the tail of objects().
  std::span<const std::unique_ptr<GameObject>> ObjectsFrom(std::uint64_t number) const;

  // The live objects of this scene whose transform moved, turned, scaled or
  // changed parent since the last call, each once, in the order they first did
  // (their descendants moved with them but are not listed for it). For caches
  // of world poses that would otherwise look at every object: one consumer per
  // scene. Objects that came since are listed too, but a consumer that sees
  // structureVersion change should look at everything anyway.
  std::vector<GameObject*> TakeMovedObjects();

 private:
  struct TypedComponent;
  struct TypeList;

 public:
  // The components of kind T on objects of this scene, looked up by object: what
  // GetComponent<T> / GetComponents<T> find (in the same order), for passes that
  // ask every object of a hierarchy each frame. A lookup is a hash probe per
  // object instead of a dynamic_cast per component; it stays right while objects
  // or components come and go (the index is made again on the next question).
  template <class T>
  class Lookup {
   public:
    T* First(const GameObject& object) const {
      const auto found = Range(object);
      return found.empty() ? nullptr : static_cast<T*>(found.front().typed);
    }
    // visit(T&, Component&) for each, in order on the object. The matches are
    // copied first, so a visit may add or remove components.
    template <class Visit>
    void ForEach(const GameObject& object, Visit&& visit) const {
      const auto found = Range(object);
      if (found.size() == 1) {
        const TypedComponent only = found.front();
        visit(*static_cast<T*>(only.typed), *only.component);
        return;
      }
      const std::vector<TypedComponent> copies(found.begin(), found.end());
      for (const TypedComponent& entry : copies) visit(*static_cast<T*>(entry.typed), *entry.component);
    }

   private:
    friend class Scene;
    explicit Lookup(const Scene& scene) : scene_(&scene), list_(&scene.TypeListOf<T>()) {}
    std::span<const TypedComponent> Range(const GameObject& object) const {
      if (&object.scene() != scene_) return object.scene().ComponentsOfTypeOn<T>(object);
      scene_->Refresh<T>(*list_);
      return EntriesOn(*list_, object);
    }
    const Scene* scene_;
    TypeList* list_;  // the map's nodes stay put
  };
  template <class T>
  Lookup<T> LookupComponents() const { return Lookup<T>(*this); }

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
  friend class Transform;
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
    std::uint64_t insertionVersion = 0;  // the scene's when the entries were made
    std::uint64_t nextObjectNumber = 0;  // likewise
    std::vector<TypedComponent> entries;
    // Where each object's run of entries starts and how long it is; made on the
    // first lookup by object after the entries change.
    std::uint64_t byObjectVersion = 0;
    std::unordered_map<const GameObject*, std::pair<std::uint32_t, std::uint32_t>> byObject;
    // Concrete class: is it of this kind, and where its part of this kind lies
    // (fixed for a concrete class, so the cast is made once per class).
    struct Kind {
      bool is = false;
      std::ptrdiff_t offset = 0;
    };
    std::unordered_map<const std::type_info*, Kind> kindOfClass;
  };

  // Every component of kind T, by object in creation order, then by order on the
  // object. Kept per kind and made again only after objects or components come or
  // go, so the searches a frame makes cost no dynamic_cast over the whole scene.
  template <class T>
  const std::vector<TypedComponent>& ComponentsOfType() const {
    return FreshTypeList<T>().entries;
  }
  template <class T>
  TypeList& TypeListOf() const {
    return typeLists_[std::type_index(typeid(T))];
  }
  template <class T>
  TypeList& FreshTypeList() const {
    TypeList& list = TypeListOf<T>();
    Refresh<T>(list);
    return list;
  }
  // Made again in full only after a component was added in the middle of the
  // scene's order; otherwise what came since is appended (removals are taken out
  // of every list as they happen, see Compact).
  template <class T>
  void Refresh(TypeList& list) const {
    if (list.version == structureVersion_) return;
    std::size_t from = 0;
    if (list.version != 0 && list.insertionVersion == insertionVersion_) {
      // The object that was last may have got components since: it is listed again.
      const std::uint64_t first = list.nextObjectNumber == 0 ? 0 : list.nextObjectNumber - 1;
      while (!list.entries.empty() && list.entries.back().component->owner_->number_ >= first) list.entries.pop_back();
      from = objects_.size() - ObjectsFrom(first).size();
    } else {
      list.entries.clear();
    }
    for (std::size_t i = from; i < objects_.size(); ++i)
      for (const auto& component : objects_[i]->components_) {
        const TypeList::Kind kind = KindOf<T>(list, *component);
        if (kind.is) list.entries.push_back({component.get(), reinterpret_cast<char*>(component.get()) + kind.offset});
      }
    list.version = structureVersion_;
    list.insertionVersion = insertionVersion_;
    list.nextObjectNumber = nextObjectNumber_;
  }
  template <class T>
  std::span<const TypedComponent> ComponentsOfTypeOn(const GameObject& object) const {
    return EntriesOn(FreshTypeList<T>(), object);
  }
  // Whether a component is of kind T, asked of the language once per concrete class.
  template <class T>
  static TypeList::Kind KindOf(TypeList& list, Component& component) {
    const auto [known, fresh] = list.kindOfClass.try_emplace(&typeid(component));
    if (fresh) {
      T* typed = dynamic_cast<T*>(&component);
      known->second = {typed != nullptr,
                       typed ? reinterpret_cast<char*>(typed) - reinterpret_cast<char*>(&component) : 0};
    }
    return known->second;
  }
  // Takes the components that `leaves` picks out of every list (Compact, MoveRootTo).
  template <class Leaves>
  void TakeOutOfTypeLists(Leaves&& leaves);
  void ComponentAdded(const GameObject& owner);
  // The entries of a fresh list that belong to `object` (a run: the list is by object).
  static std::span<const TypedComponent> EntriesOn(TypeList& list, const GameObject& object);
  static bool Findable(const Component& component, bool includeInactive) {
    const GameObject& object = *component.owner_;
    return !object.destroyRequested_ && (includeInactive || object.activeInHierarchy());
  }
  void StructureChanged() { structureVersion_ = treeVersion_ = NextVersion(); }
  void NoteMoved(GameObject& object) { moved_.push_back(object.handle()); }
  void TreeChanged() { treeVersion_ = NextVersion(); }
  static std::uint64_t NextVersion();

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
  std::uint64_t structureVersion_ = NextVersion();  // the lists below start out stale
  std::uint64_t treeVersion_ = structureVersion_;
  std::uint64_t insertionVersion_ = NextVersion();
  std::uint64_t nextObjectNumber_ = 0;
  mutable std::unordered_map<std::type_index, TypeList> typeLists_;
  std::vector<Handle> moved_;  // objects whose Transform::moveNoted_ is set, and dead ones
};

}  // namespace platform
