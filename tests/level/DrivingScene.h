#pragma once
// A running scene built by hand with road paths and vehicles, stepped at 1/60 s.
// Its navigation service records destinations but never moves an agent: a test
// moves a vehicle itself to stand where the agent would have taken it.
#include <string>
#include <vector>

#include "RecordingNavigation.h"
#include "level/NavigationPath.h"
#include "level/Vehicle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

namespace level_test {

class DrivingScene {
 public:
  DrivingScene() : engine_([](int, platform::Scene&) {}, 1), scene_(engine_.LoadEmptyScene()) {}

  platform::Scene& scene() { return scene_; }
  RecordingNavigation& navigation() { return navigation_; }

  // A path object whose children are points at the given world positions.
  NavigationPath& Path(const std::string& name, const std::vector<platform::Vector3>& points) {
    platform::GameObject& object = scene_.CreateGameObject(name);
    auto& path = object.AddComponent<NavigationPath>();
    for (std::size_t i = 0; i < points.size(); ++i)
      scene_.CreateGameObject(name + "." + std::to_string(i), &object.transform()).transform().SetPosition(points[i]);
    path.GetChildTransformInList();
    return path;
  }

  // A vehicle as its template has it: agent disabled, not moving on wake.
  Vehicle& MakeVehicle(const platform::Vector3& at, NavigationPath* defaultPath) {
    platform::GameObject& object = scene_.CreateGameObject("Car");
    object.transform().SetPosition(at);
    Vehicle& vehicle = object.AddComponent<Vehicle>();
    object.AddComponent<platform::NavMeshAgent>().SetEnabled(false);
    object.AddComponent<platform::BoxCollider>();
    object.AddComponent<platform::Rigidbody>();
    vehicle.defaultPath = defaultPath;
    return vehicle;
  }

  void Frame() { engine_.RunFrame(1 / 60.f); }

 private:
  RecordingNavigation navigation_;
  platform::ScopedService<platform::NavigationService> navigationScope_{navigation_};
  platform::Engine engine_;
  platform::Scene& scene_;
};

inline void MoveTo(Vehicle& vehicle, const platform::Vector3& position) { vehicle.transform().SetPosition(position); }

}  // namespace level_test
