#pragma once
// The composition root of a run of the game: picks the backends, installs the
// services, loads the first scene and runs the frame loop.
#include <memory>

#include "app/common/Content.h"
#include "app/common/GameOptions.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace app {

class GameSession {
 public:
  // Throws platform::ContentError for unusable content, std::runtime_error for an unusable data folder.
  explicit GameSession(const GameOptions& options);
  ~GameSession();

  // Runs until --frames is reached or the game asks to quit. Returns the exit code.
  int Run();

  platform::Engine& engine() { return *engine_; }
  long framesRun() const { return framesRun_; }

 private:
  void InstallServices();
  void RemoveServices();

  GameOptions options_;
  std::unique_ptr<platform::PreferenceStore> store_;
  std::unique_ptr<Content> content_;
  std::unique_ptr<platform::Engine> engine_;
  long framesRun_ = 0;
};

}  // namespace app
