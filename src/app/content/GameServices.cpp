#include "app/content/GameServices.h"

namespace app {

GameServices::GameServices(const Backends& backends) : backends_(backends) {}

void GameServices::AttachTo(platform::Engine& engine) {
  engine.AddSystem(platform::FramePhase::Input, inputFrame_);
  engine.AddSystem(platform::FramePhase::Input, backends_.social);
  engine.AddSystem(platform::FramePhase::Animation, tweens_);
  engine.AddSystem(platform::FramePhase::Animation, backends_.audio);
  navigation_.AttachTo(engine);
}

}  // namespace app
