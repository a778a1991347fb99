// Simulation frame cost on the default town with N driving vehicles, headless, with
// the game's services: the whole frame against the floor (the navigation crowd's own
// step for the same agents), a tap at N = 1000, and a preference write to SQLite.
// Beside the timings: how many agents drive on the full settings of a car in the
// camera's view, and how crowded the roads are.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameTypes.h"
#include "level/GameManager.h"
#include "catalogue/Item.h"
#include "level/NavigationPath.h"
#include "level/RenameChild.h"
#include "level/Vehicle.h"
#include "platform/content/AssetLibrary.h"
#include "platform/scene/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/store/PlayerPrefsService.h"
#include "platform/core/Random.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/audio/SilentAudio.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/gl/GlRenderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 600;  // ten seconds of game time: the spawned traffic spreads along its paths

// A fresh temporary directory, removed with its contents on destruction.
struct TemporaryDirectory {
  std::filesystem::path path;
  explicit TemporaryDirectory(const std::string& name)
      : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TemporaryDirectory() { std::filesystem::remove_all(path); }
};

platform::RecastNavigation::Settings NavigationSettings(bool cheapOutOfView) {
  platform::RecastNavigation::Settings settings;
  settings.cheapOutOfView = cheapOutOfView;
  return settings;
}

// The default town with the game's headless services, its own traffic, and more
// vehicles cloned onto the road paths until `drivingVehicles` agents drive. With
// `cheapOutOfView` false every vehicle drives on the full crowd settings, as one in
// the camera's view: the same traffic without the level of detail.
class Town {
 public:
  // `sqliteStore` false: the store is in memory, so a find costs no write to disk.
  Town(int drivingVehicles, bool cheapOutOfView, bool sqliteStore = true)
      : directory_("townspot-framebench"),
        store_(sqliteStore ? platform::OpenSqlitePreferenceStore((directory_.path / "prefs.sqlite3").string())
                           : std::make_unique<platform::MemoryPreferenceStore>()),
        assets_(TOWNSPOT_DEFAULT_ASSETS),
        navigation_(NavigationSettings(cheapOutOfView)),
        engine_([this](int, platform::Scene& scene) {
          platform::SceneFile::LoadScene(assets_.root() / "scenes/main.json", scene, assets_);
        }, 1) {
    platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
    platform::Time::Reset();
    platform::Random::Seed(1);
    navigation_.AttachTo(engine_);
    ticks_.push_back(engine_.AddSystem(platform::FramePhase::Animation, tweens_));
    ticks_.push_back(engine_.AddSystem(platform::FramePhase::Animation, audio_));
    engine_.LoadSceneNow(0);
    engine_.RunFrame(kFrame);  // the level spawns its own traffic in Start
    SpawnUntil(drivingVehicles);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) engine_.RunFrame(kFrame);
  }

  platform::Engine& engine() { return engine_; }
  platform::RecastNavigation& navigation() { return navigation_; }
  platform::PlayerPrefsService& store() { return *store_; }

 private:
  void SpawnUntil(int drivingVehicles) {
    platform::Scene& scene = engine_.activeScene();
    auto* roads = scene.FindObjectOfType<RenameChild>();
    auto* game = scene.FindObjectOfType<GameManager>();
    if (!roads || !game || roads->paths.empty() || game->vehicleList_prefab.empty()) return;
    for (std::size_t i = 0; navigation_.agentCount() < drivingVehicles; ++i) {
      NavigationPath& path = *roads->paths[i % roads->paths.size()];
      const platform::GameObject& model = *game->vehicleList_prefab[i % game->vehicleList_prefab.size()];
      platform::Transform& start = path.pathPoints[0]->transform();
      auto* vehicle = scene.Instantiate(model, start.position(), start.rotation()).GetComponent<Vehicle>();
      vehicle->defaultPath = &path;
      const int before = navigation_.agentCount();
      vehicle->Init_StartMovement(true);
      if (navigation_.agentCount() == before) return;  // the crowd is full or the road broken: stop, do not spin
    }
  }

  TemporaryDirectory directory_;
  std::unique_ptr<platform::PlayerPrefsService> store_;
  platform::ScopedService<platform::PlayerPrefsService> storeScope_{*store_};
  platform::AssetLibrary assets_;
  platform::ScopedService<platform::AssetLibrary> assetsScope_{assets_};
  platform::RecastNavigation navigation_;
  platform::ScopedService<platform::NavigationService> navigationScope_{navigation_};
  platform::TweenSystem tweens_;
  platform::ScopedService<platform::TweenService> tweenScope_{tweens_};
  platform::SilentAudio audio_;
  platform::ScopedService<platform::AudioService> audioScope_{audio_};
  platform::RecordingHaptics haptics_;
  platform::ScopedService<platform::HapticsService> hapticsScope_{haptics_};
  platform::Engine engine_;  // it goes first, while the services it ticks still stand
  std::vector<platform::SystemRegistration> ticks_;
};

