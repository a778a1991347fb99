#include "app/content/GameServices.h"

namespace app {

GameServices::GameServices(const Backends& backends) : backends_(backends) {}

void GameServices::AttachTo(platform::Engine& engine) {
  ticks_.clear();
  ticks_.push_back(engine.AddSystem(platform::FramePhase::Input, inputFrame_));
  ticks_.push_back(engine.AddSystem(platform::FramePhase::Input, backends_.social));
  ticks_.push_back(engine.AddSystem(platform::FramePhase::Animation, tweens_));
  ticks_.push_back(engine.AddSystem(platform::FramePhase::Animation, backends_.audio));
  traffic_.AttachTo(engine);  // it asks the mesh for routes; the crowd has no agents to step
}

}  // namespace app
