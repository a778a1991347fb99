// A program built outside the game's own CMake project: it builds a small town
// from scene text naming game components, steps it headless, and checks what the
// components did. The game's types are registered by the one call a composition
// root makes; nothing of the game's registers itself.
#include <cmath>
#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "GameTypes.h"
#include "hud/ScaleAnimation.h"
#include "level/NavigationPath.h"
#include "level/RenameChild.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Engine.h"
#include "platform/core/ServiceLocator.h"

namespace {

constexpr const char* kTown = R"([
  {"id": "pulse", "name": "Pulse",
   "components": [{"type": "ScaleAnimation", "scaleMin": 1, "scaleMax": 2, "speed": 1}]},
  {"id": "roads", "name": "Roads", "components": [{"type": "RenameChild", "paths": ["#north", "#south"]}],
   "children": [
     {"id": "north", "components": [{"type": "NavigationPath", "connectingPaths": ["#south"]}]},
     {"id": "south", "components": [{"type": "NavigationPath", "connectingPaths": ["#north"]}]}]}
])";

int Fail(const char* what) {
  std::fprintf(stderr, "townspot_consumer: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  try {
    RegisterGameTypes();
    platform::AssetLibrary assets(".");
    platform::ScopedService<platform::AssetLibrary> assetsScope(assets);
    platform::Engine engine(
        [&](int, platform::Scene& scene) {
          platform::SceneFile::Build(platform::Json::parse(kTown), scene, "town.json", assets);
        },
        1);
    engine.LoadSceneNow(0);
    for (int frame = 0; frame < 30; ++frame) engine.RunFrame(1.0f / 60.0f);

    platform::Scene& scene = engine.activeScene();
    auto* pulse = scene.FindObjectOfType<ScaleAnimation>();
    auto* roads = scene.FindObjectOfType<RenameChild>();
    if (!pulse || !roads) return Fail("the town lost its components");
    // Half a second into a one-second cycle from 1 to 2.
    const float scale = pulse->transform().localScale().x;
    if (std::fabs(scale - 1.5f) > 0.05f) return Fail("the pulse did not follow the game clock");
    if (roads->paths.size() != 2 || !roads->paths[0] || roads->paths[0]->connectingPaths.at(0).get() != roads->paths[1].get())
      return Fail("the road references did not resolve");
    std::printf("townspot_consumer: 30 frames, scale %.2f, %zu roads\n", scale, roads->paths.size());
    return 0;
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
