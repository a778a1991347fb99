/*
 * Exercises two ways of keeping one instance of a component. GenericSingletonClass follows the
 * scene: Instance() finds or creates a manager, a duplicate removes its own object, and a reload
 * brings a new one. Singleton survives scene loads, logs its creation and any duplicates, and
 * answers null once an instance has been destroyed. Both fixtures register the component types by
 * name before a test asks for an instance.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "generic/GenericSingletonClass.h"
#include "generic/Singleton.h"
#include "platform/content/FieldCodec.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

using platform::LogLevel;

namespace Generic {
class TestManager : public GenericSingletonClass<TestManager> {};
}  // namespace Generic

// Each Singleton kind keeps its shut-down flag for the whole process: one kind per test.
class LazyServiceA : public Singleton<LazyServiceA> {};
class LazyServiceB : public Singleton<LazyServiceB> {};
class LazyServiceC : public Singleton<LazyServiceC> {};
// Its creation hook asks for the instance, as a manager wiring itself up would.
class SelfReadingService : public Singleton<SelfReadingService> {
 public:
  // Runs while the outer Instance() call is still creating this component, so the call here
  // re-enters it. The stored pointer lets the test compare what the hook saw with the final
  // result.
  void Awake() override { seenInAwake = Instance(); }
  SelfReadingService* seenInAwake = nullptr;
};
// Left out of RegisterSingletonTestTypes on purpose: the last test needs a kind that Instance()
// refuses.
class UnregisteredService : public Singleton<UnregisteredService> {};

namespace {

using Generic::TestManager;

// Both fixture constructors call this and a fixture is built for each test, so the same
// registrations are repeated within one process.
void RegisterSingletonTestTypes() {
  platform::RegisterType<Generic::TestManager>("Generic::TestManager");
  platform::RegisterType<LazyServiceA>("LazyServiceA");
  platform::RegisterType<LazyServiceB>("LazyServiceB");
  platform::RegisterType<LazyServiceC>("LazyServiceC");
  platform::RegisterType<SelfReadingService>("SelfReadingService");
}

class SceneSingleton : public testing_support::EngineFixture {
 protected:
  // The builder reads the flag when a scene load runs it, so a test has to set duplicate before it
  // calls LoadSceneNow(0).
  SceneSingleton()
      : EngineFixture(
            [](int, platform::Scene& scene) {
              scene.CreateGameObject("first").AddComponent<TestManager>();
              if (duplicate) scene.CreateGameObject("second").AddComponent<TestManager>();
            },
            1) {
    RegisterSingletonTestTypes();
  }
  // Static, so the lambda can read it without a capture. It also outlives the fixture object, so a
  // test that sets it must put it back to false or later tests would get two managers.
  static inline bool duplicate = false;
};

TEST_F(SceneSingleton, ASecondManagerDestroysItsOwnObjectAndTheFirstStays) {
  duplicate = true;
  engine_.LoadSceneNow(0);
  duplicate = false;
  // Taken before the Step, because a Ref turns false when its object is destroyed, whereas a plain
  // pointer would be left dangling.
  platform::Ref<platform::GameObject> second(scene().Find("second"));
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(TestManager::Instance().gameObject().name(), "first");
}

TEST_F(SceneSingleton, AMissingManagerIsCreatedOnceUnderItsClassName) {
  EmptyScene();
  TestManager& created = TestManager::Instance();
  EXPECT_EQ(created.gameObject().name(), "TestManager");
  EXPECT_EQ(&TestManager::Instance(), &created);
  EXPECT_EQ(scene().objectCount(), 1u);
}

TEST_F(SceneSingleton, AfterAReloadTheNewScenesManagerAnswers) {
  engine_.LoadSceneNow(0);
  TestManager* old = &TestManager::Instance();
  // The old address may be reused by the new manager, so comparing plain pointers could not prove
  // that the old one is gone.
  platform::Ref<TestManager> oldRef(old);
  platform::SceneManager::LoadScene(0);
  Step();
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(&TestManager::Instance(), scene().FindObjectOfType<TestManager>());
  EXPECT_EQ(scene().objectCount(), 1u);
}

class LazySingleton : public testing_support::EngineFixture {
 protected:
  LazySingleton() { RegisterSingletonTestTypes(); }
};

TEST_F(LazySingleton, IsCreatedOnDemandSurvivesReloadsAndSaysSoOnce) {
  EmptyScene();
  // Capturing starts before the first Instance() call, which is the one that logs. The repeated
  // call must add nothing, so the count stays at 1.
  platform::LogCapture log;
  LazyServiceA* created = LazyServiceA::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->gameObject().name(), "(singleton) LazyServiceA");
  EXPECT_EQ(LazyServiceA::Instance(), created);
  ASSERT_EQ(log.Texts(LogLevel::Debug).size(), 1u);
  EXPECT_EQ(log.Texts(LogLevel::Debug)[0],
            "[Singleton] An instance of LazyServiceA is needed in the scene, so '(singleton) LazyServiceA "
            "(GameObject)' was created with DontDestroyOnLoad.");
  platform::Ref<LazyServiceA> ref(created);
  EmptyScene();
  Step();
  EXPECT_TRUE(ref);
  EXPECT_EQ(LazyServiceA::Instance(), created);
}

TEST_F(LazySingleton, TwoPresentGiveTheErrorAndTheFirstWithoutCreatingAnything) {
  EmptyScene();
  auto& first = scene().CreateGameObject("one").AddComponent<LazyServiceB>();
  scene().CreateGameObject("two").AddComponent<LazyServiceB>();
  platform::LogCapture log;
  // The first call searches, finds two and logs the error. It also registers the first component,
  // so the repeated call further down returns it without searching or logging again.
  EXPECT_EQ(LazyServiceB::Instance(), &first);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                      "Reopening the scene might fix it."),
            1);
  // Still two objects: the duplicate is reported but not removed, and no third one is made.
  EXPECT_EQ(scene().objectCount(), 2u);
  EXPECT_EQ(LazyServiceB::Instance(), &first);
  EXPECT_EQ(log.Lines().size(), 1u) << "once registered, no second count";
}

TEST_F(LazySingleton, OnceOneIsDestroyedTheKindAnswersNullForGood) {
  EmptyScene();
  auto& doomed = scene().CreateGameObject("doomed").AddComponent<LazyServiceC>();
  scene().CreateGameObject("alive").AddComponent<LazyServiceC>();
  scene().Destroy(doomed.gameObject());
  Step();
  platform::LogCapture log;
  // The component on "alive" still exists, yet the answer is null: one destroyed instance shuts
  // down the whole kind. The warning is logged on every call, hence the count of 2.
  EXPECT_EQ(LazyServiceC::Instance(), nullptr);
  EXPECT_EQ(LazyServiceC::Instance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning,
                      "[Singleton] Instance 'LazyServiceC' already destroyed on application quit. Won't create again "
                      "- returning null."),
            2);
}

TEST_F(LazySingleton, ACreationHookThatReadsInstanceGetsTheComponentBeingCreated) {
  EmptyScene();
  // On a worker, so that a hook that blocks on the kind's lock fails the test instead of hanging it.
  std::promise<SelfReadingService*> created;
  std::future<SelfReadingService*> result = created.get_future();
  std::thread([&created] { created.set_value(SelfReadingService::Instance()); }).detach();
  // Must be an ASSERT: after a timeout, result.get() would wait without limit and bring back the
  // hang.
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "Instance() deadlocked";
  SelfReadingService* service = result.get();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->seenInAwake, service);
  EXPECT_EQ(SelfReadingService::Instance(), service);
  // The scene's count leaves out objects kept across loads, so it is 0 here, while the wider
  // search below still finds the one service.
  EXPECT_EQ(scene().objectCount(), 0u) << "one object, and it survives scene loads";
  EXPECT_EQ(platform::FindObjectsOfType<SelfReadingService>().size(), 1u);
}

TEST_F(LazySingleton, AKindThatIsNotRegisteredIsRefusedClearlyAndNothingIsCreated) {
  EmptyScene();
  try {
    (void)UnregisteredService::Instance();
    ADD_FAILURE() << "an object was created under a compiler's name";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("not registered"), std::string::npos) << e.what();
  }
  // The exception alone is not enough: a component left behind by a half-finished creation would
  // show up here.
  EXPECT_TRUE(platform::FindObjectsOfType<UnregisteredService>().empty());
}

}  // namespace
