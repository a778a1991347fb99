/*
 * Owns the game objects of a scene and drives the life of their components. Register puts a
 * component in the working lists and either delivers its creation hooks at once or, inside a
 * Building scope, leaves them to the outermost EndBuilding. RunStarts and RunUpdates then walk
 * those lists. Removal takes two steps: DestroyNow runs the hooks and marks things doomed, and
 * Compact drops the marked pointers from the lists before it frees the memory. Because hooks can
 * create and destroy objects, several walks hold Ref handles and check them again before each use.
 */
#include "platform/core/Scene.h"

#include <atomic>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/ContentError.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace platform {
namespace {

// The object and its descendants, parent before children, that are (or would be)
// active in the hierarchy: inactive subtrees are left out.
void CollectActiveSubtree(GameObject& root, std::vector<Ref<GameObject>>& out, bool includeInactive) {
  // The root goes in whatever its own active flag says; only the children are filtered, and
  // includeInactive turns that off as well.
  out.emplace_back(&root);
  for (Transform* child : root.transform().children())
    if (includeInactive || child->gameObject().activeSelf())
      CollectActiveSubtree(child->gameObject(), out, includeInactive);
}

}  // namespace

// One counter serves all scenes, so a version drawn by one scene never equals one drawn by
// another. The first value is 1, so 0 is never handed out.
std::uint64_t Scene::NextVersion() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// Finds an object's entries through an index of (first, count) runs, rebuilt when the list's
// version has moved on. Entries owned by A, A, B give A (0, 2) and B (2, 1). This needs the
// entries of one object to stand side by side in the list.
std::span<const Scene::TypedComponent> Scene::EntriesOn(TypeList& list, const GameObject& object) {
  if (list.entries.empty()) return {};
  if (list.byObjectVersion != list.version) {
    list.byObject.clear();
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
      auto& run = list.byObject.try_emplace(list.entries[i].component->owner_, static_cast<std::uint32_t>(i), 0u)
                      .first->second;
      ++run.second;
    }
    list.byObjectVersion = list.version;
  }
  const auto found = list.byObject.find(&object);
  if (found == list.byObject.end()) return {};
  return std::span<const TypedComponent>(list.entries).subspan(found->second.first, found->second.second);
}

Scene::Scene(std::string name, int buildIndex, bool dormant)
    : name_(std::move(name)), buildIndex_(buildIndex), dormant_(dormant) {}

