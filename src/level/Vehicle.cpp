#include "level/Vehicle.h"

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

bool Reached(const platform::Vector3& at, const platform::Vector3& point) {
  const platform::Vector3 apart = at - point;
  return glm::dot(apart, apart) <= Vehicle::ReachDistance * Vehicle::ReachDistance;
}

}  // namespace

void Vehicle::Init_StartMovement(bool isMove) {
  rb = GetComponent<platform::Rigidbody>();
  agent = GetComponent<platform::NavMeshAgent>();
  box_collider = GetComponent<platform::BoxCollider>();
  if (!isMove) return;
  if (!agent) return StopOnBrokenRoad("it has no NavMeshAgent");
  if (!RoadIsUsable(defaultPath)) return;

  JoinRoad(*defaultPath, StartingPointIndex());
  agent->SetSpeed(static_cast<float>(3 + platform::Random::Range(0, 2)));
}

void Vehicle::JoinRoad(NavigationPath& path, std::int32_t pointIndex) {
  if (!agent || pointIndex < 0 || static_cast<std::size_t>(pointIndex) >= path.pathPoints.size()) return;
  agent->SetEnabled(true);
  currentPath = &path;
  currentPathIndex = pointIndex;
  SetUpcomingPath(nullptr);
  isMoveOnWake = true;
  SendToNextDestination(path.pathPoints[static_cast<std::size_t>(pointIndex)], true);
}

void Vehicle::LeaveRoad() {
  isMoveOnWake = false;
  SetUpcomingPath(nullptr);
}

std::int32_t Vehicle::StartingPointIndex() const {
  const auto& points = defaultPath->pathPoints;
  for (std::size_t k = 0; k < points.size(); ++k)
    if (points[k] && glm::distance(transform().position(), points[k]->transform().position()) <= ReachDistance)
      return static_cast<std::int32_t>(k);
  return 0;
}

void Vehicle::MoveToNext() {
  SetUpcomingPath(nullptr);
  SendToNextDestination(destionation, false);
}

void Vehicle::Update() {
  if (!isMoveOnWake) return;
  if (!nextDestintion) return StopOnBrokenRoad("it is set to drive but has no point to drive to");
  const NavigationPath* upcoming = upcomingPath_.get();
  if (upcoming && agent && agent->waitingForRoom() > RerouteAfter) {
    TakeAnotherWay();
    upcoming = upcomingPath_.get();
  }
  const platform::Vector3 at = transform().position();
  if (Reached(at, NextDestinationPosition())) return AdvanceToNextPoint();
  // A turn's route may cut past the last point of the path: the next road's first point counts too.
  if (upcoming && upcoming != currentPath.get() && upcomingStart_ && Reached(at, *upcomingStart_)) AdvanceToNextPoint();
}

void Vehicle::SetUpcomingPath(const platform::Ref<NavigationPath>& path) {
  upcomingPath_ = path;
  upcomingStart_.reset();
  if (path && !path->pathPoints.empty()) upcomingStart_ = path->PointPosition(0);
}

void Vehicle::AdvanceToNextPoint() {
  ++currentPathIndex;
  if (currentPathIndex >= static_cast<std::int32_t>(currentPath->pathPoints.size())) {
    const platform::Ref<NavigationPath> chosen = upcomingPath_ ? upcomingPath_ : ChooseConnectingPath();
    SetUpcomingPath(nullptr);
    if (!chosen || !RoadIsUsable(chosen)) return;
    currentPath = chosen;
    currentPathIndex = 0;
  }
  SendToNextDestination(currentPath->pathPoints[static_cast<std::size_t>(currentPathIndex)], true);
}

platform::Ref<NavigationPath> Vehicle::ChooseConnectingPath() {
  const auto& next = currentPath->connectingPaths;
  if (next.empty()) {
    StopOnBrokenRoad("path '" + currentPath->gameObject().name() + "' has no connecting path");
    return nullptr;
  }
  return next[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(next.size())))];
}

// Heading for the last point of its path, the vehicle already picks the road it
// takes next and has its route go on through the junction: the traffic then knows
// which way it leaves before it has to wait for its turn.
void Vehicle::SendToNextDestination(const platform::Ref<platform::GameObject>& point, bool onPath) {
  nextDestintion = point;
  positionOf_ = nullptr;
  if (!agent || !point) return;
  agent->SetDestination(NextDestinationPosition());
  if (!onPath || !currentPath) return;
  const auto index = static_cast<std::size_t>(currentPathIndex);
  const auto& points = currentPath->pathPoints;
  if (index + 1 == points.size() && !currentPath->connectingPaths.empty()) {
    SetUpcomingPath(ChooseConnectingPath());
    if (upcomingPath_) DriveOnAlong(*upcomingPath_, 0, 2);
  } else if (index == 0 && points.size() > 1) {
    DriveOnAlong(*currentPath, 1, 1);  // still crossing the junction at the path's start
  }
}

// Its way out of the junction ahead stays full (the streets round a block can
// fill up and wait on each other): it takes another road, if there is one.
void Vehicle::TakeAnotherWay() {
  const auto& next = currentPath->connectingPaths;
  std::vector<platform::Ref<NavigationPath>> others;
  for (const auto& path : next)
    if (path && path != upcomingPath_ && !path->pathPoints.empty()) others.push_back(path);
  if (others.empty()) return;
  SetUpcomingPath(others[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(others.size())))]);
  agent->SetDestination(NextDestinationPosition());
  DriveOnAlong(*upcomingPath_, 0, 2);
}

// Plans the route on along `count` points of `path` from `first`: beyond a junction
// two, since the second tells which way the first leads on.
void Vehicle::DriveOnAlong(NavigationPath& path, std::size_t first, std::size_t count) {
  for (std::size_t k = first; k < std::min(first + count, path.pathPoints.size()) && path.pathPoints[k]; ++k)
    if (!agent->DriveOnTo(path.PointPosition(k))) return;
}

platform::Vector3 Vehicle::NextDestinationPosition() {
  if (positionOf_ != nextDestintion.get()) {
    const bool onPath = currentPath && currentPathIndex >= 0 &&
                        static_cast<std::size_t>(currentPathIndex) < currentPath->pathPoints.size() &&
                        currentPath->pathPoints[static_cast<std::size_t>(currentPathIndex)] == nextDestintion;
    destinationPosition_ = onPath ? currentPath->PointPosition(static_cast<std::size_t>(currentPathIndex))
                                  : nextDestintion->transform().position();
    positionOf_ = nextDestintion.get();
  }
  return destinationPosition_;
}

bool Vehicle::RoadIsUsable(const platform::Ref<NavigationPath>& path) {
  if (!path) {
    StopOnBrokenRoad("a path it should drive on is missing");
    return false;
  }
  if (path->pathPoints.empty()) {
    StopOnBrokenRoad("path '" + path->gameObject().name() + "' has no points");
    return false;
  }
  return true;
}

void Vehicle::StopOnBrokenRoad(const std::string& problem) {
  isMoveOnWake = false;
  platform::Log::Warning("Vehicle '" + gameObject().name() + "' stops: " + problem);
}
