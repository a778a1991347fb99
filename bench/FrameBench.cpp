// Simulation frame cost with N road vehicles in towns of k x k default districts
// (the generator's --district-town, written into the build folder), headless,
// with the game's services. In one run: the traffic step alone, the floor (a bare
// loop over the same arrays that only integrates positions) and the whole frame.
// Beside them: how many of the vehicles move, a tap's ray cast, the window frame,
// and a preference write to SQLite.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "catalogue/Item.h"
#include "level/GameManager.h"
#include "level/NavigationPath.h"
#include "level/RenameChild.h"
#include "level/Vehicle.h"
#include "platform/audio/SilentAudio.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Camera.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/gl/GlRenderer.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "platform/store/PlayerPrefsService.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/tween/TweenSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 600;  // ten seconds of game time: the spawned traffic spreads along its paths
constexpr float kMovingSpeed = 0.5f;  // m/s; slower counts as standing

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

// The scene of a town of `districts` x `districts` default districts: the shipped
// one for a single district, else the one the build wrote.
std::filesystem::path TownScene(const platform::AssetLibrary& assets, int districts) {
  if (districts <= 1) return assets.root() / "scenes/main.json";
  return std::filesystem::path(TOWNSPOT_BENCH_TOWNS) / ("district_town_" + std::to_string(districts) + ".json");
}

// A town with the game's headless services and its traffic, the level's own
// vehicles, and more cloned onto the road paths until `vehicles` drive.
class Town {
 public:
  // `sqliteStore` false: the store is in memory, so a find costs no write to disk.
  Town(int vehicles, int districts, bool sqliteStore = false)
      : directory_("townspot-framebench"),
        store_(sqliteStore ? platform::OpenSqlitePreferenceStore((directory_.path / "prefs.sqlite3").string())
                           : std::make_unique<platform::MemoryPreferenceStore>()),
        assets_(TOWNSPOT_DEFAULT_ASSETS),
        navigation_(platform::RecastNavigation::Settings{}),
        traffic_(navigation_),
        engine_([this, districts](int, platform::Scene& scene) {
          platform::SceneFile::LoadScene(TownScene(assets_, districts), scene, assets_);
        }, 1) {
    platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
    platform::Time::Reset();
    platform::Random::Seed(1);
    traffic_.AttachTo(engine_);
    ticks_.push_back(engine_.AddSystem(platform::FramePhase::Animation, tweens_));
    ticks_.push_back(engine_.AddSystem(platform::FramePhase::Animation, audio_));
    engine_.LoadSceneNow(0);
    engine_.RunFrame(kFrame);  // the level spawns its own traffic in Start
    SpawnUntil(vehicles);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) engine_.RunFrame(kFrame);
  }

  platform::Engine& engine() { return engine_; }
  platform::TrafficSystem& traffic() { return traffic_; }
  int lanes() { return roads() ? static_cast<int>(roads()->paths.size()) : 0; }

  // The share of vehicles that move, and their mean speed.
  struct Flow {
    double moving = 0, meanSpeed = 0;
  };
  Flow flow() const {
    Flow flow;
    const int count = traffic_.vehicleCount();
    for (int i = 0; i < count; ++i) {
      const float speed = traffic_.ViewOf(i).speed;
      flow.moving += speed > kMovingSpeed;
      flow.meanSpeed += speed;
    }
    if (count > 0) flow.moving /= count, flow.meanSpeed /= count;
    return flow;
  }

 private:
  RenameChild* roads() { return engine_.activeScene().FindObjectOfType<RenameChild>(); }

  // Start points inside a junction box are skipped (the game goes further and
  // keeps a vehicle's whole body out of the boxes): a vehicle placed in one holds
  // the box while its way out may be full from the start.
  bool InAJunction(const platform::Vector3& point) const {
    for (const platform::JunctionBox& box : traffic_.junctions())
      if (box.Contains(point.x, point.z)) return true;
    return false;
  }

  // Round r puts one vehicle on every lane, at its points 0, 2, 4, 1, 3 in turn,
  // so that new vehicles start apart from each other.
  void SpawnUntil(int vehicles) {
    platform::Scene& scene = engine_.activeScene();
    auto* game = scene.FindObjectOfType<GameManager>();
    if (!roads() || !game || roads()->paths.empty() || game->vehicleList_prefab.empty()) return;
    const std::vector<platform::Ref<NavigationPath>>& paths = roads()->paths;
    for (std::size_t i = 0; traffic_.vehicleCount() < vehicles; ++i) {
      NavigationPath& path = *paths[i % paths.size()];
      const std::size_t round = i / paths.size();
      const std::size_t points = path.pathPoints.size(), evens = (points + 1) / 2;
      const std::size_t point = (round < evens ? 2 * round : 2 * (round - evens) + 1) % points;
      const platform::GameObject& model = *game->vehicleList_prefab[i % game->vehicleList_prefab.size()];
      platform::Transform& start = path.pathPoints[point]->transform();
      if (InAJunction(start.position())) {
        if (round > 4 * points) return;  // every point tried: the town holds no more
        continue;
      }
      auto* vehicle = scene.Instantiate(model, start.position(), start.rotation()).GetComponent<Vehicle>();
      vehicle->defaultPath = &path;
      const int before = traffic_.vehicleCount();
      vehicle->Init_StartMovement(true);
      if (traffic_.vehicleCount() == before) return;  // the road is broken: stop, do not spin
    }
  }

  TemporaryDirectory directory_;
  std::unique_ptr<platform::PlayerPrefsService> store_;
  platform::ScopedService<platform::PlayerPrefsService> storeScope_{*store_};
  platform::AssetLibrary assets_;
  platform::ScopedService<platform::AssetLibrary> assetsScope_{assets_};
  platform::RecastNavigation navigation_;
  platform::TrafficSystem traffic_;
  platform::ScopedService<platform::NavigationService> navigationScope_{traffic_};
  platform::TweenSystem tweens_;
  platform::ScopedService<platform::TweenService> tweenScope_{tweens_};
  platform::SilentAudio audio_;
  platform::ScopedService<platform::AudioService> audioScope_{audio_};
  platform::RecordingHaptics haptics_;
  platform::ScopedService<platform::HapticsService> hapticsScope_{haptics_};
  platform::Engine engine_;  // it goes first, while the services it ticks still stand
  std::vector<platform::SystemRegistration> ticks_;
};