Scene::~Scene() {
  // Makes DestroyNow leave the roots attached as they are, since everything goes anyway.
  tearingDown_ = true;
  // A dormant scene never ran creation hooks, so it gets no removal hooks either.
  if (!dormant_)
    for (GameObject* root : RootObjects()) DestroyNow(*root);
  // These lists hold raw pointers, so they are emptied before the objects that own the components
  // are freed.
  components_.clear();
  updaters_.clear();
  awaitingStart_.clear();
  awaitingCreation_.clear();
  while (!objects_.empty()) {
    StructureChanged();  // before each goes: a destructor that searches must not find it
    insertionVersion_ = NextVersion();  // nor look at the lists' entries of what went
    objects_.pop_back();
  }
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  StructureChanged();
  GameObject& object = *objects_.back();
  // Numbers only grow and new objects go at the end, so objects_ stays sorted by number;
  // ObjectsFrom's binary search depends on it.
  object.number_ = nextObjectNumber_++;
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

void Scene::Register(Component& component) {
  const TypeInfo* kind = TypeRegistry::OfObject(component);
  // A component whose type is not registered is assumed to have an Update, so it is called rather
  // than silently left out.
  component.updates_ = !kind || kind->hasOwnUpdate;
  components_.push_back(&component);
  if (component.updates_) updaters_.push_back(&component);
  StructureChanged();
  ComponentAdded(*component.owner_);
  if (dormant_) return;
  awaitingStart_.push_back(&component);
  // While a build is running, fields and poses may not be set yet, so the hooks wait for
  // EndBuilding.
  if (buildDepth_ > 0) {
    component.creationPending_ = true;
    awaitingCreation_.push_back(&component);
  } else {
    DeliverCreation(component);
  }
}

// Components added to the newest object ever made here come at the end of the
// order; to any other (one left last when newer ones went, too) they do not.
void Scene::ComponentAdded(const GameObject& owner) {
  // With nextObjectNumber_ at 5, adding to object 4 keeps insertionVersion_, while adding to
  // object 3 draws a new one.
  if (owner.number_ + 1 != nextObjectNumber_) insertionVersion_ = NextVersion();
}

// Returns the objects numbered `number` or higher, found by binary search: with 0, 1, 4 and 7
// present, asking from 2 gives 4 and 7.
std::span<const std::unique_ptr<GameObject>> Scene::ObjectsFrom(std::uint64_t number) const {
  const auto first = std::partition_point(objects_.begin(), objects_.end(),
                                          [number](const auto& object) { return object->number_ < number; });
  return {first, objects_.end()};
}

// Erasing keeps the order of the entries that stay, so each object's run remains unbroken for
// EntriesOn.
template <class Leaves>
void Scene::TakeOutOfTypeLists(Leaves&& leaves) {
  for (auto& [kind, list] : typeLists_)
    std::erase_if(list.entries, [&](const TypedComponent& entry) { return leaves(*entry.component); });
}

void Scene::DeliverCreation(Component& component, bool fromContent) {
  component.creationPending_ = false;
  GameObject& owner = component.gameObject();
  // An object that is inactive now gets its Awake later, from ActivationChanged, which looks at
  // the same awoken_ flag.
  if (component.doomed_ || owner.destroyRequested_ || !owner.activeInHierarchy()) return;
  if (!component.awoken_) {
    // Set before the call, so that a hook which toggles its own object does not get Awake a second
    // time.
    component.awoken_ = true;
    CallCreationHook(component, &Component::Awake, "Awake", fromContent);
  }
  // Everything is checked again because Awake may have disabled the component, deactivated its
  // object or asked for its removal.
  if (component.enabled_ && !component.enableDelivered_ && owner.activeInHierarchy() && !owner.destroyRequested_) {
    component.enableDelivered_ = true;
    CallCreationHook(component, &Component::OnEnable, "OnEnable", fromContent);
  }
}

// A hook of built content that throws is the content's fault: the loader reports
// it like any other bad file instead of the exception escaping as something else.
void Scene::CallCreationHook(Component& component, void (Component::*hook)(), const char* hookName,
                             bool fromContent) {
  if (!fromContent) return (component.*hook)();
  try {
    (component.*hook)();
  } catch (const ContentError&) {
    throw;  // already names where it happened (a clone made by this hook, say)
  } catch (const std::exception& error) {
    const GameObject& owner = component.gameObject();
    std::string where = "scene '" + name_ + "': object '" + owner.name() + "'";
    if (!owner.fileId().empty()) where += " (#" + owner.fileId() + ")";
    // The message reads like: scene 'Town': object 'Lamp' (#12): component 'Light': Awake failed:
    // reason.
    throw ContentError(where + ": component '" + component.TypeName() + "': " + hookName + " failed: " + error.what());
  }
}

void Scene::Building::Commit() {
  if (ended_) throw std::logic_error("a Building scope is committed once");
  // Set before EndBuilding runs the hooks, so the scope already counts as ended if one of them
  // throws.
  ended_ = true;
  scene_.EndBuilding(true);
}

// Closes one level of building. With two nested scopes the inner one takes the depth from 2 to 1
// and returns; the outer one reaches 0 and delivers the hooks for both. A failure at either level
// is remembered until then and drops the whole batch.
void Scene::EndBuilding(bool committed) {
  if (!committed) buildFailed_ = true;
  if (--buildDepth_ > 0) return;
  std::vector<Component*> created;
  // Taken out first, so that builds started by the hooks below collect their components in a fresh
  // list.
  created.swap(awaitingCreation_);
  // The failed build's components stay creation-pending for good: no hook, no Start.
  if (std::exchange(buildFailed_, false)) return;
  // A hook may destroy a component further down the batch; its Ref then gives nullptr and it is
  // passed over.
  std::vector<Ref<Component>> refs(created.begin(), created.end());
  for (Ref<Component>& ref : refs)
    if (Component* component = ref.get()) DeliverCreation(*component, true);
}

void Scene::EnableComponent(Component& component) {
  // The flag changes before the hook, so code called from OnEnable sees the component as already
  // enabled.
  component.enableDelivered_ = true;
  component.OnEnable();
}

void Scene::DisableComponent(Component& component) {
  component.enableDelivered_ = false;
  component.OnDisable();
}

// Brings the hooks of a subtree in line with its new active state. Subtrees that are inactive by
// their own flag are not entered, since a change above them makes no difference to their state.
void Scene::ActivationChanged(GameObject& root, bool nowActive) {
  if (dormant_) return;
  std::vector<Ref<GameObject>> subtree;
  CollectActiveSubtree(root, subtree, false);
  for (Ref<GameObject>& ref : subtree) {
    GameObject* object = ref.get();
    // An earlier hook may have switched this object back; that nested change did its own hooks, so
    // this pass leaves the object alone.
    if (!object || object->doomed_ || object->activeInHierarchy() != nowActive) continue;
    std::vector<Ref<Component>> components;
    for (const auto& component : object->components()) components.emplace_back(component.get());
    for (Ref<Component>& componentRef : components) {
      Component* component = componentRef.get();
      // Components still waiting for their creation hooks are left to EndBuilding, so they do not
      // wake before their fields are filled.
      if (!component || component->creationPending_ || component->doomed_) continue;
      if (object->activeInHierarchy() != nowActive) break;
      if (nowActive) {
        if (!component->awoken_) {
          component->awoken_ = true;
          component->Awake();
        }
        if (component->enabled_ && !component->enableDelivered_ && object->activeInHierarchy())
          EnableComponent(*component);
      } else if (component->enableDelivered_) {
        DisableComponent(*component);
      }
    }
  }
}

// Copies objects and components parent first and records each pair in the map, but copies no
// component fields: these can refer to objects further on in the tree that have no clone yet.
// Needs an open Building scope, or Attach could run hooks on half-made clones.
GameObject& Scene::CloneTree(const GameObject& original, Transform* parent, CloneMap& map,
                             std::vector<std::pair<const Component*, Component*>>& components) {
  GameObject& clone = CreateGameObject(original.name(), parent);
  clone.tag_ = original.tag_;
  clone.fileId_ = original.fileId_;
  clone.activeSelf_ = original.activeSelf_;
  // activeSelf_ was written directly, so the state derived from it is brought up to date before
  // components are attached.
  clone.RefreshActiveInHierarchy();
  clone.transform().SetLocalPosition(original.transform().localPosition());
  clone.transform().SetLocalRotation(original.transform().localRotation());
  clone.transform().SetLocalScale(original.transform().localScale());
  map.Add(&original, &clone);
  for (const auto& component : original.components()) {
    const TypeInfo* info = TypeRegistry::OfObject(*component);
    if (!info || !info->create)
      throw std::logic_error("cannot clone an unregistered component on " + original.name());
    std::unique_ptr<Object> created = info->create();
    auto* copy = static_cast<Component*>(created.release());
    // Set before Attach, since creation delivery reads enabled_ to decide on OnEnable.
    copy->enabled_ = component->enabled_;
    clone.Attach(std::unique_ptr<Component>(copy));
    map.Add(component.get(), copy);
    components.emplace_back(component.get(), copy);
  }
  for (Transform* child : original.transform().children())
    CloneTree(child->gameObject(), &clone.transform(), map, components);
  return clone;
}

// Clones the tree, then copies the fields in a second pass, and lets the hooks run only at Commit,
// so Awake sees a complete clone. Only the root's name gets the "(Clone)" suffix.
GameObject& Scene::Instantiate(const GameObject& original, Transform* parent, bool worldPoseStays) {
  Building building(*this);
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> components;
  GameObject& clone = CloneTree(original, parent, map, components);
  clone.SetName(original.name() + "(Clone)");
  // Without this step the clone keeps the original's local pose. An unrotated, unscaled original
  // at local (1, 0, 0) under a parent at (10, 0, 0), cloned to a parent at (20, 0, 0), lands at
  // (21, 0, 0); with worldPoseStays it lands at (11, 0, 0).
  if (!parent || worldPoseStays)
    clone.transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
  for (auto& [from, to] : components) {
    const TypeInfo* info = TypeRegistry::OfObject(*from);
    void* fromSelf = info->selfOf(const_cast<Component*>(from));
    void* toSelf = info->selfOf(to);
    for (const FieldInfo& field : info->fields) field.copy(fromSelf, toSelf, map);
  }
  building.Commit();
  return clone;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  // This outer scope holds the hooks back past the inner Instantiate's commit, so Awake already
  // finds the requested position and rotation.
  Building building(*this);
  GameObject& clone = Instantiate(original, parent, false);
  clone.transform().SetPositionAndRotation(position, rotation);
  building.Commit();
  return clone;
}

// Hands a live root and its whole subtree to another scene without running any hooks. Calls for
// the same scene, for a child or for a doomed object do nothing.
void Scene::MoveRootTo(GameObject& root, Scene& target) {
  if (&target == this || root.transform().parent() || root.doomed_) return;
  std::vector<Ref<GameObject>> subtree;
  CollectActiveSubtree(root, subtree, true);
  StructureChanged();
  target.StructureChanged();
  // Rare (objects kept across loads): caches of either scene's order start afresh.
  insertionVersion_ = NextVersion();
  target.insertionVersion_ = NextVersion();
  for (Ref<GameObject>& ref : subtree) {
    GameObject* object = ref.get();
    auto owned = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
    target.objects_.push_back(std::move(*owned));
    objects_.erase(owned);
    object->scene_ = &target;
    // A fresh number from the target's counter keeps its objects_ sorted, as the objects are
    // appended there.
    object->number_ = target.nextObjectNumber_++;
    object->transform_.moveNoted_ = false;  // this scene's note is no longer the target's
    for (const auto& component : object->components()) {
      Component* c = component.get();
      for (std::vector<Component*>* list : {&components_, &updaters_, &awaitingStart_, &awaitingCreation_})
        list->erase(std::remove(list->begin(), list->end(), c), list->end());
      target.components_.push_back(c);
      if (c->updates_) target.updaters_.push_back(c);
      // Components that have already started are not queued, so Start does not run again in the
      // new scene.
      if (!c->started_) target.awaitingStart_.push_back(c);
    }
  }
  // Runs after the loop because the test relies on scene_ already naming the target.
  TakeOutOfTypeLists([this](const Component& component) { return component.owner_->scene_ != this; });
}

void Scene::Destroy(GameObject& object, float delaySeconds) {
  if (dormant_ || object.doomed_) return;
  // The object lives on until the end of the frame, but from now on Find and FindWithTag pass over
  // it and RunStarts holds back its components.
  if (delaySeconds <= 0) object.destroyRequested_ = true;
  // Stored as a handle: if the object dies sooner, the entry resolves to nullptr and is skipped.
  pendingDestroys_.push_back({object.handle(), delaySeconds});
}

void Scene::Destroy(Component& component, float delaySeconds) {
  if (dormant_ || component.doomed_) return;
  pendingDestroys_.push_back({component.handle(), delaySeconds});
}

// Frees the memory before returning instead of at the end of the frame, so raw pointers into the
// subtree end here.
void Scene::DestroyImmediate(GameObject& object) {
  DestroyNow(object);
  Compact();
}

// Works in three passes over the subtree: every OnDisable, then every OnDestroy, then the doomed
// marks. Thus an OnDestroy runs when the whole subtree is disabled but still in memory. Components
// that never woke get no OnDestroy.
void Scene::DestroyNow(GameObject& root) {
  if (root.doomed_) return;
  std::vector<Ref<GameObject>> subtree;
  CollectActiveSubtree(root, subtree, true);
  for (Ref<GameObject>& ref : subtree) {
    ref->destroyRequested_ = true;
    for (const auto& component : ref->components())
      if (component->enableDelivered_) DisableComponent(*component);
  }
  for (Ref<GameObject>& ref : subtree)
    for (const auto& component : ref->components())
      if (component->awoken_) component->OnDestroy();
  for (Ref<GameObject>& ref : subtree) {
    ref->doomed_ = true;
    for (const auto& component : ref->components()) component->doomed_ = true;
  }
  if (!tearingDown_) root.transform().DetachFromParent();
  needsCompaction_ = true;
}

void Scene::DestroyNow(Component& component) {
  if (component.doomed_) return;
  if (component.enableDelivered_) DisableComponent(component);
  if (component.awoken_) component.OnDestroy();
  component.doomed_ = true;
  needsCompaction_ = true;
}

// Frees what DestroyNow marked. The raw-pointer lists come first, because their filters read
// doomed_ from components that must still exist.
void Scene::Compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  TakeOutOfTypeLists([](const Component& component) { return component.doomed_; });
  StructureChanged();
  for (std::vector<Component*>* list : {&components_, &updaters_, &awaitingStart_, &awaitingCreation_})
    list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return c->doomed_; }), list->end());
  for (const auto& object : objects_) {
    if (object->doomed_) continue;
    auto& owned = object->components_;
    owned.erase(std::remove_if(owned.begin(), owned.end(), [](const auto& c) { return c->doomed_; }), owned.end());
  }
  std::vector<std::unique_ptr<GameObject>> dead;
  // The stable form keeps the survivors in number order, which ObjectsFrom needs.
  auto alive = std::stable_partition(objects_.begin(), objects_.end(), [](const auto& o) { return !o->doomed_; });
  // The dead leave objects_ before the first destructor runs, so a destructor that searches the
  // scene meets only survivors. They are then freed from the back, last one first.
  std::move(alive, objects_.end(), std::back_inserter(dead));
  objects_.erase(alive, objects_.end());
  StructureChanged();
  while (!dead.empty()) dead.pop_back();
}

