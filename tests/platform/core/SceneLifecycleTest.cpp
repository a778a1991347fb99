/*
 * Drives the engine frame by frame and checks hook order, object lifetime, cloning, parenting,
 * searches, scene loading and world poses. Recorder components append lines from their hooks to
 * one shared log, which the fixtures clear on construction and the tests compare with the exact
 * expected sequence. Two tests with random changes instead compare the engine's kept answers with
 * a plain walk over the objects. The later fixtures build scenes through a loader or from JSON,
 * and the transform tests use a bare scene without an engine.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/core/Engine.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/SceneFile.h"
#include "platform/core/ContentError.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using platform::GameObject;
using platform::Ref;

namespace {

// Shared by all recorders in the process, so a line left by one test would break the exact
// comparisons of the next.
std::vector<std::string> hookLog;

// Logs every hook with its label; in Awake it also logs what its peer looks like,
// which shows whether authored fields were set before any Awake ran.
class TestRecorder : public platform::Component {
 public:
  std::string label;
  Ref<TestRecorder> peer;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> targets;

  static void DescribeFields(platform::FieldList<TestRecorder>& fields) {
    fields.Field("label", &TestRecorder::label)
        .Field("peer", &TestRecorder::peer)
        .Field("target", &TestRecorder::target)
        .Field("targets", &TestRecorder::targets);
  }
  void Awake() override {
    hookLog.push_back(label + ":Awake");
    if (peer) hookLog.push_back(label + ":peer=" + peer->label);
  }
  void OnEnable() override { hookLog.push_back(label + ":OnEnable"); }
  void Start() override { hookLog.push_back(label + ":Start"); }
  void Update() override { hookLog.push_back(label + ":Update"); }
  void OnDisable() override { hookLog.push_back(label + ":OnDisable"); }
  void OnDestroy() override { hookLog.push_back(label + ":OnDestroy"); }
};

// Logs its Update and then runs the base one, as overrides written against an
// engine's base class often do.
class BaseCallingRecorder : public platform::Component {
 public:
  void Update() override {
    hookLog.push_back("base-caller:Update");
    Component::Update();
  }
};

// Has no Update of its own: it runs TestRecorder's.
class DerivedRecorder : public TestRecorder {};

// A kind that is not a component: its part of a component lies past the start.
class Tagged {
 public:
  virtual ~Tagged() = default;
  int tag = 0;
};
// Tagged comes second in the base list, so a Tagged pointer into this object differs from the
// address of its Component part; a search that merely reused the component's address would return
// a wrong pointer.
class TaggedRecorder : public TestRecorder, public Tagged {};

class SceneLifecycle : public testing_support::EngineFixture {
 protected:
  SceneLifecycle() {
    platform::RegisterType<TestRecorder>("TestRecorder");
    platform::RegisterType<BaseCallingRecorder>("BaseCallingRecorder");
    platform::RegisterType<DerivedRecorder>("DerivedRecorder");
    platform::RegisterType<TaggedRecorder>("TaggedRecorder");
    hookLog.clear();
  }
  // Creates an object holding one recorder and returns after its Awake and OnEnable have run. The
  // Building scope holds the hooks back until Commit; without it, Awake would log an empty label.
  // objectOut, if given, receives the object.
  TestRecorder& Recorder(const std::string& label, GameObject** objectOut = nullptr) {
    platform::Scene::Building building(scene());  // so the label is set before Awake
    GameObject& object = scene().CreateGameObject(label);
    if (objectOut) *objectOut = &object;
    auto& recorder = object.AddComponent<TestRecorder>();
    recorder.label = label;
    building.Commit();
    return recorder;
  }
  static std::vector<std::string> Take() {
    auto lines = hookLog;
    hookLog.clear();
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST_F(SceneLifecycle, StartRunsBeforeTheFirstUpdateAndUpdatesFollowEveryFrame) {
  EmptyScene();
  Recorder("a");
  // Awake and OnEnable run on creation, while Start waits for the next frame and runs once, just
  // before the first Update.
  EXPECT_EQ(Take(), (Lines{"a:Awake", "a:OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Lines{"a:Start", "a:Update"}));
  Step();
  EXPECT_EQ(Take(), (Lines{"a:Update"}));
}

TEST_F(SceneLifecycle, AnUpdateThatCallsTheBaseOneOrComesFromABaseRunsEveryFrame) {
  EmptyScene();
  scene().CreateGameObject("caller").AddComponent<BaseCallingRecorder>();
  scene().CreateGameObject("derived").AddComponent<DerivedRecorder>().label = "derived";
  Take();
  // Three frames, so that an update dropped after the first one shows. The filter is needed
  // because the first frame also logs derived:Start.
  for (int frame = 0; frame < 3; ++frame) {
    Step();
    std::vector<std::string> updates;
    for (const std::string& line : Take())
      if (line.ends_with(":Update")) updates.push_back(line);
    EXPECT_EQ(updates, (Lines{"base-caller:Update", "derived:Update"})) << "frame " << frame + 1;
  }
}

TEST_F(SceneLifecycle, InactiveObjectsWaitForActivationAndGetNoUpdate) {
  EmptyScene();
  GameObject* parent = nullptr;
  Recorder("parent", &parent);
  parent->SetActive(false);
  Take();
  GameObject& child = scene().CreateGameObject("child", &parent->transform());
  child.AddComponent<TestRecorder>().label = "child";  // inactive: no Awake yet, so the label is in time
  Step(2);
  EXPECT_EQ(Take(), Lines{});
  parent->SetActive(true);
  // The parent was awake before it was switched off, so it gets only OnEnable; the child was
  // created under an inactive parent and has its Awake now. Neither has had Start, because no
  // frame ran while they were active.
  EXPECT_EQ(Take(), (Lines{"parent:OnEnable", "child:Awake", "child:OnEnable"}));
  Step();
  EXPECT_EQ(Take(), (Lines{"parent:Start", "child:Start", "parent:Update", "child:Update"}));
  parent->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"parent:OnDisable", "child:OnDisable"}));
}

TEST_F(SceneLifecycle, DisablingAComponentStopsItsUpdatesButNotItsObject) {
  EmptyScene();
  auto& recorder = Recorder("a");
  Step();
  Take();
  recorder.SetEnabled(false);
  Step();
  EXPECT_EQ(Take(), (Lines{"a:OnDisable"}));
  recorder.SetEnabled(true);
  Step();
  // Start ran in the first Step and does not run again after re-enabling.
  EXPECT_EQ(Take(), (Lines{"a:OnEnable", "a:Update"}));
}

TEST_F(SceneLifecycle, DestroyedObjectsLiveUntilTheEndOfTheFrameThenTestFalse) {
  EmptyScene();
  GameObject* object = nullptr;
  Recorder("a", &object);
  Ref<GameObject> ref(object);
  Ref<TestRecorder> componentRef(object->GetComponent<TestRecorder>());
  Step();
  Take();
  // Destroy only marks the object: it still takes part in the next frame's Update, and OnDisable
  // and OnDestroy follow at that frame's end. After that, references to the object and to its
  // component both test false.
  scene().Destroy(*object);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(componentRef);
  EXPECT_EQ(Take(), (Lines{"a:Update", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(SceneLifecycle, AStaleReferenceNeverReachesAnObjectThatReusedItsSlot) {
  EmptyScene();
  GameObject& first = scene().CreateGameObject("first");
  Ref<GameObject> stale(first);
  // Frees the slot at once, without a frame in between; from here on `first` dangles and only the
  // Ref may be asked.
  scene().DestroyImmediate(first);
  GameObject& second = scene().CreateGameObject("second");
  // Equal indices prove that the hard case was reached: the second object sits in the slot the old
  // handle names, so the index alone cannot tell them apart.
  EXPECT_EQ(stale.handle().index, Ref<GameObject>(second).handle().index) << "the slot was expected to be reused";
  EXPECT_FALSE(stale);
  EXPECT_EQ(stale.get(), nullptr);
  EXPECT_THROW(stale->name(), platform::MissingReferenceError);
}

TEST_F(SceneLifecycle, DelayedDestructionRunsOnGameTime) {
  EmptyScene();
  GameObject& object = scene().CreateGameObject("burst");
  Ref<GameObject> ref(object);
  scene().Destroy(object, 1.0f);
  Step(30, 1.0f / 60.0f);
  EXPECT_TRUE(ref);
  platform::Time::SetTimeScale(0);
  Step(120);
  EXPECT_TRUE(ref) << "frozen time must not advance the delay";
  platform::Time::SetTimeScale(1);
  // 30 + 29 frames make 59/60 s, still short of the 1 s delay. Two more give 61/60 s, so the
  // result does not hang on rounding at exactly 1 s.
  Step(29);
  EXPECT_TRUE(ref);
  Step(2);
  EXPECT_FALSE(ref);
}

TEST_F(SceneLifecycle, DestroyingAParentTakesItsChildrenAndDetachesFromItsOwnParent) {
  EmptyScene();
  GameObject& root = scene().CreateGameObject("root");
  GameObject& middle = scene().CreateGameObject("middle", &root.transform());
  GameObject& leaf = scene().CreateGameObject("leaf", &middle.transform());
  Ref<GameObject> leafRef(leaf);
  scene().Destroy(middle);
  Step();
  EXPECT_FALSE(leafRef);
  // The surviving root must not keep a link to the destroyed middle, and a count of 1 shows that
  // middle and leaf both left the scene.
  EXPECT_EQ(root.transform().childCount(), 0);
  EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(SceneLifecycle, ClonesAreNamedAfterTheOriginalAndPointAtTheirOwnParts) {
  EmptyScene();
  GameObject& outside = scene().CreateGameObject("outside");
  GameObject& original = scene().CreateGameObject("car");
  GameObject& wheel = scene().CreateGameObject("wheel", &original.transform());
  auto& body = original.AddComponent<TestRecorder>();
  body.label = "body";
  auto& wheelRecorder = wheel.AddComponent<TestRecorder>();
  wheelRecorder.label = "wheel";
  // One reference of each sort: wheel lies inside the tree to be copied and must be redirected to
  // the copy's own wheel, while outside does not belong to it and must stay the same object.
  body.peer = &wheelRecorder;
  body.target = &outside;
  body.targets = {Ref<GameObject>(wheel), Ref<GameObject>(outside)};
  Take();

  GameObject& clone = scene().Instantiate(original);
  EXPECT_EQ(clone.name(), "car(Clone)");
  ASSERT_EQ(clone.transform().childCount(), 1);
  GameObject& clonedWheel = clone.transform().GetChild(0)->gameObject();
  EXPECT_EQ(clonedWheel.name(), "wheel");
  auto* clonedBody = clone.GetComponent<TestRecorder>();
  EXPECT_EQ(clonedBody->peer.get(), clonedWheel.GetComponent<TestRecorder>());
  EXPECT_EQ(clonedBody->target.get(), &outside);
  EXPECT_EQ(clonedBody->targets[0].get(), &clonedWheel);
  EXPECT_EQ(clonedBody->targets[1].get(), &outside);
  // Every part existed with its fields before the first Awake of the clone.
  EXPECT_EQ(Take(), (Lines{"body:Awake", "body:peer=wheel", "body:OnEnable", "wheel:Awake", "wheel:OnEnable"}));
}

TEST_F(SceneLifecycle, ReparentingKeepsTheWorldPoseOnlyWhenAskedTo) {
  EmptyScene();
  GameObject& parent = scene().CreateGameObject("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalRotation(platform::EulerDegrees({0, 90, 0}));
  GameObject& a = scene().CreateGameObject("a");
  a.transform().SetPosition({1, 2, 3});
  GameObject& b = scene().CreateGameObject("b");
  b.transform().SetPosition({1, 2, 3});

  // The flag decides which pose survives: true recomputes the local pose so that the world pose
  // stays, false keeps the local numbers and lets the world pose change.
  a.transform().SetParent(&parent.transform(), true);
  b.transform().SetParent(&parent.transform(), false);
  const auto near = [](platform::Vector3 x, platform::Vector3 y) { return glm::length(x - y) < 1e-4f; };
  EXPECT_TRUE(near(a.transform().position(), {1, 2, 3}));
  EXPECT_TRUE(near(b.transform().localPosition(), {1, 2, 3}));
  // A 90 degree turn about Y takes local (1, 2, 3) to (3, 2, -1); adding the parent's (10, 0, 0)
  // gives (13, 2, -1).
  EXPECT_TRUE(near(b.transform().position(), {13, 2, -1}));
  EXPECT_EQ(parent.transform().children().size(), 2u);
  EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
}

TEST_F(SceneLifecycle, FindingComponentsSkipsInactiveObjectsUnlessAsked) {
  EmptyScene();
  GameObject* hidden = nullptr;
  Recorder("hidden", &hidden);
  hidden->SetActive(false);
  Recorder("shown");
  // The hidden object was created first, so a search that ignored activity would return it
  // instead.
  EXPECT_EQ(scene().FindObjectOfType<TestRecorder>()->label, "shown");
  EXPECT_EQ(scene().FindObjectsOfType<TestRecorder>().size(), 1u);
  EXPECT_EQ(scene().FindObjectsOfType<TestRecorder>(true).size(), 2u);
}

// Searches remember what they found; every object or component that comes or goes
// since must show in the next search, in creation order.
TEST_F(SceneLifecycle, SearchesSeeEveryObjectAndComponentThatCameOrWent) {
  EmptyScene();
  GameObject* first = nullptr;
  Recorder("first", &first);
  GameObject& later = scene().CreateGameObject("later");
  const auto labels = [&] {
    std::vector<std::string> found;
    for (TestRecorder* recorder : scene().FindObjectsOfType<TestRecorder>()) found.push_back(recorder->label);
    return found;
  };
  EXPECT_EQ(labels(), Lines({"first"}));
  Recorder("newest");
  later.AddComponent<TestRecorder>().label = "added";  // an older object: it comes before "newest"
  EXPECT_EQ(labels(), Lines({"first", "added", "newest"}));
  // The object exists until the frame ends, yet searches must leave it out from this call on.
  scene().Destroy(*first);
  EXPECT_EQ(labels(), Lines({"added", "newest"})) << "a destroyed object is gone at once";
  engine_.RunFrame(0.1f);
  EXPECT_EQ(labels(), Lines({"added", "newest"}));
  EXPECT_EQ(scene().FindObjectOfType<TestRecorder>()->label, "added");
  scene().Destroy(*later.GetComponent<TestRecorder>());
  engine_.RunFrame(0.1f);
  EXPECT_EQ(labels(), Lines({"newest"})) << "a removed component is gone after the frame";
}

// A lookup by object answers as GetComponent / GetComponents would, through
// components of derived kinds and components that come and go between questions.
TEST_F(SceneLifecycle, LookingUpComponentsByObjectFindsWhatTheObjectHolds) {
  EmptyScene();
  GameObject& several = scene().CreateGameObject("several");
  GameObject& none = scene().CreateGameObject("none");
  several.AddComponent<TestRecorder>().label = "base";
  several.AddComponent<BaseCallingRecorder>();
  several.AddComponent<DerivedRecorder>().label = "derived";
  // Taken once and used for all questions below, so its answers must follow components added and
  // destroyed later.
  const auto recorders = scene().LookupComponents<TestRecorder>();
  const auto labelsOn = [&](const GameObject& object) {
    std::vector<std::string> found;
    recorders.ForEach(object, [&](TestRecorder& recorder, platform::Component& component) {
      EXPECT_EQ(&component, static_cast<platform::Component*>(&recorder));
      found.push_back(recorder.label);
    });
    return found;
  };
  EXPECT_EQ(labelsOn(several), Lines({"base", "derived"}));
  EXPECT_EQ(recorders.First(several), several.GetComponent<TestRecorder>());
  EXPECT_EQ(recorders.First(none), nullptr);

  none.AddComponent<DerivedRecorder>().label = "late";
  EXPECT_EQ(labelsOn(none), Lines({"late"}));
  // GetComponent gives the first match, the one labelled base, so after the frame only the derived
  // one is left. The BaseCallingRecorder is no TestRecorder and must not show up.
  scene().Destroy(*several.GetComponent<TestRecorder>());
  engine_.RunFrame(0.1f);
  EXPECT_EQ(labelsOn(several), Lines({"derived"}));
  EXPECT_EQ(recorders.First(several)->label, "derived");
}

// The search lists are kept by appending what came at the end of the scene's
// order and taking out what went: random objects and components come (at the
// end, on the last object, on an older one), go and move to the kept scene, and
// after each change the lists hold what asking every object would find, the
// pointer to a kind that is a second base included.
TEST_F(SceneLifecycle, SearchListsKeptUpToDateHoldWhatEveryObjectHolds) {
  EmptyScene();
  // A fixed seed with plain modulo gives the same numbers everywhere, since the standard fixes
  // this generator's output but not that of the distributions. A failure can be repeated at the
  // same change number.
  std::mt19937 random(7);
  const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  const auto addSome = [&](GameObject& object) {
    switch (pick(4)) {
      case 0: object.AddComponent<TestRecorder>(); break;
      case 1: object.AddComponent<DerivedRecorder>(); break;
      case 2: object.AddComponent<TaggedRecorder>(); break;
      default: object.AddComponent<BaseCallingRecorder>(); break;
    }
  };
  // Gives the expected answer without using the search functions. Objects marked for destruction
  // are left out, but a component marked alone still counts until its frame ends, as searches
  // treat it.
  const auto everyObjectHolds = [](const platform::Scene& scene) {
    std::vector<void*> recorders, tagged;
    for (const auto& object : scene.objects())
      if (!object->destroyRequested())
        for (const auto& component : object->components()) {
          if (auto* recorder = dynamic_cast<TestRecorder*>(component.get())) recorders.push_back(recorder);
          // Stored as void pointers, so the comparison checks exact addresses and their order, the
          // offset of the second base included.
          if (auto* tag = dynamic_cast<Tagged*>(component.get())) tagged.push_back(tag);
        }
    return std::pair(recorders, tagged);
  };
  const auto listed = [](const platform::Scene& scene) {
    std::vector<void*> recorders, tagged;
    for (TestRecorder* recorder : scene.FindObjectsOfType<TestRecorder>(true)) recorders.push_back(recorder);
    for (Tagged* tag : scene.FindObjectsOfType<Tagged>(true)) tagged.push_back(tag);
    return std::pair(recorders, tagged);
  };
  // Objects still alive in the current scene. A branch that destroys or moves an object must also
  // drop it and its descendants from here, or a later pick would use a dead or foreign one.
  std::vector<GameObject*> objects;
  for (int change = 0; change < 600; ++change) {
    // The first change has to create an object, because the other branches pick from the list and
    // a pick from zero entries would divide by zero.
    const std::size_t what = objects.empty() ? 0 : pick(8);
    if (what <= 2) {  // a new object, sometimes under another
      GameObject* parent = !objects.empty() && pick(3) == 0 ? objects[pick(objects.size())] : nullptr;
      GameObject& object = scene().CreateGameObject("o", parent ? &parent->transform() : nullptr);
      for (std::size_t k = pick(3); k > 0; --k) addSome(object);
      objects.push_back(&object);
    } else if (what == 3) {
      addSome(*objects.back());
    } else if (what == 4) {
      addSome(*objects[pick(objects.size())]);
    } else if (what == 5 || what == 6) {
      GameObject& gone = *objects[pick(objects.size())];
      if (what == 5 && !gone.components().empty()) {
        scene().Destroy(*gone.components()[pick(gone.components().size())]);
      } else {
        // Relies on IsChildOf counting a transform as its own child, so that gone leaves the list
        // along with its descendants. gone refers to the object, not to a list entry, so erasing
        // does not disturb it.
        std::erase_if(objects, [&](GameObject* object) { return object->transform().IsChildOf(gone.transform()); });
        scene().Destroy(gone);
      }
      if (pick(2) == 0) Step();
    } else {
      GameObject& root = *objects[pick(objects.size())];
      // Only a root is moved; for a child the round ends here without a comparison, since nothing
      // has changed.
      if (root.transform().parent()) continue;
      std::erase_if(objects, [&](GameObject* object) { return object->transform().IsChildOf(root.transform()); });
      engine_.DontDestroyOnLoad(root);
    }
    ASSERT_EQ(listed(scene()), everyObjectHolds(scene())) << "change " << change;
    ASSERT_EQ(listed(engine_.persistentScene()), everyObjectHolds(engine_.persistentScene())) << "change " << change;
  }
}

// Whether an object is active in the hierarchy is kept as flags and parents
// change: it always answers as walking up its parents would, through random
// switches, moves to other parents, clones and removals.
TEST_F(SceneLifecycle, ActiveInTheHierarchyAnswersAsItsParentsFlagsSay) {
  EmptyScene();
  std::mt19937 random(11);
  const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  // Recomputes the answer from the activeSelf flags up to the root, without the kept result.
  const auto walked = [](const GameObject& object) {
    for (const platform::Transform* t = &object.transform(); t; t = t->parent())
      if (!t->gameObject().activeSelf()) return false;
    return true;
  };
  std::vector<GameObject*> objects;
  for (int change = 0; change < 800; ++change) {
    // Below five objects the round creates one, which also means that `some` is never null in the
    // other branches, where it is used unchecked.
    const std::size_t what = objects.size() < 5 ? 0 : pick(6);
    GameObject* some = objects.empty() ? nullptr : objects[pick(objects.size())];
    if (what == 0) {
      objects.push_back(&scene().CreateGameObject("o", some && pick(2) ? &some->transform() : nullptr));
    } else if (what == 1 || what == 2) {
      some->SetActive(!some->activeSelf());
    } else if (what == 3) {
      // The pick may be the object itself or one of its descendants. The hierarchy has to stay
      // free of loops even then, because walked follows parents until it reaches none.
      GameObject* parent = pick(4) == 0 ? nullptr : objects[pick(objects.size())];
      some->transform().SetParent(parent ? &parent->transform() : nullptr, pick(2) == 0);
    } else if (what == 4) {
      GameObject* parent = pick(2) == 0 ? nullptr : objects[pick(objects.size())];
      GameObject& clone = scene().Instantiate(*some, parent ? &parent->transform() : nullptr);
      // Instantiate returns only the root of the copy, so this visits the whole new tree and adds
      // its objects to the list for later rounds.
      std::vector<platform::Transform*> open{&clone.transform()};
      while (!open.empty()) {
        platform::Transform* next = open.back();
        open.pop_back();
        objects.push_back(&next->gameObject());
        open.insert(open.end(), next->children().begin(), next->children().end());
      }
    } else {
      // Has to come before the destruction, which frees the objects at once: IsChildOf would
      // otherwise read deleted transforms.
      std::erase_if(objects, [&](GameObject* object) { return object->transform().IsChildOf(some->transform()); });
      scene().DestroyImmediate(*some);
    }
    for (const GameObject* object : objects)
      ASSERT_EQ(object->activeInHierarchy(), walked(*object)) << "change " << change << ", " << objects.size() << " objects";
  }
}

class SceneReload : public testing_support::EngineFixture {
 protected:
  // The loader puts one recorder named after the scene index into each scene, so the log shows
  // which scene a hook belongs to. Hooks wait until the loader has finished, so setting the label
  // after AddComponent is in time.
  SceneReload()
      : EngineFixture(
            [](int index, platform::Scene& scene) {
              auto& recorder = scene.CreateGameObject("manager").AddComponent<TestRecorder>();
              recorder.label = "scene" + std::to_string(index);
            },
            2) {
    hookLog.clear();
  }
};

TEST_F(SceneReload, AReloadAtTheEndOfTheFrameRebuildsEveryObjectWhileTheClockRunsOn) {
  engine_.LoadSceneNow(0);
  // One second of game time, so a clock that restarted with the load would differ clearly from
  // clockBefore + 1/60.
  Step(60);
  const float clockBefore = platform::Time::time();
  Ref<TestRecorder> old(scene().FindObjectOfType<TestRecorder>());
  hookLog.clear();

  platform::SceneManager::LoadScene(1);
  EXPECT_TRUE(old) << "the old scene lives until the end of the frame";
  Step();
  EXPECT_FALSE(old);
  ASSERT_TRUE(scene().FindObjectOfType<TestRecorder>());
  EXPECT_EQ(scene().FindObjectOfType<TestRecorder>()->label, "scene1");
  // The old scene gets its last Update and its closing hooks before the new one wakes. There is no
  // scene1:Start yet, since that belongs to the next frame.
  EXPECT_EQ(hookLog, (Lines{"scene0:Update", "scene0:OnDisable", "scene0:OnDestroy", "scene1:Awake",
                            "scene1:OnEnable"}));
  EXPECT_NEAR(platform::Time::time(), clockBefore + 1.0f / 60.0f, 1e-4f);
  Step();
  EXPECT_EQ(hookLog.back(), "scene1:Update");
}

TEST_F(SceneReload, ObjectsKeptAcrossLoadsSurviveAReload) {
  engine_.LoadSceneNow(0);
  GameObject& keeper = scene().CreateGameObject("keeper");
  engine_.DontDestroyOnLoad(keeper);
  Ref<GameObject> ref(keeper);
  platform::SceneManager::LoadScene(0);
  Step();
  EXPECT_TRUE(ref);
}

TEST_F(SceneReload, AFrameWithoutALoadedSceneIsRefusedBeforeTheClockMoves) {
  try {
    Step();
    ADD_FAILURE() << "a frame ran without a scene";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("no scene is loaded"), std::string::npos) << error.what();
  }
  EXPECT_EQ(platform::Time::frameCount(), 0);
  // After the refusal the engine must still be usable: loading and stepping give the normal hook
  // order from Awake on.
  engine_.LoadSceneNow(0);
  Step();
  EXPECT_EQ(hookLog, (Lines{"scene0:Awake", "scene0:OnEnable", "scene0:Start", "scene0:Update"}));
}

// A component whose named creation hook throws, as a bad authored value might make it.
class ThrowingHook : public platform::Component {
 public:
  std::string hook;
  static void DescribeFields(platform::FieldList<ThrowingHook>& fields) { fields.Field("hook", &ThrowingHook::hook); }
  void Awake() override { ThrowIf("Awake"); }
  void OnEnable() override { ThrowIf("OnEnable"); }

 private:
  // Throws only in the hook that the authored field names, so one class can fail in either Awake
  // or OnEnable; other values throw nothing.
  void ThrowIf(const std::string& name) {
    if (hook == name) throw std::runtime_error("the light has no bulb");
  }
};

// Scene 0 is built from `sceneObjects` through the scene file reader, as the game builds its scenes.
platform::Json sceneObjects;

class SceneBuild : public testing_support::EngineFixture {
 protected:
  // The loader ignores the scene index and reads sceneObjects at the moment of loading, so a test
  // must assign it before LoadSceneNow.
  SceneBuild()
      : EngineFixture([this](int, platform::Scene& scene) {
          platform::SceneFile::Build(sceneObjects, scene, "town.json", assets_);
        }) {
    platform::RegisterType<TestRecorder>("TestRecorder");
    platform::RegisterType<ThrowingHook>("ThrowingHook");
    hookLog.clear();
  }
  static platform::Json Recorder(const std::string& label) {
    return {{"name", label}, {"components", {{{"type", "TestRecorder"}, {"label", label}}}}};
  }
};

TEST_F(SceneBuild, AFileThatFailsOnItsLastObjectRunsNoHookOfTheObjectsBeforeIt) {
  // The unknown type comes last, after two valid objects. An empty log then shows that hooks wait
  // for the whole file instead of running object by object.
  sceneObjects = {Recorder("a"), Recorder("b"),
                  {{"name", "Broken"}, {"components", {{{"type", "NoSuchComponent"}}}}}};
  EXPECT_THROW(engine_.LoadSceneNow(0), platform::ContentError);
  EXPECT_EQ(hookLog, Lines{});

  sceneObjects = {Recorder("good")};
  engine_.LoadSceneNow(0);
  EXPECT_EQ(hookLog, (Lines{"good:Awake", "good:OnEnable"})) << "the failed scene goes without OnDisable or OnDestroy";
}

TEST_F(SceneBuild, AnUncommittedBuildingScopeLeavesItsObjectsWithoutHooksForGood) {
  EmptyScene();
  GameObject* object = nullptr;
  {
    platform::Scene::Building building(scene());
    object = &scene().CreateGameObject("a");
    object->AddComponent<TestRecorder>().label = "a";
  }
  // Activation would normally bring a pending Awake, as it does for objects created under an
  // inactive parent. After a scope left without Commit, neither it nor two frames may do so.
  object->SetActive(false);
  object->SetActive(true);
  Step(2);
  EXPECT_EQ(hookLog, Lines{});
}

TEST_F(SceneBuild, AThrowingCreationHookIsAContentErrorNamingTheObjectAndComponent) {
  for (const std::string hook : {"Awake", "OnEnable"}) {
    SCOPED_TRACE(hook);
    EmptyScene();  // the last round's scene goes before the log starts
    hookLog.clear();
    platform::Json broken = {{"id", "lamp"},
                             {"name", "StreetLamp"},
                             {"components", {{{"type", "ThrowingHook"}, {"hook", hook}}}}};
    sceneObjects = {Recorder("before"), broken, Recorder("after")};
    try {
      engine_.LoadSceneNow(0);
      ADD_FAILURE() << "the hook's exception was swallowed";
    } catch (const platform::ContentError& error) {
      const std::string message = error.what();
      const std::vector<std::string> parts = {"object 'StreetLamp' (#lamp)", "component 'ThrowingHook'",
                                              hook + " failed", "the light has no bulb"};
      for (const std::string& part : parts)
        EXPECT_NE(message.find(part), std::string::npos) << message << " lacks " << part;
    }
    // ThrowingHook logs nothing itself, so the expected log is the same in both rounds.
    EXPECT_EQ(hookLog, (Lines{"before:Awake", "before:OnEnable"})) << "hooks after the failing one do not run";
  }
}

}  // namespace

namespace {

TEST(TransformTest, PlacingAChildUnderAParentScaledToNothingKeepsItsLocalPosition) {
  platform::Scene scene("scale", -1);
  GameObject& parent = scene.CreateGameObject("card");
  GameObject& child = scene.CreateGameObject("title", &parent.transform());
  child.transform().SetLocalPosition({3, 4, 0});
  parent.transform().SetLocalScale({0, 0, 1});
  // With a parent scale of 0 in x and y, no local position maps to world (10, 10, 0), and dividing
  // by the scale would not give finite numbers; the call must leave (3, 4, 0) alone.
  child.transform().SetPosition({10, 10, 0});
  EXPECT_EQ(child.transform().localPosition(), platform::Vector3(3, 4, 0));
  parent.transform().SetLocalScale({1, 1, 1});
  EXPECT_EQ(child.transform().position(), platform::Vector3(3, 4, 0));
}

// World poses under a grouping parent at the identity pose, itself under a
// posed one, and after the grouping parent moves off the identity.
TEST(TransformTest, WorldPosesComposeThroughParentsAtTheIdentityPoseAndAfterTheyMove) {
  using platform::Quaternion;
  using platform::Vector3;
  platform::Scene scene("poses", -1);
  GameObject& town = scene.CreateGameObject("town");
  GameObject& group = scene.CreateGameObject("group", &town.transform());
  GameObject& car = scene.CreateGameObject("car", &group.transform());
  // Only town is turned, scaled and shifted. In the first round group stays at the identity, where
  // skipping its matrix changes nothing but skipping town's would.
  town.transform().SetLocalPosition({10, 0, -5});
  town.transform().SetLocalRotation(glm::angleAxis(0.5f, Vector3(0, 1, 0)));
  town.transform().SetLocalScale({2, 2, 2});
  car.transform().SetLocalPosition({1, 0, 3});
  const auto local = [](const platform::Transform& t) {  // composed by hand, not by the code under test
    return glm::translate(platform::Matrix4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(platform::Matrix4(1), t.localScale());
  };
  const auto near = [](const Vector3& a, const Vector3& b) { return glm::distance(a, b) < 1e-4f; };
  for (const bool groupMoved : {false, true}) {
    if (groupMoved) {  // the group's own matrix is then no longer the identity
      group.transform().SetLocalPosition({0, 1, 4});
      group.transform().SetLocalRotation(glm::angleAxis(-1.2f, Vector3(0, 1, 0)));
    }
    // In the first round local (1, 0, 3) doubles to (2, 0, 6), turns by 0.5 rad to about (4.63, 0,
    // 4.31) and shifts to (14.63, 0, -0.69). In the second round the car starts from the local
    // position that the placing below left behind.
    const Vector3 world(local(town.transform()) * local(group.transform()) *
                        platform::Vector4(car.transform().localPosition(), 1));
    EXPECT_TRUE(near(car.transform().position(), world)) << "group moved: " << groupMoved;
    EXPECT_TRUE(near(car.transform().lossyScale(), Vector3(2))) << "group moved: " << groupMoved;
    const Quaternion turned = glm::angleAxis(2.0f, Vector3(0, 1, 0));
    // Sets the pose in world space, so the parents' poses have to be undone to find the local one;
    // reading it back checks both directions.
    car.transform().SetPositionAndRotation({7, 0, 8}, turned);
    EXPECT_TRUE(near(car.transform().position(), {7, 0, 8})) << "group moved: " << groupMoved;
    // A quaternion and its negative stand for the same turn, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(car.transform().rotation(), turned)), 1, 1e-5f) << "group moved: " << groupMoved;
  }
}

}  // namespace