// One town at a time (the services are global); the runs of one kind share it.
// Released by main, before the program's static objects go.
std::unique_ptr<Town> currentTown;
std::pair<int, int> currentTownKind{-1, -1};

void ReleaseTown() {
  currentTown.reset();
  currentTownKind = {-1, -1};
}

Town& TownWith(int vehicles, int districts) {
  if (currentTownKind != std::pair(vehicles, districts)) {
    ReleaseTown();
    currentTown = std::make_unique<Town>(vehicles, districts);
    currentTownKind = {vehicles, districts};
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

// What one district holds: N vehicles in the default town (0: the level's own
// traffic alone), and how many of them move after ten seconds of game time (the
// warm-up) and over the last ten seconds of the minute after it.
void BM_Capacity(benchmark::State& state) {
  constexpr int kMinute = 3600, kLastTenSeconds = 600;
  for (auto _ : state) {
    ReleaseTown();
    Town town(static_cast<int>(state.range(0)), 1);
    state.counters["moving_share_at_10s"] = town.flow().moving;
    double moving = 0, speed = 0;
    for (int frame = 0; frame < kMinute; ++frame) {
      town.engine().RunFrame(kFrame);
      if (frame < kMinute - kLastTenSeconds) continue;
      const Town::Flow flow = town.flow();
      moving += flow.moving / kLastTenSeconds;
      speed += flow.meanSpeed / kLastTenSeconds;
    }
    state.counters["vehicles"] = town.traffic().vehicleCount();
    state.counters["per_lane"] = static_cast<double>(town.traffic().vehicleCount()) / town.lanes();
    state.counters["moving_share"] = moving;
    state.counters["mean_speed"] = speed;
  }
}

// The traffic step alone (no write-back), the write-back of the poses it moved
// (timed right after it), the floor and the whole frame (Engine::RunFrame(1/60):
// every Update, tweens, audio, the traffic step and its write-back), each timed
// once per iteration, in an order that turns round every
// iteration so that none always finds the arrays warm. The traffic thus moves
// two steps and a floor's worth per iteration. Medians over the iterations; the
// Time column is the whole frame's mean.
void BM_TrafficFrame(benchmark::State& state) {
  const int districts = static_cast<int>(state.range(1));
  Town& town = TownWith(static_cast<int>(state.range(0)), districts);
  std::vector<double> steps, writes, floors, frames;
  for (auto _ : state) {
    const auto step = [&] {
      steps.push_back(SecondsOf([&] { town.traffic().Advance(kFrame); }));
      writes.push_back(SecondsOf([&] { town.traffic().WriteBack(); }));
    };
    const auto floor = [&] { floors.push_back(SecondsOf([&] { town.traffic().AdvanceFloor(kFrame); })); };
    const auto frame = [&] { frames.push_back(SecondsOf([&] { town.engine().RunFrame(kFrame); })); };
    switch (frames.size() % 3) {
      case 0: step(), floor(), frame(); break;
      case 1: floor(), frame(), step(); break;
      default: frame(), step(), floor(); break;
    }
    state.SetIterationTime(frames.back());
  }
  const double vehicles = town.traffic().vehicleCount();
  const double step = Median(steps) * 1e6, floor = Median(floors) * 1e6, frame = Median(frames) * 1e6;
  const double writeBack = Median(writes) * 1e6;
  const Town::Flow flow = town.flow();
  state.counters["vehicles"] = vehicles;
  state.counters["per_lane"] = vehicles / town.lanes();
  state.counters["moving_share"] = flow.moving;
  state.counters["step_us"] = step;
  state.counters["floor_us"] = floor;
  state.counters["write_back_us"] = writeBack;
  state.counters["frame_us"] = frame;
  state.counters["frame_us_per_vehicle"] = frame / vehicles;
  state.counters["step_over_floor"] = step / floor;
  state.counters["frame_over_step"] = frame / step;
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
  Town& town = TownWith(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const platform::Camera* camera = platform::Camera::main();
  auto* game = town.engine().activeScene().FindObjectOfType<GameManager>();
  const auto points = camera ? TappableVehicles(town.engine().activeScene(), *camera) : std::vector<platform::Vector3>{};
  if (points.empty() || !game) return state.SkipWithError("no vehicle under any tap");
  std::size_t next = 0;
  const auto tap = [&] {
    platform::RaycastHit hit;
    platform::Physics::Raycast(*camera, points[next++ % points.size()], hit);
    if (Item* item = hit.gameObject() ? hit.gameObject()->GetComponent<Item>() : nullptr) game->ItemDetected(*item);
  };
  // The level's first wrong tap gives the camera its shaker, a component added
  // in the middle of the scene's order, after which the next cast files every
  // collider anew: timed apart from the taps that follow.
  const double first = SecondsOf(tap) + SecondsOf(tap);
  for (auto _ : state) tap();
  state.counters["tappable"] = static_cast<double>(points.size());
  state.counters["first_two_taps_us"] = first * 1e6;
}

// The tap's ray cast alone, through the grid and through every collider, on
// the same taps; the grid is brought up to the vehicles' new places every frame.
void BM_RayCast(benchmark::State& state) {
  Town& town = TownWith(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const bool everyCollider = state.range(2) != 0;
  const platform::Camera* camera = platform::Camera::main();
  const auto points = camera ? TappableVehicles(town.engine().activeScene(), *camera) : std::vector<platform::Vector3>{};
  if (points.empty()) return state.SkipWithError("no vehicle under any tap");
  std::size_t next = 0;
  int hits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    town.engine().RunFrame(kFrame);
    state.ResumeTiming();
    platform::RaycastHit hit;
    const platform::Ray ray = camera->ScreenPointToRay(points[next++ % points.size()]);
    hits += everyCollider ? platform::Physics::RaycastEveryCollider(ray, hit) : platform::Physics::Raycast(ray, hit);
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// The window frame (simulation and drawing, Mesa's software GL under Xvfb) on the
// default town with N driving vehicles (0: the level's own traffic), and the
// triangles it sends. The last frame is saved as townspot-window-N.png in the
// temp folder. Needs a display: run under xvfb-run.
void BM_WindowFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no display");
  Town& town = TownWith(static_cast<int>(state.range(0)), 1);
  platform::SdlWindow window(platform::WindowSettings{.vsync = false});
  platform::GlRenderer renderer(window, platform::RenderSettings{std::nullopt});
  platform::SystemRegistration drawing = town.engine().AddSystem(platform::FramePhase::Render, renderer);
  // Shaders compiled, icons made, and every model in view baked at once: at the
  // game's budget a model a frame bakes for some milliseconds, for the first
  // dozens of frames, and the figure is of the frames after.
  renderer.SetBakingPerFrame(std::chrono::microseconds::max());
  constexpr int kMostWarmUpFrames = 200;
  std::size_t lastTriangles = 0;
  for (int frame = 0, steady = 0; frame < kMostWarmUpFrames && steady < 5; ++frame) {
    town.engine().RunFrame(kFrame);
    const std::size_t triangles = renderer.lastFrameStats().triangles;
    steady = triangles == lastTriangles ? steady + 1 : 0;
    lastTriangles = triangles;
  }
  renderer.SetBakingPerFrame(platform::GlRenderer::kBakingPerFrame);
  std::vector<double> frames;
  for (auto _ : state) {
    frames.push_back(SecondsOf([&] {
      window.PumpEvents();
      town.engine().RunFrame(kFrame);
    }));
    state.SetIterationTime(frames.back());
  }
  renderer.SaveScreenshot(
      (std::filesystem::temp_directory_path() / ("townspot-window-" + std::to_string(state.range(0)) + ".png")).string());
  const platform::RenderStats& stats = renderer.lastFrameStats();
  state.counters["frame_ms"] = Median(frames) * 1e3;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["instances"] = static_cast<double>(stats.shapeCount);
  state.counters["distant"] = static_cast<double>(stats.distantCount);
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
// N = 1000 in the default town. A find counts the vehicle, writes its count to
// the store, flies its icon and updates the HUD; `sqlite` 0 runs the same on an
// in-memory store, so the two runs' difference is what the write to disk adds.
void BM_FindFrame(benchmark::State& state) {
  const bool sqlite = state.range(1) != 0;
  std::vector<double> findFrames, ordinaryFrames;
  for (auto _ : state) {
    ReleaseTown();
    Town town(static_cast<int>(state.range(0)), 1, sqlite);
    auto* game = town.engine().activeScene().FindObjectOfType<GameManager>();
    std::vector<Item*> wanted = game ? WantedItems(*game) : std::vector<Item*>{};
    if (wanted.size() < 2) return state.SkipWithError("the level has too few wanted vehicles");
    wanted.pop_back();  // the last would end the level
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

// Towns sized for the traffic: k x k districts, k chosen so that every run holds
// about as many vehicles per lane (see bench/RESULTS.md for how k was chosen).
struct TrafficRun {
  int vehicles, districts, iterations;
};
constexpr TrafficRun kTrafficRuns[] = {{1000, TOWNSPOT_DISTRICTS_1000, 300},
                                       {5000, TOWNSPOT_DISTRICTS_5000, 150},
                                       {10000, TOWNSPOT_DISTRICTS_10000, 100}};

}  // namespace

int main(int argc, char** argv) {
  RegisterGameTypes();
  benchmark::Initialize(&argc, argv);
  for (int vehicles : {0, 50, 100, 150, 250, 450})
    benchmark::RegisterBenchmark("BM_Capacity", BM_Capacity)->Arg(vehicles)->ArgName("vehicles")->Iterations(1);
  for (const TrafficRun& run : kTrafficRuns) {
    benchmark::RegisterBenchmark("BM_TrafficFrame", BM_TrafficFrame)
        ->Args({run.vehicles, run.districts})
        ->ArgNames({"vehicles", "districts"})
        ->UseManualTime()
        ->Iterations(run.iterations)
        ->Unit(benchmark::kMicrosecond);
    for (int everyCollider : {0, 1})
      benchmark::RegisterBenchmark("BM_RayCast", BM_RayCast)  // shares the town just measured
          ->Args({run.vehicles, run.districts, everyCollider})
          ->ArgNames({"vehicles", "districts", "every_collider"})
          ->Iterations(200)
          ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Tap", BM_Tap)
        ->Args({run.vehicles, run.districts})
        ->ArgNames({"vehicles", "districts"})
        ->Iterations(2000)
        ->Unit(benchmark::kMicrosecond);
  }
  for (int vehicles : {0, 1000})
    benchmark::RegisterBenchmark("BM_WindowFrame", BM_WindowFrame)
        ->Arg(vehicles)
        ->ArgName("vehicles")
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
