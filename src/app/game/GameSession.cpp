/*
 * Builds a whole run of the game, drives its frames and writes its results. The constructor works
 * in dependency order: data folder, settings and store, content, devices, services, engine,
 * optional systems, and last the first scene. Run then calls NextFrame until it returns false and
 * lets Finish save and report. A windowed run takes its time step from the clock and may stand
 * still in the background, while a headless one advances by a fixed step without waiting. Much of
 * the code branches on window_, renderer_ and sdlAudio_, which are null when that part is not in
 * use.
 */
#include "app/game/GameSession.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "app/game/DataDirectory.h"
#include "app/game/StateSnapshot.h"
#include "level/DailyTown.h"
#include "audio/LanguageSetting.h"
#include "platform/core/StringTable.h"
#include "platform/sdl/SdlLocales.h"

#include <fstream>
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/core/Time.h"
#include "platform/ui/UiRenderer.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/scene/Camera.h"
#include "platform/audio/SilentAudio.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlInput.h"
#include "platform/navigation/recast/NavMeshDiskCache.h"
#include "platform/sdl/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace app {
namespace {

// The step of every headless frame, and of the first windowed frame, which has no earlier one to
// measure from.
constexpr float kFixedStep = 1.0f / 60.0f;
constexpr float kLongestFrame = 0.1f;  // a stall (a dragged window) must not fling the traffic

}  // namespace

GameSession::GameSession(const GameOptions& options) : options_(options) {
  // Seeded before any content or scene is created, so that with --seed their random draws start
  // from a known state.
  if (options_.seed) platform::Random::Seed(*options_.seed);
  else platform::Random::SeedFromClock();
  DailyTown::SetToday(options_.today);
  platform::Time::Reset();

  const auto dataDirectory = ResolveDataDirectory(options_.dataDirectory);
  // Taken before the settings, the store or the service log in this folder are touched, so two
  // games never work on them at once.
  folderLock_ = std::make_unique<platform::DataFolderLock>(dataDirectory);
  desktopFile_ = dataDirectory / "desktop.ini";
  desktop_ = DesktopSettings::Load(desktopFile_);
  // The command-line choice replaces the loaded one in desktop_ itself, so SaveDesktopSettings
  // also remembers it for later runs.
  if (options_.pauseOnFocusLoss) desktop_.pauseOnFocusLoss = *options_.pauseOnFocusLoss;
  store_ = platform::OpenSqlitePreferenceStore((dataDirectory / "prefs.sqlite3").string());
  content_ = std::make_unique<Content>(options_.assetsDirectory.empty() ? Content::DefaultFolder()
                                                                         : std::filesystem::path(options_.assetsDirectory));
  content_->assets().PlayMissingSoundsSilent();
  content_->PrefetchScene(0);  // parsed while the window opens
  // Needs the open store: the language is chosen from the stored setting and the system's
  // preferred locales.
  platform::StringTable::SetLanguage(
      LanguageSetting::StartLanguage(store_->GetString(LanguageSetting::key), platform::SdlLocales::Preferred()));
  const std::string serviceRecord = (dataDirectory / "services.log").string();
  social_ = std::make_unique<platform::LocalSocialSdk>(serviceRecord, !options_.servicesOff);
  analytics_ = std::make_unique<platform::LocalAnalyticsSdk>(serviceRecord, !options_.servicesOff);
  if (options_.timings) timings_.StartupStepDone("store and content");

  std::vector<platform::ScriptedInputEvent> script;
  if (!options_.inputScriptPath.empty()) script = platform::InputScript::Load(options_.inputScriptPath);
  if (options_.headless) {
    OpenHeadless(std::move(script));
  } else {
    OpenWindow();
    // A headless input owns its script from the start; a windowed run keeps it here and feeds it
    // in through QueueScriptedEvents.
    windowScript_ = std::move(script);
  }
  // With a window, OpenWindow has already reported the window and renderer steps, so only audio
  // and input remain in this one.
  if (options_.timings) timings_.StartupStepDone(window_ ? "audio and input devices" : "devices");
  // The services hold the backends chosen above, so input, audio and haptics must exist by now in
  // either mode.
  services_ = std::make_unique<GameServices>(
      Backends{*store_, content_->assets(), *input_, *audio_, *haptics_, *social_, *analytics_});
  services_->navigation().UseDiskCache(platform::NavMeshDiskCache::DefaultFolder());

  engine_ = std::make_unique<platform::Engine>(content_->SceneBuilder(), static_cast<int>(content_->sceneIds().size()));
  services_->AttachTo(*engine_);
  if (renderer_ || !options_.stateOutPath.empty()) {
    occluderFader_ = std::make_unique<OccluderFader>(*engine_);
    renderTicks_.push_back(engine_->AddSystem(platform::FramePhase::Navigation, *occluderFader_));
  }
  if (renderer_) renderTicks_.push_back(engine_->AddSystem(platform::FramePhase::Render, *renderer_));
  if (options_.autoplayLevels) {
    // Created before the first scene loads, because the player notes the stored level index from
    // before that scene starts.
    autoPlayer_ = std::make_unique<AutoPlayer>(*engine_, *input_, *options_.autoplayLevels);
    renderTicks_.push_back(engine_->AddSystem(platform::FramePhase::Render, *autoPlayer_));
  }
  if (options_.timings) renderTicks_.push_back(engine_->AddSystem(platform::FramePhase::Render, timings_));
  // Comes after all systems are registered and the services attached, so the first scene already
  // finds them in place.
  engine_->LoadSceneNow(0);
  if (options_.timings) timings_.StartupStepDone("first scene built");
}

