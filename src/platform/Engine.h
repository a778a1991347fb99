#pragma once
// The frame loop. Each frame: input and UI events, Start of new components,
// Updates, tweens and delayed calls, navigation agents, end-of-frame removals
// and scene loads, render. One Engine runs at a time; SceneManager reaches it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/FrameSystem.h"
#include "platform/Scene.h"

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

  // Non-owning: the system must outlive the Engine or be removed first.
  void AddSystem(FramePhase phase, FrameSystem& system);
  void RemoveSystem(FrameSystem& system);

  // Builds scene `buildIndex` at once (the first scene of a run, or a test scene).
  void LoadSceneNow(int buildIndex);
  // Makes an empty running scene, for tests that build their objects by hand.
  Scene& LoadEmptyScene(const std::string& name = "Test");
  // Reloads scene `buildIndex` at the end of the current frame.
  void RequestSceneLoad(int buildIndex);
  bool sceneLoadPending() const { return pendingLoad_ >= 0; }

  void RunFrame(float unscaledDeltaSeconds);
  Scene& activeScene() const;
  bool hasScene() const { return scene_ != nullptr; }
  int sceneCount() const { return sceneCount_; }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  static Engine* Current() { return current_; }

 private:
  void Tick(FramePhase phase);
  void ReplaceScene(std::unique_ptr<Scene> scene, int buildIndex);

  SceneBuilder builder_;
  int sceneCount_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::pair<FramePhase, FrameSystem*>> systems_;
  int pendingLoad_ = -1;
  bool quitRequested_ = false;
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

}  // namespace platform
