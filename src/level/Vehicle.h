#pragma once
// Drives its object along the road network: the navigation agent heads for one
// point of the current path at a time, and at the path's end the vehicle goes on
// to a randomly drawn connecting path, for as long as the level lasts.
// A vehicle that is never started stands where it was placed.
#include <cstdint>
#include <optional>
#include <string>

#include "level/NavigationPath.h"
#include "platform/content/Asset.h"
#include "platform/physics/BoxCollider.h"
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

class Vehicle : public platform::Component {
 public:
  // A point within this distance (world units) counts as reached.
  static constexpr float ReachDistance = 2.0f;
  // Seconds it waits for room on the road it means to take before it takes another.
  static constexpr float RerouteAfter = 8.0f;

  platform::Ref<platform::Rigidbody> rb;
  platform::Ref<platform::NavMeshAgent> agent;
  platform::Ref<platform::BoxCollider> box_collider;
  bool isMoveOnWake = false;  // true while following the paths; templates keep it false
  platform::Ref<NavigationPath> defaultPath;
  platform::Ref<platform::Sprite> vehicleImage;
  platform::Ref<NavigationPath> currentPath;
  std::int32_t currentPathIndex = 0;  // in currentPath's points, of the point driven to
  platform::Ref<platform::GameObject> nextDestintion;
  platform::Ref<platform::GameObject> destionation;  // target of "StartMovement"
  // Models of one group differ only in paint and small parts, so that from above one
  // passes for another; empty for a model that looks like no other.
  std::string lookalikeGroup;
  // What the player reads on the model's task card, e.g. "Red sedan".
  std::string modelName;
  std::string modelNameId;  // the name in the string table; modelName shows without it

  // Called once on a fresh clone whose defaultPath is set: drives from the path's
  // first point (or the one it stands on) at 3 or 4 units per second when isMove,
  // else leaves it standing.
  void Init_StartMovement(bool isMove);
  // Drives on along `path` from its point `pointIndex`, as from wherever it
  // stands (out of a parking lot onto the road).
  void JoinRoad(NavigationPath& path, std::int32_t pointIndex);
  // Stops following the paths; its agent is left as it is (steered by a lot).
  void LeaveRoad();
  // Authoring command "StartMovement": sends the vehicle to `destionation`.
  void MoveToNext();

  void Update() override;
  // Vehicles do not react to touching each other.
  void OnTriggerEnter(platform::Collider&) override {}

  static void DescribeFields(platform::FieldList<Vehicle>& fields);

 private:
  std::int32_t StartingPointIndex() const;
  void SendToNextDestination(const platform::Ref<platform::GameObject>& point, bool onPath);
  platform::Ref<NavigationPath> ChooseConnectingPath();
  void DriveOnAlong(NavigationPath& path, std::size_t first, std::size_t count);
  void TakeAnotherWay();
  void AdvanceToNextPoint();
  bool RoadIsUsable(const platform::Ref<NavigationPath>& path);
  platform::Vector3 NextDestinationPosition();
  void SetUpcomingPath(const platform::Ref<NavigationPath>& path);
  // Broken authored data stops the vehicle with one warning instead of failing every frame.
  void StopOnBrokenRoad(const std::string& problem);

  // Where nextDestintion stands, and the object that was for: a path point stays put.
  const platform::GameObject* positionOf_ = nullptr;
  platform::Vector3 destinationPosition_{0};
  // The connecting path drawn while heading for the current path's last point.
  platform::Ref<NavigationPath> upcomingPath_;
  // Where upcomingPath_ starts, kept since it is looked at every frame; both are
  // set only through SetUpcomingPath.
  std::optional<platform::Vector3> upcomingStart_;
};