GameSession::~GameSession() {
  engine_.reset();  // the scene goes while its services are still installed
}

void GameSession::OpenWindow() {
  platform::WindowSettings settings;
  // Order of preference: the command line, then the last run. An explicit size below likewise sets
  // aside the remembered rectangle.
  settings.fullscreen = options_.fullscreen.value_or(desktop_.fullscreen);
  if (options_.windowWidth) {
    settings.width = *options_.windowWidth;
    settings.height = *options_.windowHeight;
  } else {
    settings.remembered = desktop_.window;
    settings.fitDisplay = true;
  }
  // Only the window's creation is wrapped, so the hint about --headless is not added to renderer
  // errors.
  try {
    window_ = std::make_unique<platform::SdlWindow>(settings);
    window_->AllowDebugView(options_.debug);
    if (options_.timings) timings_.StartupStepDone("window");
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(std::string(error.what()) + "; run with --headless to play without a window");
  }
  renderer_ = std::make_unique<platform::GlRenderer>(
      *window_, platform::RenderSettings{options_.antialiasingSamples, options_.resolutionScale});
  renderer_->SetUiPass([](platform::UiPainter& painter) { platform::UiRenderer::Paint(painter); });
  if (options_.timings) timings_.StartupStepDone("renderer");
  auto input = std::make_unique<platform::SdlInput>();
  // input_ owns the object through its base type; this plain pointer keeps the SDL-only calls
  // within reach.
  sdlInput_ = input.get();
  input_ = std::move(input);
  audio_ = platform::SdlAudio::Open();
  // Null when Open gave back something other than a device-backed service; event handling, pausing
  // and resuming then skip the audio.
  sdlAudio_ = dynamic_cast<platform::SdlAudio*>(audio_.get());
  window_->SetEventListener([this](const SDL_Event& event) {
    sdlInput_->HandleEvent(event);
    if (sdlAudio_) sdlAudio_->HandleEvent(event);
  });
  haptics_ = platform::SdlHaptics::Open();
}

void GameSession::OpenHeadless(std::vector<platform::ScriptedInputEvent> script) {
  input_ = std::make_unique<platform::HeadlessInput>(std::move(script));
  audio_ = std::make_unique<platform::SilentAudio>();
  haptics_ = std::make_unique<platform::RecordingHaptics>();
  // Without a window --size is the view the scripted input and the HUD lay out against.
  if (options_.windowWidth && options_.windowHeight)
    platform::Camera::SetScreenSize({static_cast<float>(*options_.windowWidth), static_cast<float>(*options_.windowHeight)});
}

