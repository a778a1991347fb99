/*
 * Drives one running scene and one persistent scene through the phases of each frame. RunFrame
 * ticks the registered systems around the Starts, Updates and end-of-frame work of both scenes. A
 * load requested during a frame waits in pendingLoad_ until that work is done, then takes the same
 * path as a direct load. The free functions reach the running scene through the current Engine,
 * except Destroy, which uses the object's own scene.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Time.h"

namespace platform {

Engine::Engine(SceneBuilder builder, int sceneCount) : builder_(std::move(builder)), sceneCount_(sceneCount) {
  if (current_) throw std::logic_error("only one Engine may run at a time");
  current_ = this;
}

Engine::~Engine() {
  // Systems hear of the unload while the scene still exists, and both scenes go while current_
  // still points here.
  for (auto& [phase, system] : systems_) system->OnSceneUnloading();
  scene_.reset();
  persistent_.reset();
  *self_ = nullptr;
  current_ = nullptr;
}

SystemRegistration Engine::AddSystem(FramePhase phase, FrameSystem& system) {
  systems_.emplace_back(phase, &system);
  return SystemRegistration(self_, system);
}

void Engine::RemoveSystem(FrameSystem& system) {
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [&](const auto& s) { return s.second == &system; }),
                 systems_.end());
}

void Engine::ReplaceScene(std::unique_ptr<Scene> scene, int buildIndex) {
  if (scene_) {
    for (auto& [phase, system] : systems_) system->OnSceneUnloading();
    scene_.reset();
  }
  scene_ = std::move(scene);
  if (buildIndex >= 0) {
    // Holds the creation hooks back until Commit; if builder_ throws, Commit is skipped and the
    // former scene is already gone.
    Scene::Building building(*scene_);
    builder_(buildIndex, *scene_);
    building.Commit();
  }
}

void Engine::LoadSceneNow(int buildIndex) {
  // Checked before the replacement, so a bad index leaves the running scene in place.
  if (buildIndex < 0 || buildIndex >= sceneCount_)
    throw std::out_of_range("no scene with index " + std::to_string(buildIndex));
  ReplaceScene(std::make_unique<Scene>("Scene" + std::to_string(buildIndex), buildIndex), buildIndex);
}

Scene& Engine::LoadEmptyScene(const std::string& name) {
  ReplaceScene(std::make_unique<Scene>(name, -1), -1);
  return *scene_;
}

void Engine::RequestSceneLoad(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount_)
    throw std::out_of_range("no scene with index " + std::to_string(buildIndex));
  // A later request in the same frame wins: 1, then 2, loads only 2.
  pendingLoad_ = buildIndex;
}

Scene& Engine::activeScene() const {
  if (!scene_) throw std::logic_error("no scene is loaded");
  return *scene_;
}

void Engine::Tick(FramePhase phase) {
  // Uses an index, not iterators, because a Tick that adds a system may reallocate the vector; a
  // system added for this phase is reached in the same pass.
  for (std::size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i].first == phase) systems_[i].second->Tick();
}

void Engine::DontDestroyOnLoad(GameObject& root) {
  Scene& from = root.scene();
  if (&from != persistent_.get()) from.MoveRootTo(root, *persistent_);
}

void Engine::RunFrame(float unscaledDeltaSeconds) {
  if (!scene_) throw std::logic_error("Engine::RunFrame: no scene is loaded (call LoadSceneNow or LoadEmptyScene first)");
  Time::BeginFrame(unscaledDeltaSeconds);
  replacedThisFrame_ = false;
  Tick(FramePhase::Input);
  // Both scenes finish their Starts before either runs an Update.
  scene_->RunStarts();
  persistent_->RunStarts();
  scene_->RunUpdates();
  persistent_->RunUpdates();
  Tick(FramePhase::Animation);
  Tick(FramePhase::Navigation);
  scene_->RunEndOfFrame(Time::deltaTime());
  persistent_->RunEndOfFrame(Time::deltaTime());
  if (pendingLoad_ >= 0) {
    const int index = pendingLoad_;
    // Cleared before the load, so a request made by the new scene's creation hooks is kept for the
    // next frame's end.
    pendingLoad_ = -1;
    LoadSceneNow(index);
    replacedThisFrame_ = true;
  }
  Tick(FramePhase::Render);
}

Scene& SceneManager::GetActiveScene() {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("no Engine is running");
  return engine->activeScene();
}

void SceneManager::LoadScene(int buildIndex) {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("no Engine is running");
  engine->RequestSceneLoad(buildIndex);
}

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPoseStays) {
  return SceneManager::GetActiveScene().Instantiate(original, parent, worldPoseStays);
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return SceneManager::GetActiveScene().Instantiate(original, position, rotation, parent);
}

void Destroy(GameObject& object, float delaySeconds) { object.scene().Destroy(object, delaySeconds); }
void Destroy(Component& component, float delaySeconds) {
  component.gameObject().scene().Destroy(component, delaySeconds);
}

}  // namespace platform