// Returns each moved object once and resets the notes. The flag doubles as the filter for
// duplicates: for handles A, B, A the first A clears it, so the second is skipped.
std::vector<GameObject*> Scene::TakeMovedObjects() {
  std::vector<GameObject*> moved;
  moved.reserve(moved_.size());
  for (const Handle handle : moved_) {
    auto* object = static_cast<GameObject*>(Object::Resolve(handle));
    // Gone, moved to another scene (which cleared its note) or listed already.
    if (!object || object->scene_ != this || !object->transform_.moveNoted_) continue;
    object->transform_.moveNoted_ = false;
    moved.push_back(object);
  }
  moved_.clear();
  return moved;
}

// Scans in creation order and returns the first match; inactive objects do not count.
GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_)
    if (!object->destroyRequested_ && object->tag() == tag && object->activeInHierarchy()) return object.get();
  return nullptr;
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& object : objects_)
    if (!object->destroyRequested_ && object->name() == name && object->activeInHierarchy()) return object.get();
  return nullptr;
}

// Inactive roots are included, and so are those whose removal has been asked for but not yet
// carried out.
std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_)
    if (!object->transform().parent() && !object->doomed_) roots.push_back(object.get());
  return roots;
}

void Scene::RunStarts() {
  std::vector<Component*> waiting;
  // Goes by index and reads the size anew each turn, because a Start can register components; they
  // are appended and get their turn in this same pass.
  for (std::size_t i = 0; i < awaitingStart_.size(); ++i) {
    Component* component = awaitingStart_[i];
    if (component->started_ || component->doomed_) continue;
    // Not ready yet: kept in order for a later pass, while started and doomed entries drop out of
    // the list.
    if (!component->awoken_ || !component->isActiveAndEnabled() || component->gameObject().destroyRequested_) {
      waiting.push_back(component);
      continue;
    }
    component->started_ = true;
    component->Start();
  }
  awaitingStart_.swap(waiting);
}

