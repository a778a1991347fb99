#pragma once
// The frame loop. Each frame: input and UI events, Start of new components,
// Updates, tweens and delayed calls, navigation agents, end-of-frame removals
// and scene loads, render. One Engine runs at a time; SceneManager reaches it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SystemRegistration.h"

namespace platform {

class Engine {
 public:
  // Fills a fresh, active scene with the content of scene `buildIndex`.
  // Throws ContentError when the content cannot be used.
  using SceneBuilder = std::function<void(int buildIndex, Scene& scene)>;

  Engine(SceneBuilder builder, int sceneCount);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Ticks `system` in `phase` of every frame, after the systems added before it,
  // until the returned registration goes. Non-owning: hold the registration no
  // longer than the system lives.
  SystemRegistration AddSystem(FramePhase phase, FrameSystem& system);

  // Builds scene `buildIndex` at once (the first scene of a run, or a test scene),
  // then runs the creation hooks of its objects. Throws ContentError when the
  // builder fails (no hook has run then) or a creation hook throws.
  void LoadSceneNow(int buildIndex);
  // Makes an empty running scene, for tests that build their objects by hand.
  Scene& LoadEmptyScene(const std::string& name = "Test");
  // Reloads scene `buildIndex` at the end of the current frame.
  void RequestSceneLoad(int buildIndex);
  bool sceneLoadPending() const { return pendingLoad_ >= 0; }
  // True from the end of the frame that replaced the scene until the next frame
  // begins: the render phase then sees a scene whose Start steps have not run.
  bool sceneReplacedThisFrame() const { return replacedThisFrame_; }

  // Runs one frame, `unscaledDeltaSeconds` of real time after the last one.
  // Precondition: a scene is loaded (LoadSceneNow or LoadEmptyScene). Without one
  // it throws std::logic_error before any part of the frame runs, the clock included.
  void RunFrame(float unscaledDeltaSeconds);
  Scene& activeScene() const;
  bool hasScene() const { return scene_ != nullptr; }
  int sceneCount() const { return sceneCount_; }

  // Objects that survive scene loads live in a scene of their own, updated with
  // the running scene every frame.
  Scene& persistentScene() { return *persistent_; }
  void DontDestroyOnLoad(GameObject& root);

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  static Engine* Current() { return current_; }

 private:
  friend class SystemRegistration;
  void RemoveSystem(FrameSystem& system);
  void Tick(FramePhase phase);
  void ReplaceScene(std::unique_ptr<Scene> scene, int buildIndex);

  SceneBuilder builder_;
  int sceneCount_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  std::vector<std::pair<FramePhase, FrameSystem*>> systems_;
  int pendingLoad_ = -1;
  bool replacedThisFrame_ = false;
  bool quitRequested_ = false;
  // Registrations reach the Engine through this; it points at nothing once the Engine is gone.
  std::shared_ptr<Engine*> self_ = std::make_shared<Engine*>(this);
  static inline Engine* current_ = nullptr;
};

// Scene access for game code, named as the game reads it.
class SceneManager {
 public:
  static Scene& GetActiveScene();
  // Loads scene `buildIndex` anew at the end of this frame.
  static void LoadScene(int buildIndex);
};

// Game-side helpers on the running scene.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPoseStays = false);
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject& object, float delaySeconds = 0);
void Destroy(Component& component, float delaySeconds = 0);

// The first component of kind T on an active object of the loaded scenes: the
// running scene first, then the objects that survive scene loads.
template <class T>
T* FindObjectOfType() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  if (engine->hasScene())
    if (T* found = engine->activeScene().FindObjectOfType<T>()) return found;
  return engine->persistentScene().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> found;
  Engine* engine = Engine::Current();
  if (!engine) return found;
  if (engine->hasScene()) found = engine->activeScene().FindObjectsOfType<T>();
  for (T* persistent : engine->persistentScene().FindObjectsOfType<T>()) found.push_back(persistent);
  return found;
}

}  // namespace platform