// One town at a time (the services are global); the frame and floor runs of one
// kind of town share it. Released by main, before the program's static objects go.
std::unique_ptr<Town> currentTown;
std::pair<int, bool> currentTownKind{-1, false};

void ReleaseTown() {
  currentTown.reset();
  currentTownKind = {-1, false};
}

Town& TownWith(int drivingVehicles, bool cheapOutOfView = true) {
  if (currentTownKind != std::pair(drivingVehicles, cheapOutOfView)) {
    ReleaseTown();
    currentTown = std::make_unique<Town>(drivingVehicles, cheapOutOfView);
    currentTownKind = {drivingVehicles, cheapOutOfView};
  }
  return *currentTown;
}

template <class Work>
double SecondsOf(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Agents driving on the full settings of a car in the main camera's view.
double InViewAgents(Town& town) {
  int count = 0;
  for (const platform::NavMeshAgent* agent : town.engine().activeScene().FindObjectsOfType<platform::NavMeshAgent>())
    count += town.navigation().DrivesInViewDetail(*agent);
  return count;
}

// How crowded the roads are: the mean number of other vehicles within 2 m (closer
// than two car radii: overlapping) and within 6 m (the neighbour range in view).
struct NeighbourCounts {
  double within2m = 0, within6m = 0;
};
NeighbourCounts MeanNeighbours(Town& town) {
  std::vector<platform::Vector3> positions;
  for (const platform::NavMeshAgent* agent : town.engine().activeScene().FindObjectsOfType<platform::NavMeshAgent>())
    if (agent->crowdIndex >= 0) positions.push_back(agent->transform().position());
  NeighbourCounts counts;
  if (positions.empty()) return counts;
  for (const platform::Vector3& a : positions)
    for (const platform::Vector3& b : positions) {
      if (&a == &b) continue;
      const float squared = (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
      counts.within2m += squared < 4.0f;
      counts.within6m += squared < 36.0f;
    }
  counts.within2m /= static_cast<double>(positions.size());
  counts.within6m /= static_cast<double>(positions.size());
  return counts;
}

// The whole frame (input, Start, every Update, tweens, audio, the crowd and its
// write-back) and the floor (the crowd's own step for the same agents), timed on
// the same traffic in every iteration: one crowd step alone, then one whole frame,
// in alternating order so neither always finds the crowd's data warm. The traffic
// thus moves two crowd steps per iteration; the vehicles' Updates still steer it.
// Medians over the iterations; the Time column is the whole frame's mean.
void BM_FrameAgainstCrowd(benchmark::State& state) {
  Town& town = TownWith(static_cast<int>(state.range(0)), state.range(1) != 0);
  std::vector<double> frames, floors;
  for (auto _ : state) {
    const auto floor = [&] { floors.push_back(SecondsOf([&] { town.navigation().AdvanceCrowd(kFrame); })); };
    const auto frame = [&] { frames.push_back(SecondsOf([&] { town.engine().RunFrame(kFrame); })); };
    if (frames.size() % 2 == 0) floor(), frame();
    else frame(), floor();
    state.SetIterationTime(frames.back());
  }
  const double agents = town.navigation().agentCount();
  const double frameMedian = Median(frames) * 1e6, floorMedian = Median(floors) * 1e6;
  state.counters["vehicles"] = agents;
  state.counters["in_view"] = InViewAgents(town);
  const NeighbourCounts near = MeanNeighbours(town);
  state.counters["near_2m"] = near.within2m;
  state.counters["near_6m"] = near.within6m;
  state.counters["frame_us"] = frameMedian;
  state.counters["floor_us"] = floorMedian;
  state.counters["frame_us_per_vehicle"] = frameMedian / agents;
  state.counters["floor_us_per_vehicle"] = floorMedian / agents;
  state.counters["frame_over_floor"] = frameMedian / floorMedian;
}

// The window frame (simulation and drawing, Mesa's software GL under Xvfb) on the
// town with N driving vehicles (0: the level's own traffic), and the triangles it
// sends. `drawn_as_before` 1 draws every instance with the near meshes (no culling,
// no level of detail) and 4x multisampling, as the renderer did before both. The
// last frame of each is saved as townspot-window-N[-before].png in the temp folder.
// Needs a display: run under xvfb-run.
void BM_WindowFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display");
  Town& town = TownWith(static_cast<int>(state.range(0)));
  platform::SdlWindow window(platform::WindowSettings{.vsync = false});
  const bool asBefore = state.range(1) != 0;
  platform::GlRenderer renderer(window, platform::RenderSettings{asBefore ? std::optional(4) : std::nullopt});
  renderer.SetCulling(!asBefore);
  renderer.SetLevelOfDetail(!asBefore);
  platform::SystemRegistration drawing = town.engine().AddSystem(platform::FramePhase::Render, renderer);
  for (int frame = 0; frame < 5; ++frame) town.engine().RunFrame(kFrame);  // shaders compiled, icons made
  std::vector<double> frames;
  for (auto _ : state) {
    frames.push_back(SecondsOf([&] {
      window.PumpEvents();
      town.engine().RunFrame(kFrame);
    }));
    state.SetIterationTime(frames.back());
  }
  // The last frame, to look at against the one drawn as before.
  renderer.SaveScreenshot((std::filesystem::temp_directory_path() /
                           ("townspot-window-" + std::to_string(state.range(0)) + (asBefore ? "-before" : "") + ".png"))
                              .string());
  const platform::RenderStats& stats = renderer.lastFrameStats();
  state.counters["frame_ms"] = Median(frames) * 1e3;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["instances"] = static_cast<double>(stats.shapeCount);
  state.counters["samples"] = renderer.frameSamples();
}

// Screen points of filler vehicles that a tap would hit (not hidden behind a building).
std::vector<platform::Vector3> TappableVehicles(platform::Scene& scene, const platform::Camera& camera) {
  std::vector<platform::Vector3> points;
  for (Vehicle* vehicle : scene.FindObjectsOfType<Vehicle>()) {
    const platform::Vector3 point = camera.WorldToScreenPoint(vehicle->transform().position());
    platform::RaycastHit hit;
    Item* item = point.z > 0 && platform::Physics::Raycast(camera, point, hit) && hit.gameObject()
                     ? hit.gameObject()->GetComponent<Item>()
                     : nullptr;
    if (item && item->_type == Generic::EnumClass::ItemType::none)  // filler: a find would take it away
      points.push_back(point);
  }
  return points;
}

// A tap: the ray from the main camera through a vehicle's screen point, and the
// game's reaction to the Item it hits (a filler: camera shake and a pulse).
void BM_Tap(benchmark::State& state) {
  Town& town = TownWith(static_cast<int>(state.range(0)));
  const platform::Camera* camera = platform::Camera::main();
  auto* game = town.engine().activeScene().FindObjectOfType<GameManager>();
  const auto points = camera ? TappableVehicles(town.engine().activeScene(), *camera) : std::vector<platform::Vector3>{};
  if (points.empty() || !game) return state.SkipWithError("no vehicle under any tap");
  std::size_t next = 0;
  for (auto _ : state) {
    platform::RaycastHit hit;
    platform::Physics::Raycast(*camera, points[next++ % points.size()], hit);
    if (Item* item = hit.gameObject() ? hit.gameObject()->GetComponent<Item>() : nullptr) game->ItemDetected(*item);
  }
  state.counters["tappable"] = static_cast<double>(points.size());
}

// Items of the level's wanted models still in play.
std::vector<Item*> WantedItems(GameManager& game) {
  std::vector<Item*> wanted;
  for (const Items_data& entry : game._currentLvl.items)
    for (const platform::Ref<Item>& item : entry.item_list)
      if (item && item->gameObject().activeInHierarchy()) wanted.push_back(item.get());
  return wanted;
}

// The frame in which a find is stored against the ordinary frame after it, at
// N = 1000. A find counts the vehicle, writes its count to the store, flies its
// icon and updates the HUD; `sqlite` 0 runs the same on an in-memory store, so
// the two runs' difference is what the write to disk adds to that frame. Each
// fresh town has one level's finds (all but the last, which ends the level).
void BM_FindFrame(benchmark::State& state) {
  const bool sqlite = state.range(1) != 0;
  std::vector<double> findFrames, ordinaryFrames;
  for (auto _ : state) {
    ReleaseTown();
    Town town(static_cast<int>(state.range(0)), true, sqlite);
    auto* game = town.engine().activeScene().FindObjectOfType<GameManager>();
    std::vector<Item*> wanted = game ? WantedItems(*game) : std::vector<Item*>{};
    if (wanted.size() < 2) return state.SkipWithError("the level has too few wanted vehicles");
    wanted.pop_back();
    for (Item* item : wanted) {
      findFrames.push_back(SecondsOf([&] {
        game->ItemDetected(*item);
        town.engine().RunFrame(kFrame);
      }));
      ordinaryFrames.push_back(SecondsOf([&] { town.engine().RunFrame(kFrame); }));
      for (int frame = 0; frame < 10; ++frame) town.engine().RunFrame(kFrame);  // the icon lands
    }
  }
  const double find = Median(findFrames) * 1e6, ordinary = Median(ordinaryFrames) * 1e6;
  state.counters["finds"] = static_cast<double>(findFrames.size());
  state.counters["find_frame_us"] = find;
  state.counters["ordinary_frame_us"] = ordinary;
  state.counters["find_adds_us"] = find - ordinary;
}

// One preference write, as the game stores a find: SQLite with WAL and synchronous=NORMAL.
void BM_PreferenceWrite(benchmark::State& state) {
  TemporaryDirectory directory("townspot-prefbench");
  auto store = platform::OpenSqlitePreferenceStore((directory.path / "prefs.sqlite3").string());
  int value = 0;
  for (auto _ : state) store->SetInt("found_count", ++value);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterGameTypes();
  benchmark::Initialize(&argc, argv);
  for (int vehicles : {100, 1000, 5000}) {
    const int iterations = vehicles >= 5000 ? 200 : 600;
    for (int cheapOutOfView : {0, 1})  // the level of detail's own run last: the tap shares its town
      benchmark::RegisterBenchmark("BM_FrameAgainstCrowd", BM_FrameAgainstCrowd)
          ->Args({vehicles, cheapOutOfView})
          ->ArgNames({"vehicles", "cheap_out_of_view"})
          ->UseManualTime()
          ->Iterations(iterations)
          ->Unit(benchmark::kMicrosecond);
    if (vehicles == 1000)
      benchmark::RegisterBenchmark("BM_Tap", BM_Tap)->Arg(vehicles)->Iterations(2000)->Unit(benchmark::kMicrosecond);
  }
  for (int vehicles : {0, 1000})
    for (int asBefore : {1, 0})
      benchmark::RegisterBenchmark("BM_WindowFrame", BM_WindowFrame)
          ->Args({vehicles, asBefore})
          ->ArgNames({"vehicles", "drawn_as_before"})
          ->UseManualTime()
          ->Iterations(60)
          ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PreferenceWrite", BM_PreferenceWrite)->Unit(benchmark::kMicrosecond);
  for (int sqlite : {0, 1})
    benchmark::RegisterBenchmark("BM_FindFrame", BM_FindFrame)
        ->Args({1000, sqlite})
        ->ArgNames({"vehicles", "sqlite"})
        ->Iterations(4)
        ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  ReleaseTown();
  benchmark::Shutdown();
  return 0;
}