void Scene::RunUpdates() {
  // The components and their objects lie all over the heap (a big town has some
  // hundred thousand objects): each is asked for a few steps before its turn,
  // the object once its component has come in.
  constexpr std::size_t kComponentAhead = 8, kObjectAhead = 4;
  const std::size_t count = updaters_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // At i = 4 this asks for component 12 and for the owner of component 8, which was itself asked
    // for at i = 0.
    if (i + kComponentAhead < count) __builtin_prefetch(updaters_[i + kComponentAhead]);
    if (i + kObjectAhead < count) __builtin_prefetch(updaters_[i + kObjectAhead]->owner_);
    Component* component = updaters_[i];
    // No Update comes before Start, so a component registered during this pass waits at least
    // until RunStarts has reached it.
    if (!component->started_ || component->doomed_) continue;
    if (component->isActiveAndEnabled()) component->Update();
  }
}

// Counts the delays down and removes what is due. With steps of 0.2 a delay of 0.5 goes 0.3, 0.1,
// -0.1 and ends on the third call. A delay of 0 is due at the next call even when the step is 0.
void Scene::RunEndOfFrame(float scaledDeltaTime) {
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (PendingDestroy& pending : pendingDestroys_) {
    pending.remaining -= scaledDeltaTime;
    (pending.remaining <= 0 ? due : later).push_back(pending);
  }
  // Put back before any hook runs, since hooks add their own requests to pendingDestroys_.
  pendingDestroys_.swap(later);
  // Hooks of destroyed objects may ask for more removals; those due now go too.
  while (!due.empty()) {
    for (const PendingDestroy& pending : due) {
      Object* target = Object::Resolve(pending.target);
      // A target that is already gone is nullptr here; both casts then give nullptr and nothing
      // happens.
      if (auto* object = dynamic_cast<GameObject*>(target)) DestroyNow(*object);
      else if (auto* component = dynamic_cast<Component*>(target)) DestroyNow(*component);
    }
    due.clear();
    // Requests made by the hooks have not been counted down yet, so only those with no delay join
    // the next round.
    auto split = std::partition(pendingDestroys_.begin(), pendingDestroys_.end(),
                                [](const PendingDestroy& p) { return p.remaining > 0; });
    due.assign(split, pendingDestroys_.end());
    pendingDestroys_.erase(split, pendingDestroys_.end());
  }
  // Once for all rounds, so objects removed in this call stay in memory until the last hook has
  // run.
  Compact();
}

}  // namespace platform
