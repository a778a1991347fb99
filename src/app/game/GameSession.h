#pragma once
// The composition root of a run of the game: picks the backends (a window with
// speakers, or headless), installs the services, loads the first scene and runs
// the frame loop. Nothing else in the program chooses a backend.
#include <chrono>
#include <memory>
#include <vector>

#include "app/game/AutoPlayer.h"
#include "app/game/DesktopSettings.h"
#include "app/content/Content.h"
#include "app/game/GameOptions.h"
#include "app/content/GameServices.h"
#include "app/game/LoadTimings.h"
#include "level/OccluderFader.h"
#include "platform/core/Engine.h"
#include "platform/haptics/HapticsService.h"
#include "platform/input/InputState.h"
#include "platform/sdk/LocalAnalyticsSdk.h"
#include "platform/sdk/LocalSocialSdk.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/PlayerPrefsService.h"
#include "platform/audio/VoiceAudioService.h"
#include "platform/headless/InputScript.h"

namespace platform {
class SdlWindow;
class GlRenderer;
class SdlInput;
class SdlAudio;
}  // namespace platform

namespace app {

class GameSession {
 public:
  // Throws platform::ContentError for unusable content, std::runtime_error for an
  // unusable data folder (or one another game holds) or a missing display.
  explicit GameSession(const GameOptions& options);
  ~GameSession();

  // Runs until --frames is reached or the player quits. Returns the exit code.
  int Run();

  platform::Engine& engine() { return *engine_; }
  long framesRun() const { return framesRun_; }

 private:
  void OpenWindow();
  void OpenHeadless(std::vector<platform::ScriptedInputEvent> script);
  bool NextFrame();
  bool WaitWhileInactive();
  void SaveDesktopSettings();
  void QueueScriptedEvents();
  void WriteState() const;
  void Finish();

  GameOptions options_;
  std::unique_ptr<platform::DataFolderLock> folderLock_;  // held until the store is closed
  std::filesystem::path desktopFile_;
  DesktopSettings desktop_;
  std::unique_ptr<platform::PlayerPrefsService> store_;
  std::unique_ptr<Content> content_;
  std::unique_ptr<platform::SdlWindow> window_;
  std::unique_ptr<platform::GlRenderer> renderer_;
  platform::SdlInput* sdlInput_ = nullptr;  // input_ when it comes from the window
  std::unique_ptr<platform::InputState> input_;
  std::vector<platform::ScriptedInputEvent> windowScript_;  // played into the window's input
  std::size_t nextScripted_ = 0;
  std::unique_ptr<platform::VoiceAudioService> audio_;
  platform::SdlAudio* sdlAudio_ = nullptr;  // audio_ when it reaches a device
  std::unique_ptr<platform::HapticsService> haptics_;
  std::unique_ptr<platform::LocalSocialSdk> social_;
  std::unique_ptr<platform::LocalAnalyticsSdk> analytics_;
  std::unique_ptr<GameServices> services_;  // installed once the backends are picked
  std::unique_ptr<AutoPlayer> autoPlayer_;
  std::unique_ptr<OccluderFader> occluderFader_;  // only where something looks: a window or a state file
  LoadTimings timings_;  // registered only under --timings
  std::unique_ptr<platform::Engine> engine_;  // goes first, while the services still stand
  std::vector<platform::SystemRegistration> renderTicks_;  // renderer, built-in player, timings
  long framesRun_ = 0;
  std::chrono::steady_clock::time_point lastFrameStart_;
};

}  // namespace app
