// Navigation costs on the default town: building its mesh, and one navigation
// phase (crowd update plus writing poses back) for thousands of driving agents.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "GameTypes.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/core/Random.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Time.h"

namespace {

using platform::Vector3;

// The town's roads alone: every NavMeshSource of the default scene copied with its world pose.
void BuildRoads(platform::Scene& scene) {
  // The assets and the loaded scene live only as long as this call. Just poses, centres and sizes
  // pass into `scene`, so nothing there points back into them.
  platform::AssetLibrary assets(TOWNSPOT_DEFAULT_ASSETS);
  platform::Scene loaded("Town", -1, /*dormant=*/true);
  platform::SceneFile::LoadScene(std::filesystem::path(TOWNSPOT_DEFAULT_ASSETS) / "scenes/main.json", loaded, assets);
  for (const auto& object : loaded.objects())
    for (auto* source : object->GetComponents<platform::NavMeshSource>()) {
      platform::GameObject& road = scene.CreateGameObject("Road");
      road.transform().SetPositionAndRotation(object->transform().position(), object->transform().rotation());
      // The world scale becomes the local scale because the copy is given no parent here: whatever
      // scale the original inherited is folded into this one value.
      road.transform().SetLocalScale(object->transform().lossyScale());
      auto& copy = road.AddComponent<platform::NavMeshSource>();
      copy.center = source->center;
      copy.size = source->size;
    }
}

// Picks a road, each equally likely whatever its area, and then a point on its top face. The list
// must not be empty, since the drawn index is used directly.
Vector3 RandomRoadPoint(const std::vector<platform::NavMeshSource*>& roads) {
  const platform::NavMeshSource& road = *roads[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(roads.size())))];
  Vector3 corners[4];
  road.TopFaceCorners(corners);
  const float u = platform::Random::Range(0.2f, 0.8f), v = platform::Random::Range(0.2f, 0.8f);
  // Corners 1 and 3 are taken as the neighbours of corner 0, so u and v run along two sides of the
  // face. Limits of 0.2 and 0.8 keep the point off the edges: on a 10 by 4 face it lies 2 to 8
  // along and 0.8 to 3.2 across.
  return corners[0] + (corners[1] - corners[0]) * u + (corners[3] - corners[0]) * v;
}

// The engine's scene loader does nothing; the constructor fills an empty scene with the copied
// roads instead. `scope` refers to `navigation` and so is declared after it, which makes it go
// first on destruction.
struct Town {
  platform::Engine engine{[](int, platform::Scene&) {}, 1};
  platform::RecastNavigation navigation;
  platform::ScopedService<platform::NavigationService> scope{navigation};
  Town() {
    platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
    BuildRoads(engine.LoadEmptyScene());
  }
};

void BM_TownMeshBuild(benchmark::State& state) {
  Town town;
  for (auto _ : state) {
    platform::RecastNavigation fresh;  // an empty cache: a real build every time
    // Declared after `fresh`, so the service is withdrawn before the object behind it is destroyed
    // at the end of each iteration.
    platform::ScopedService<platform::NavigationService> scope(fresh);
    benchmark::DoNotOptimize(fresh.RebuildMesh());
    state.counters["polygons"] = fresh.meshStats().polygonCount;
    state.counters["sources"] = fresh.meshStats().sourceCount;
  }
}
BENCHMARK(BM_TownMeshBuild)->Unit(benchmark::kMillisecond);

void BM_NavigationPhase(benchmark::State& state) {
  Town town;
  town.navigation.AttachTo(town.engine);
  // A fixed seed gives the same starts, speeds and destinations in every run, so that timings can
  // be compared.
  platform::Random::Seed(7);
  auto& scene = town.engine.activeScene();
  const auto roads = scene.FindObjectsOfType<platform::NavMeshSource>();
  std::vector<platform::NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    platform::GameObject& car = scene.CreateGameObject("Car");
    car.transform().SetPosition(RandomRoadPoint(roads));
    auto& agent = car.AddComponent<platform::NavMeshAgent>();
    agent.SetSpeed(static_cast<float>(3 + platform::Random::Range(0, 2)));
    agent.SetDestination(RandomRoadPoint(roads));
    agents.push_back(&agent);
  }
  // This benchmark never runs an engine frame, so the time step is set by hand, once, for all the
  // ticks that follow.
  platform::Time::BeginFrame(1.0f / 60.0f);
  // At 1/60 s a tick, 120 ticks are two seconds of game time, spent outside the timed loop.
  for (int i = 0; i < 120; ++i) town.navigation.Tick();  // paths planned, traffic under way
  for (auto _ : state) town.navigation.Tick();
  state.counters["agents"] = town.navigation.agentCount();
  // The rate divides agent ticks by seconds and the inversion turns that into seconds per agent
  // tick: 1000 iterations with 5000 agents in 10 s give 2 microseconds.
  state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * town.navigation.agentCount(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NavigationPhase)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RegisterGameTypes();
  benchmark::Initialize(&argc, argv);
  // A mistyped option ends the program here, before any benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