// Runs one frame; false once the run is over.
bool GameSession::NextFrame() {
  // framesRun_ counts finished frames: with --frames 3 the calls at 0, 1 and 2 run, and the next
  // one ends the loop.
  if (options_.frames && framesRun_ >= *options_.frames) return false;
  if (engine_->quitRequested()) return false;
  if (options_.timings) timings_.FrameStarted();
  float step = kFixedStep;
  if (window_) {
    // Events come first, so that a close request or a lost focus takes effect before any game time
    // passes.
    if (!window_->PumpEvents() || !WaitWhileInactive()) return false;
    const auto now = std::chrono::steady_clock::now();
    // The real time since the last frame, capped: 0.03 s passes unchanged, while a 2 s stall
    // counts as 0.1 s.
    if (framesRun_ > 0) step = std::min(kLongestFrame, std::chrono::duration<float>(now - lastFrameStart_).count());
    lastFrameStart_ = now;
    // Refreshed each frame, since the window may have been resized or moved to another display.
    sdlInput_->SetViewSize(window_->pointSize(), window_->drawableSize());
    sdlInput_->SetScreenDpi(window_->displayDpi());
  }
  QueueScriptedEvents();
  engine_->RunFrame(step);
  store_->RetryPendingWrites();
  if (options_.timings) {
    timings_.FrameEnded();
    if (window_ && framesRun_ == 0) LoadTimings::PrintFirstFramePresented();
  }
  ++framesRun_;
  return true;
}

// Minimised or in the background, the game stands still: no game time, no
// sound, no frames drawn, until the window is back or the player quits.
bool GameSession::WaitWhileInactive() {
  // True means the frame may go on; false means the player quit while the game was waiting.
  if (!desktop_.pauseOnFocusLoss || window_->active()) return true;
  if (sdlAudio_) sdlAudio_->Pause();
  platform::Log::Debug("paused: the window is minimised or in the background");
  bool open = true;
  while (open && !window_->active()) open = window_->WaitForEvents(500);
  // Undoes the Pause above on both ways out of the loop, window active again or closed.
  if (sdlAudio_) sdlAudio_->Resume();
  // Otherwise the next step would measure the whole wait and come out at the 0.1 s cap; restarted
  // here, it is close to zero.
  lastFrameStart_ = std::chrono::steady_clock::now();
  return open;
}

void GameSession::SaveDesktopSettings() {
  if (window_) {
    desktop_.window = window_->windowedRect();
    desktop_.fullscreen = window_->fullscreen();
  }
  // A headless run saves only when a pause flag was given, and then writes back the window's place
  // and fullscreen state as loaded.
  if (window_ || options_.pauseOnFocusLoss) desktop_.Save(desktopFile_);
}

// A script given to a windowed run joins the player's own input, frame by frame.
void GameSession::QueueScriptedEvents() {
  // The frame that RunFrame is about to start: with the count at 4, events for frame 5 are queued
  // now. Events marked for earlier frames go along too, so none can block those behind it. This
  // relies on the script being in frame order.
  const long long coming = platform::Time::frameCount() + 1;
  while (nextScripted_ < windowScript_.size() && windowScript_[nextScripted_].frame <= coming)
    input_->Queue(windowScript_[nextScripted_++].event);
}

void GameSession::WriteState() const {
  std::ofstream out(options_.stateOutPath, std::ios::binary | std::ios::trunc);
  out << StateSnapshot::Take().dump(2) << "\n";
  if (!out) throw std::runtime_error("could not write the state file " + options_.stateOutPath);
}

// Returns 1 when autoplay fell short of its target, for example because --frames ended the run
// early. Errors thrown by Finish pass to the caller.
int GameSession::Run() {
  while (NextFrame()) {
  }
  Finish();
  if (autoPlayer_ && autoPlayer_->levelsCompleted() < *options_.autoplayLevels) {
    std::fprintf(stderr, "townspot: autoplay completed %d of %d levels\n", autoPlayer_->levelsCompleted(),
                 *options_.autoplayLevels);
    return 1;
  }
  return 0;
}

// The settings are saved first, because writing the state or the screenshot may throw. All of it
// needs the engine and its scene still alive.
void GameSession::Finish() {
  SaveDesktopSettings();
  if (!options_.stateOutPath.empty()) WriteState();
  if (!options_.screenshotPath.empty()) {
    // Asking for a picture without a window only earns a warning; failing to write one that could
    // be taken is an error.
    if (!renderer_) platform::Log::Warning("--screenshot needs a window; no picture written in a headless run");
    else if (!renderer_->SaveScreenshot(options_.screenshotPath))
      throw std::runtime_error("could not write the screenshot " + options_.screenshotPath);
  }
  if (options_.timings) timings_.PrintSummary();
  const platform::Scene& scene = engine_->activeScene();
  std::printf("townspot: ran %ld frames (%.1f s of game time) on scene '%s' with %zu objects\n", framesRun_,
              platform::Time::time(), scene.name().c_str(), scene.objectCount());
}

}  // namespace app
