#pragma once
// Road traffic: moves every NavMeshAgent along the route that Detour plans on
// the navigation mesh to its destination, as a vehicle rather than a disc.
//
// Vehicles live in flat arrays and are stepped in one pass in FramePhase::Navigation
// (game time), then their poses are written to their objects once:
// - each drives along its heading, which turns towards the route at most at the
//   rate its length allows (v / turning radius), so nothing spins or slides;
// - it keeps a gap to whatever is ahead of its body with the intelligent driver
//   model (parameters by size: long vehicles are slower, keep longer gaps);
// - a junction box is entered only with a grant for the quarters of the box its
//   turn drives over, first come first served, and only when its way out has
//   room for its body beyond the box, so that nobody stands in a box (the rule
//   in full is in TrafficSystem.cpp); routes turn through a box on a quarter
//   circle from lane to lane;
// - a move that would make its footprint overlap another's is not made; one
//   standing in the way of a vehicle crossing a junction backs up for it.
// Mesh queries go to the RecastNavigation given at construction.
#include <memory>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/SystemRegistration.h"
#include "platform/navigation/NavigationService.h"
#include "platform/traffic/Footprint.h"

namespace platform {

class Engine;
class RecastNavigation;

class TrafficSystem final : public NavigationService, public FrameSystem {
 public:
  // What the debug view draws of one vehicle.
  struct VehicleView {
    Footprint footprint;
    float speed;
    float gap;            // to what is ahead, metres; negative when nothing is in range
    int heldJunction;     // -1 when none
    bool waitingAtJunction;
  };

  explicit TrafficSystem(RecastNavigation& mesh);
  ~TrafficSystem() override;
  TrafficSystem(const TrafficSystem&) = delete;
  TrafficSystem& operator=(const TrafficSystem&) = delete;

  void AttachTo(Engine& engine);

  int vehicleCount() const;
  const std::vector<JunctionBox>& junctions() const;
  VehicleView ViewOf(int index) const;
  // Steps the traffic by `seconds` without writing poses back.
  void Advance(float seconds);
  // Writes the poses of the vehicles that moved since the last write to their objects.
  void WriteBack();
  // The floor the step is measured against: the same arrays, positions only
  // integrated along the heading.
  void AdvanceFloor(float seconds);

  // NavigationService
  void MarkSourcesChanged() override;
  bool SamplePosition(const Vector3& point, float maxDistance, Vector3& onMesh) override;
  bool AddAgent(NavMeshAgent& agent) override;
  void RemoveAgent(NavMeshAgent& agent) override;
  bool SetAgentDestination(NavMeshAgent& agent, const Vector3& point, Vector3& snapped) override;
  bool ExtendAgentRoute(NavMeshAgent& agent, const Vector3& point) override;
  void UpdateAgentSettings(NavMeshAgent& agent) override;
  Vector3 AgentVelocity(const NavMeshAgent& agent) const override;
  float AgentWaitingForRoom(const NavMeshAgent& agent) const override;
  void SetJunctions(const std::vector<JunctionBox>& junctions) override;
  void SetSpeedShare(float share) override;
  bool SetAgentPose(NavMeshAgent& agent, const Vector3& position, float yaw) override;
  // Its lane ahead (the route, blue), its body (green driving, red held at a stop
  // line, yellow crossing), the gap to what it follows (orange) and the junction box it holds.
  void DrawAgentGizmos(const NavMeshAgent& agent, GizmoDrawer& drawer) const override;

  // FrameSystem
  void Tick() override;
  void OnSceneUnloading() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  SystemRegistration navigationTick_;
};

}  // namespace platform
