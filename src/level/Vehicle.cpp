#include "level/Vehicle.h"

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

void Vehicle::Init_StartMovement(bool isMove) {
  rb = GetComponent<platform::Rigidbody>();
  agent = GetComponent<platform::NavMeshAgent>();
  box_collider = GetComponent<platform::BoxCollider>();
  if (!isMove) return;
  if (!agent) return StopOnBrokenRoad("it has no NavMeshAgent");
  if (!RoadIsUsable(defaultPath)) return;

  agent->SetEnabled(true);
  currentPath = defaultPath;
  isMoveOnWake = true;
  currentPathIndex = StartingPointIndex();
  SendToNextDestination(defaultPath->pathPoints[static_cast<std::size_t>(currentPathIndex)]);
  agent->SetSpeed(static_cast<float>(3 + platform::Random::Range(0, 2)));
}

std::int32_t Vehicle::StartingPointIndex() const {
  const auto& points = defaultPath->pathPoints;
  for (std::size_t k = 0; k < points.size(); ++k)
    if (points[k] && glm::distance(transform().position(), points[k]->transform().position()) <= ReachDistance)
      return static_cast<std::int32_t>(k);
  return 0;
}

void Vehicle::MoveToNext() { SendToNextDestination(destionation); }

void Vehicle::Update() {
  if (!isMoveOnWake) return;
  if (!nextDestintion) return StopOnBrokenRoad("it is set to drive but has no point to drive to");
  const float distance = glm::distance(transform().position(), NextDestinationPosition());
  if (distance > ReachDistance) return;
  AdvanceToNextPoint();
}

void Vehicle::AdvanceToNextPoint() {
  ++currentPathIndex;
  if (currentPathIndex >= static_cast<std::int32_t>(currentPath->pathPoints.size())) {
    const auto& next = currentPath->connectingPaths;
    if (next.empty()) return StopOnBrokenRoad("path '" + currentPath->gameObject().name() + "' has no connecting path");
    const platform::Ref<NavigationPath> chosen = next[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(next.size())))];
    if (!RoadIsUsable(chosen)) return;
    currentPath = chosen;
    currentPathIndex = 0;
  }
  SendToNextDestination(currentPath->pathPoints[static_cast<std::size_t>(currentPathIndex)]);
}

void Vehicle::SendToNextDestination(const platform::Ref<platform::GameObject>& point) {
  nextDestintion = point;
  positionOf_ = nullptr;
  if (agent && point) agent->SetDestination(NextDestinationPosition());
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
