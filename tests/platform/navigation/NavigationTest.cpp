/*
 * Drives agents over a navigation mesh built from box-shaped road sources and checks where they
 * go, how they turn, and how they treat each other. A test lays its roads first, then adds cars,
 * which join the crowd as soon as their component exists, then sets destinations and steps the
 * engine frame by frame. The Navigation fixture attaches one RecastNavigation to the engine and
 * installs it as the service the agents find. A derived fixture uses the same ground to check
 * meshes kept on disk, with a fresh service for each run.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using platform::GameObject;
using platform::NavMeshAgent;
using platform::Vector3;

namespace {

// A straight road along x: 40 m long, 7 m wide (two 3.5 m lanes), top face at y = 0.5.
constexpr float kRoadTop = 0.5f;
// The road spans z from -3.5 to 3.5.
constexpr float kRoadHalfWidth = 3.5f;
// Agents keep their centre this far from the edge, so the drivable strip ends at |z| = 3.5 - 0.6 =
// 2.9. The tests add 0.05 m for the mesh's coarseness.
constexpr float kCarRadius = 0.6f;
// Turns seconds into frames, which holds as long as the fixture steps 1/60 s per frame.
constexpr int kFramesPerSecond = 60;
constexpr float kHeightTolerance = 0.03f;  // the mesh's vertical resolution

// Looks for part of a message, and only among warnings: the same words logged at another level do
// not count.
bool Warned(const platform::LogCapture& log, const std::string& part) {
  for (const auto& line : log.Lines())
    if (line.level == platform::LogLevel::Warning && line.text.find(part) != std::string::npos) return true;
  return false;
}

// With the defaults the box is centred at y = 0.4 and 0.2 high, so its top is 0.4 + 0.1 = 0.5,
// which is kRoadTop, and it runs from x = -20 to 20. Changing one of the two means changing the
// other.
void AddRoad(platform::Scene& scene, const Vector3& position = {0, 0.4f, 0}, const Vector3& size = {40, 0.2f, 7}) {
  GameObject& road = scene.CreateGameObject("Road");
  road.transform().SetPosition(position);
  auto& source = road.AddComponent<platform::NavMeshSource>();
  source.size = size;
}

// Call it after the roads are laid, since the agent looks for ground while it is being added. The
// scene owns the car, so the reference ends with the scene.
NavMeshAgent& AddCar(platform::Scene& scene, const Vector3& position, const std::string& name = "Car") {
  GameObject& car = scene.CreateGameObject(name);
  car.transform().SetPosition(position);
  return car.AddComponent<NavMeshAgent>();  // enabled: joins the crowd at once
}

// Scene 0 of the reload test: the road and one car at its west end.
void BuildStripScene(int, platform::Scene& scene) {
  AddRoad(scene);
  AddCar(scene, {-15, kRoadTop, 0});
}

// A main camera 20 m above the road looking straight down at x, seeing about 6 m
// along the road and 11 m across it.
platform::Transform& AddCameraAbove(platform::Scene& scene, float x) {
  GameObject& object = scene.CreateGameObject("Main Camera");
  // The tag is what makes this the main camera, the one the view checks go by.
  object.SetTag("MainCamera");
  object.transform().SetPosition({x, 20, 0});
  // A quarter turn about x tips the forward direction from +z to -y.
  object.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0)));
  // From 20 m, 30 degrees cover 2 * 20 * tan(15) = 10.7 m along the screen's height, and 10.7 *
  // 540 / 960 = 6 m along its width.
  object.AddComponent<platform::Camera>().fieldOfView = 30;
  // The screen size is static and shared by all cameras. Another shape would change how much road
  // is seen.
  platform::Camera::SetScreenSize({540, 960});
  return object.transform();
}

// Heading in degrees: 0 faces +z and 90 faces +x, because x comes first in atan2. It jumps at 180,
// so two yaws may be subtracted only while a car stays clear of that heading, as in the turning
// test.
float Yaw(const platform::Transform& transform) {
  const Vector3 forward = transform.forward();
  return glm::degrees(std::atan2(forward.x, forward.z));
}

class Navigation : public testing_support::EngineFixture {
 protected:
  Navigation() : EngineFixture(BuildStripScene, 1) { navigation_.AttachTo(engine_); }

  // Cuts off any part of a frame: 1.5 seconds are 90 frames.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * kFramesPerSecond)); }

  // Declared before the scope, so it is destroyed after it: the locator never points at a dead
  // service. Both go before the base fixture's engine.
  platform::RecastNavigation navigation_;
  platform::ScopedService<platform::NavigationService> navigationScope_{navigation_};
};

TEST_F(Navigation, AnAgentOnARoadDrivesToItsDestinationAndStaysOnTheSurface) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  NavMeshAgent& car = AddCar(scene, {-15, kRoadTop, 1});
  // An index of 0 or more means the agent has joined the crowd; -1 means it has not.
  ASSERT_GE(car.crowdIndex, 0);
  ASSERT_TRUE(car.SetDestination({15, kRoadTop, -1}));

  for (int frame = 0; frame < 12 * kFramesPerSecond; ++frame) {
    Step();
    const Vector3 at = car.transform().position();
    // Checked in every frame, since a car that leaves the surface or cuts the edge on its way
    // could still arrive correctly.
    ASSERT_NEAR(at.y, kRoadTop, kHeightTolerance) << "frame " << frame;
    ASSERT_LE(std::abs(at.z), kRoadHalfWidth - kCarRadius + 0.05f) << "frame " << frame;
  }
  EXPECT_LT(glm::distance(car.transform().position(), Vector3(15, kRoadTop, -1)), 0.5f);
  // The destination is kept after arrival, so hasDestination does not tell whether the car is
  // still on its way.
  EXPECT_TRUE(car.hasDestination());
}

TEST_F(Navigation, AnAgentTurnsTowardsItsVelocityNoFasterThanItsAngularSpeed) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  NavMeshAgent& car = AddCar(scene, {-15, kRoadTop, 0});  // facing +z, the road runs along +x
  car.angularSpeed = 120;
  ASSERT_TRUE(car.SetDestination({15, kRoadTop, 0}));

  float previousYaw = Yaw(car.transform());
  for (int frame = 0; frame < kFramesPerSecond / 2; ++frame) {
    Step();
    const float yaw = Yaw(car.transform());
    // At 120 degrees per second a frame allows 120 / 60 = 2 degrees; the extra 0.01 covers
    // rounding.
    ASSERT_LE(std::abs(yaw - previousYaw), 120.0f / kFramesPerSecond + 0.01f) << "frame " << frame;
    previousYaw = yaw;
  }
  // 30 frames of 2 degrees make at most 60, so a car already near 90 has snapped round instead of
  // turning. The full quarter needs at least 0.75 s, well within the second that follows.
  EXPECT_LT(previousYaw, 89.0f) << "still turning after half a second";
  StepSeconds(1);
  EXPECT_NEAR(Yaw(car.transform()), 90.0f, 2.0f);  // faces +x
}

TEST_F(Navigation, TwoAgentsDrivingTowardsEachOtherOnOneRoadNeverOverlap) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  NavMeshAgent& east = AddCar(scene, {-15, kRoadTop, 0}, "East");
  NavMeshAgent& west = AddCar(scene, {15, kRoadTop, 0}, "West");
  ASSERT_TRUE(east.SetDestination({15, kRoadTop, 0}));
  ASSERT_TRUE(west.SetDestination({-15, kRoadTop, 0}));

  // Starts larger than any distance on the road, so the first frame replaces it.
  float closest = 1e9f;
  for (int frame = 0; frame < 20 * kFramesPerSecond; ++frame) {
    Step();
    closest = std::min(closest, glm::distance(east.transform().position(), west.transform().position()));
  }
  // Two cars touch when their centres are 1.2 m apart. The crowd steers by avoidance, so a tenth
  // is allowed: 1.08 m.
  EXPECT_GE(closest, 2 * kCarRadius * 0.9f);
  EXPECT_LT(glm::distance(east.transform().position(), Vector3(15, kRoadTop, 0)), 1.0f);
  EXPECT_LT(glm::distance(west.transform().position(), Vector3(-15, kRoadTop, 0)), 1.0f);
}

TEST_F(Navigation, AgentsStandStillWhileTheTimeScaleIsZero) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  NavMeshAgent& car = AddCar(scene, {-15, kRoadTop, 0});
  ASSERT_TRUE(car.SetDestination({15, kRoadTop, 0}));
  // The car has to be moving first, or standing still at time scale zero would prove nothing.
  StepSeconds(1);

  const Vector3 frozenAt = car.transform().position();
  platform::Time::SetTimeScale(0);
  StepSeconds(2);
  // Exact equality: not even a tiny drift is allowed during the pause.
  EXPECT_EQ(car.transform().position(), frozenAt);

  platform::Time::SetTimeScale(1);
  StepSeconds(1);
  // The destination survived the pause, as the car drives on without being sent again.
  EXPECT_GT(car.transform().position().x, frozenAt.x + 1.0f);
}

TEST_F(Navigation, AnAgentDisabledOnTheWayStopsWhereItIs) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  NavMeshAgent& car = AddCar(scene, {-15, kRoadTop, 0});
  ASSERT_TRUE(car.SetDestination({15, kRoadTop, 0}));
  StepSeconds(2);
  // Makes sure the car is really driving when it gets disabled.
  ASSERT_GT(glm::length(car.velocity()), 1.0f);

  car.SetEnabled(false);
  const Vector3 stoppedAt = car.transform().position();
  StepSeconds(2);
  EXPECT_EQ(car.transform().position(), stoppedAt);
  // A disabled agent has left the crowd entirely: it has no index, no velocity and accepts no
  // destination.
  EXPECT_EQ(car.crowdIndex, -1);
  EXPECT_EQ(navigation_.agentCount(), 0);
  EXPECT_EQ(car.velocity(), Vector3(0));
  EXPECT_FALSE(car.SetDestination({15, kRoadTop, 0}));

  // Enabled again, it rejoins where it stopped and drives when sent.
  car.SetEnabled(true);
  StepSeconds(1);
  // It does not resume its old destination. Without a new SetDestination it stays within 5 cm for
  // a whole second.
  EXPECT_NEAR(glm::distance(car.transform().position(), stoppedAt), 0, 0.05f);
  ASSERT_TRUE(car.SetDestination({15, kRoadTop, 0}));
  StepSeconds(1);
  EXPECT_GT(car.transform().position().x, stoppedAt.x + 1.0f);
}

TEST_F(Navigation, ANewTopSpeedTakesEffectWhileDriving) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  NavMeshAgent& car = AddCar(scene, {-18, kRoadTop, 0});
  car.SetSpeed(2);
  ASSERT_TRUE(car.SetDestination({18, kRoadTop, 0}));
  // Long enough to finish speeding up, so the velocity shows the top speed and not the
  // acceleration.
  StepSeconds(2);
  EXPECT_NEAR(glm::length(car.velocity()), 2.0f, 0.2f);

  car.SetSpeed(5);
  StepSeconds(1.5f);
  EXPECT_NEAR(glm::length(car.velocity()), 5.0f, 0.3f);
}

TEST_F(Navigation, ADestinationBesideTheRoadSnapsToTheNearestDrivablePoint) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  NavMeshAgent& car = AddCar(scene, {-10, kRoadTop, 0});

  ASSERT_TRUE(car.SetDestination({0, kRoadTop, 6}));  // 2.5 m beyond the road's edge
  // Returns the snapped point, not the one asked for: z = 6 becomes about 2.9, the edge of the
  // drivable strip.
  const Vector3 snapped = car.destination();
  EXPECT_NEAR(snapped.x, 0, 0.3f);
  EXPECT_NEAR(snapped.y, kRoadTop, kHeightTolerance);
  EXPECT_GT(snapped.z, kRoadHalfWidth - kCarRadius - 0.3f);
  EXPECT_LE(snapped.z, kRoadHalfWidth - kCarRadius + 0.05f);
  StepSeconds(6);
  EXPECT_LT(glm::distance(car.transform().position(), snapped), 0.5f);

  EXPECT_FALSE(car.SetDestination({0, kRoadTop, 40})) << "far from any road";
  // A refused destination leaves the earlier one in force.
  EXPECT_EQ(car.destination(), snapped);
}

TEST_F(Navigation, AnAgentAwayFromTheRoadsStaysPutWithAWarning) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  // Must exist before the car is added, because the warning comes while the agent tries to join.
  platform::LogCapture log;
  NavMeshAgent& car = AddCar(scene, {0, kRoadTop, 30}, "Stray");

  EXPECT_EQ(car.crowdIndex, -1);
  EXPECT_TRUE(Warned(log, "'Stray' is not on the navigation mesh"));
  EXPECT_FALSE(car.SetDestination({0, kRoadTop, 0}));
  StepSeconds(1);
  EXPECT_EQ(car.transform().position(), Vector3(0, kRoadTop, 30));
}

TEST_F(Navigation, AgentsWithoutANavigationServiceFailSoftly) {
  // Install hands back the service it replaces. It is put back at the end, and the checks between
  // are EXPECTs, so a failing one does not skip that step.
  auto* installed = platform::ServiceLocator<platform::NavigationService>::Install(nullptr);
  auto& scene = EmptyScene();
  AddRoad(scene);
  NavMeshAgent& car = AddCar(scene, {-15, kRoadTop, 0});

  EXPECT_FALSE(car.SetDestination({15, kRoadTop, 0}));
  car.SetSpeed(4);
  EXPECT_EQ(car.velocity(), Vector3(0));
  // Leaving and joining again must both cope with the missing service.
  car.SetEnabled(false);
  car.SetEnabled(true);
  platform::ServiceLocator<platform::NavigationService>::Install(installed);
}

TEST_F(Navigation, ASceneReloadDropsEveryAgentAndReusesTheTownsMesh) {
  engine_.LoadSceneNow(0);
  auto* car = scene().Find("Car")->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(car->SetDestination({15, kRoadTop, 0}));
  StepSeconds(1);
  ASSERT_EQ(navigation_.agentCount(), 1);
  // The first mesh for this ground had to be built; the polygon count rules out an empty one.
  EXPECT_FALSE(navigation_.meshStats().fromCache);
  EXPECT_GT(navigation_.meshStats().polygonCount, 0);

  // Only requests the load. After the next Step the old scene is gone and the pointer car dangles,
  // which is why the new car is looked up again.
  platform::SceneManager::LoadScene(0);
  Step();  // the reload happens at the end of this frame
  ASSERT_EQ(navigation_.agentCount(), 1) << "only the new scene's car";
  GameObject& freshCar = *scene().Find("Car");
  EXPECT_EQ(freshCar.transform().position(), Vector3(-15, kRoadTop, 0));
  // The rebuilt scene has the same ground, so the mesh is taken from memory instead of being built
  // a second time.
  EXPECT_TRUE(navigation_.meshStats().fromCache);

  auto* freshAgent = freshCar.GetComponent<NavMeshAgent>();
  ASSERT_TRUE(freshAgent->SetDestination({15, kRoadTop, 0}));
  StepSeconds(1);
  EXPECT_GT(freshCar.transform().position().x, -14.0f);

  engine_.LoadEmptyScene();
  EXPECT_EQ(navigation_.agentCount(), 0);
  // Steps with no agent left, so a leftover reference to a dropped one would show itself here.
  StepSeconds(1);
}

TEST_F(Navigation, ChangedRoadsGiveANewMeshAndAgentsMoveOverToIt) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  NavMeshAgent& car = AddCar(scene, {-15, kRoadTop, 0});
  ASSERT_FALSE(car.SetDestination({0, kRoadTop, 20})) << "no road there yet";

  // The branch covers z from 3 to 27 and the road ends at 3.5, so they overlap by half a metre and
  // the meshes join into one drivable area.
  AddRoad(scene, {0, 0.4f, 15}, {7, 0.2f, 24});  // a branch to the north
  // Tells the service that its mesh no longer matches the ground. The car that joined on the old
  // mesh can then be sent along the branch without being added again.
  navigation_.MarkSourcesChanged();
  ASSERT_TRUE(car.SetDestination({0, kRoadTop, 20}));
  EXPECT_FALSE(navigation_.meshStats().fromCache);
  StepSeconds(12);
  EXPECT_LT(glm::distance(car.transform().position(), Vector3(0, kRoadTop, 20)), 0.5f);
}

// Settings are checked against the view once in a few frames; this is enough for every agent.
constexpr int kViewCheckFrames = 5;

TEST_F(Navigation, AgentsOutOfTheMainCameraViewDriveCheaplyUntilTheyComeIntoView) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  // Over x = -15 the view covers about x = -18 to -12, so the car at 15 is far outside it.
  platform::Transform& camera = AddCameraAbove(scene, -15);
  NavMeshAgent& seen = AddCar(scene, {-15, kRoadTop, 0}, "Seen");
  NavMeshAgent& hidden = AddCar(scene, {15, kRoadTop, 0}, "Hidden");
  ASSERT_TRUE(seen.SetDestination({-12, kRoadTop, 0}));
  ASSERT_TRUE(hidden.SetDestination({18, kRoadTop, 0}));
  // Few enough frames that neither car gets far from where it started.
  Step(kViewCheckFrames);
  EXPECT_TRUE(navigation_.DrivesInViewDetail(seen));
  EXPECT_FALSE(navigation_.DrivesInViewDetail(hidden));

  hidden.SetSpeed(4);  // new driving settings keep the cheap ones of an agent out of view
  Step();
  EXPECT_FALSE(navigation_.DrivesInViewDetail(hidden));

  // Now the other end of the road is in view and the two cars must swap their detail.
  camera.SetPosition({15, 20, 0});
  Step(kViewCheckFrames);
  EXPECT_TRUE(navigation_.DrivesInViewDetail(hidden));
  EXPECT_FALSE(navigation_.DrivesInViewDetail(seen));

  camera.gameObject().SetActive(false);  // no main camera: nothing is known to be out of view
  Step(kViewCheckFrames);
  EXPECT_TRUE(navigation_.DrivesInViewDetail(seen));
  EXPECT_TRUE(navigation_.DrivesInViewDetail(hidden));
}

TEST_F(Navigation, AgentsOutOfViewStillReachTheirDestinationsWithoutDrivingThroughEachOther) {
  auto& scene = EmptyScene();
  AddRoad(scene);
  // The road ends at x = 20, so both cars stay out of view for the whole drive.
  AddCameraAbove(scene, 100);  // looks at empty ground
  NavMeshAgent& slow = AddCar(scene, {-12, kRoadTop, 0}, "Slow");
  NavMeshAgent& fast = AddCar(scene, {-16, kRoadTop, 0}, "Fast");
  // At 1.5 m/s the 27 m to the destination take 18 s, which fits into the 25 s below. The fast car
  // closes the 4 m gap at up to 3.5 m/s, so it catches up early and has to deal with the slow one.
  slow.SetSpeed(1.5f);
  fast.SetSpeed(5);
  ASSERT_TRUE(slow.SetDestination({15, kRoadTop, 0}));
  ASSERT_TRUE(fast.SetDestination({15, kRoadTop, 0}));
  Step(kViewCheckFrames);
  ASSERT_FALSE(navigation_.DrivesInViewDetail(fast));

  float closest = 1e9f;
  for (int frame = 0; frame < 25 * kFramesPerSecond; ++frame) {
    Step();
    const Vector3 at = fast.transform().position();
    ASSERT_LE(std::abs(at.z), kRoadHalfWidth - kCarRadius + 0.05f) << "frame " << frame;
    closest = std::min(closest, glm::distance(at, slow.transform().position()));
  }
  // The cheap driving is allowed to be less exact than in view: 0.8 of the touching distance, or
  // 0.96 m, against 0.9 there.
  EXPECT_GE(closest, 2 * kCarRadius * 0.8f) << "the fast car catches up but does not drive through the slow one";
  EXPECT_LT(glm::distance(slow.transform().position(), Vector3(15, kRoadTop, 0)), 1.5f);
  // Both cars are sent to the same point and cannot both stand on it, hence the wider margin for
  // one of them.
  EXPECT_LT(glm::distance(fast.transform().position(), Vector3(15, kRoadTop, 0)), 2.5f);
}

}  // namespace

// Built meshes kept on disk between runs: each run is a fresh navigation service.
class NavigationDiskCache : public Navigation {
 protected:
  // The process id keeps test runs at the same time apart. Anything left under that name is
  // removed first, so the first Run finds no stored mesh.
  NavigationDiskCache()
      : folder_(std::filesystem::path(testing::TempDir()) / ("townspot-navcache-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    AddRoad(EmptyScene());
  }
  ~NavigationDiskCache() override { std::filesystem::remove_all(folder_); }

  // A run's mesh: whether it came from disk, and its polygon count (0: no mesh).
  std::pair<bool, int> Run(const platform::RecastNavigation::Settings& settings = {}) {
    // A service of its own, which has no mesh in memory: what it does not build can only come from
    // the folder. The folder must be set before RebuildMesh.
    platform::RecastNavigation run(settings);
    run.UseDiskCache(folder_);
    if (!run.RebuildMesh()) return {false, 0};
    Vector3 onMesh;
    EXPECT_TRUE(run.SamplePosition({0, kRoadTop, 0}, 1, onMesh)) << "the mesh is usable";
    return {run.meshStats().fromDisk, run.meshStats().polygonCount};
  }
  // Iterating throws if the folder does not exist, so call it only after a Run has stored
  // something. The order of the files is not defined.
  std::vector<std::filesystem::path> Files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) files.push_back(entry.path());
    return files;
  }

  std::filesystem::path folder_;
};

TEST_F(NavigationDiskCache, TheNextRunReadsTheMeshTheFirstBuiltAndChangesInGroundOrSettingsBuildAnew) {
  const auto [firstFromDisk, polygons] = Run();
  EXPECT_FALSE(firstFromDisk);
  ASSERT_GT(polygons, 0);
  ASSERT_EQ(Files().size(), 1u);
  // The same polygon count shows that the stored mesh is the one that was built.
  EXPECT_EQ(Run(), std::pair(true, polygons));

  platform::RecastNavigation::Settings finer;
  finer.cellSize = 0.15f;
  // A different cell size gives a different mesh, so the file stored for the default settings must
  // not be used.
  EXPECT_FALSE(Run(finer).first) << "other build settings";
  EXPECT_TRUE(Run(finer).first);
  AddRoad(scene(), {0, 0.4f, 15}, {7, 0.2f, 24});
  EXPECT_FALSE(Run().first) << "other ground";
  // One file for each combination: default settings, finer settings, and default settings on the
  // larger ground. New ones do not replace the others.
  EXPECT_EQ(Files().size(), 3u);
}

TEST_F(NavigationDiskCache, ADamagedFileIsRebuiltNeverTrusted) {
  using Damage = std::function<void(const std::filesystem::path&)>;
  // Each entry harms the stored file in another way; the name appears in the message when a check
  // fails.
  const std::pair<const char*, Damage> damages[] = {
      {"cut short", [](const auto& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); }},
      {"a byte flipped", [](const auto& file) {
         // Opened for reading and writing, because opening for writing alone would empty the file.
         std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
         stream.seekg(static_cast<std::streamoff>(std::filesystem::file_size(file) - 10));
         // Flips a single bit. The file keeps its length, so this damage can only be noticed by
         // checking the content.
         const char byte = static_cast<char>(stream.get() ^ 0x40);
         // Seeks back, since reading moved the position on by one, and a file stream needs a seek
         // between a read and a write.
         stream.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) - 10));
         stream.put(byte);
       }},
      {"empty", [](const auto& file) { std::ofstream(file, std::ios::trunc); }},
      {"something else", [](const auto& file) { std::ofstream(file, std::ios::trunc) << "not a mesh at all"; }},
      {"grown", [](const auto& file) { std::ofstream(file, std::ios::app | std::ios::binary) << "tail"; }},
  };
  // Stores a good file and gives the polygon count that every rebuild must reach.
  const int polygons = Run().second;
  for (const auto& [name, damage] : damages) {
    // Relies on there being one file, which holds because each rebuild leaves a good mesh in place
    // of the damaged one for the next round.
    damage(Files().at(0));
    platform::LogCapture log;
    EXPECT_EQ(Run(), std::pair(false, polygons)) << name;
    EXPECT_TRUE(Warned(log, "ignoring the cached mesh")) << name;
    EXPECT_TRUE(Run().first) << name << ": the rebuilt mesh was stored again";
  }
}

TEST_F(NavigationDiskCache, AFolderThatCannotBeWrittenOnlyCostsTheCache) {
  // A plain file takes the folder's path, so the folder can be neither created nor written to.
  std::ofstream(folder_.string()) << "a file where the folder should be";
  platform::LogCapture log;
  EXPECT_EQ(Run().first, false);
  // The second run builds as well, since the first could store nothing.
  EXPECT_EQ(Run().first, false);
  EXPECT_TRUE(Warned(log, "cannot keep the built mesh"));
  std::filesystem::remove(folder_);
}
