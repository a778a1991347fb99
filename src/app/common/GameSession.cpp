/*
 * Sets up a run of the game and drives its frame loop. The constructor seeds the random numbers,
 * resets the clock, opens the store and the content, installs both as services, and only then
 * creates the engine and loads scene 0. Run steps that engine by a fixed time until a limit or a
 * quit request, and the destructor takes things down in reverse.
 */
#include "app/common/GameSession.h"

#include <cstdio>
#include <stdexcept>

#include "app/common/DataDirectory.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace app {
namespace {
constexpr float kFixedStep = 1.0f / 60.0f;
}

GameSession::GameSession(const GameOptions& options) : options_(options) {
  // Tests whether a seed was given, not its value, so a seed of 0 counts.
  if (options_.seed) platform::Random::Seed(*options_.seed);
  else platform::Random::SeedFromClock();
  platform::Time::Reset();

  const auto dataDirectory = ResolveDataDirectory(options_.dataDirectory);
  store_ = platform::OpenSqlitePreferenceStore((dataDirectory / "prefs.sqlite3").string());
  content_ = std::make_unique<Content>(options_.assetsDirectory.empty() ? Content::DefaultFolder()
                                                                         : std::filesystem::path(options_.assetsDirectory));
  InstallServices();
  engine_ = std::make_unique<platform::Engine>(content_->SceneBuilder(), static_cast<int>(content_->sceneIds().size()));
  engine_->LoadSceneNow(0);
}

GameSession::~GameSession() {
  // The engine goes first, so the services are still installed while its scene is torn down.
  engine_.reset();
  RemoveServices();
}

void GameSession::InstallServices() {
  platform::ServiceLocator<platform::PreferenceStore>::Install(store_.get());
  platform::Assets::Install(&content_->assets());
}

void GameSession::RemoveServices() {
  platform::ServiceLocator<platform::PreferenceStore>::Install(nullptr);
  platform::Assets::Install(nullptr);
}

int GameSession::Run() {
  // A limit of 0 runs no frame; without a limit only a quit request ends the loop.
  while (!engine_->quitRequested() && (!options_.frames || framesRun_ < *options_.frames)) {
    engine_->RunFrame(kFixedStep);
    ++framesRun_;
  }
  const platform::Scene& scene = engine_->activeScene();
  std::printf("townspot: ran %ld frames (%.1f s of game time) on scene '%s' with %zu objects\n", framesRun_,
              platform::Time::time(), scene.name().c_str(), scene.objectCount());
  return 0;
}

}  // namespace app
