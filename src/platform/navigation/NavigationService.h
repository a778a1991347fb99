#pragma once
// The navigation mesh and the agents that drive over it. Optional (see
// ServiceLocator.h): NavMeshAgent and NavMeshSource are its face, and with none
// installed they do nothing and an agent never reaches the mesh.
// All calls on the main thread; positions in world units (metres), speeds in
// units per second. Agents move in the frame's navigation phase, on game time.
#include <vector>

#include "platform/core/math/Math.h"
#include "platform/core/ServiceLocator.h"

namespace platform {

class GizmoDrawer;
class NavMeshAgent;

// A junction's box on the ground, axis-aligned: vehicles cross it one
// approach at a time (see TrafficSystem).
struct JunctionBox {
  float minX, minZ, maxX, maxZ;

  // Whether (x, z) lies inside the box grown by `margin` on every side (shrunk when negative).
  bool Contains(float x, float z, float margin = 0) const {
    return x > minX - margin && x < maxX + margin && z > minZ - margin && z < maxZ + margin;
  }
};

class NavigationService {
 public:
  virtual ~NavigationService() = default;

  // The set of enabled NavMeshSources changed (or one was edited); the mesh is
  // rebuilt from the running scene the next time it is needed.
  virtual void MarkSourcesChanged() = 0;
  // The point of the mesh nearest to `point` within `maxDistance` (horizontally;
  // vertically within the same distance). False, with `onMesh` untouched, when none.
  virtual bool SamplePosition(const Vector3& point, float maxDistance, Vector3& onMesh) = 0;

  // Puts the agent on the mesh at its object's position (snapped). Sets
  // agent.crowdIndex; false, with one warning on the log, when the object is not
  // near the mesh or the crowd is full. Called from NavMeshAgent::OnEnable.
  virtual bool AddAgent(NavMeshAgent& agent) = 0;
  // Takes the agent off the mesh; its object stays where it is. No-op when not added.
  virtual void RemoveAgent(NavMeshAgent& agent) = 0;
  // Snaps `point` to the mesh and asks for a path there; `snapped` receives the
  // snapped point. False when the agent is not on the mesh or no mesh is near the point.
  virtual bool SetAgentDestination(NavMeshAgent& agent, const Vector3& point, Vector3& snapped) = 0;
  // Plans on from the end of the agent's route to `point` and appends it; a
  // service that moves agents one destination at a time says false.
  virtual bool ExtendAgentRoute(NavMeshAgent& /*agent*/, const Vector3& /*point*/) { return false; }
  // Seconds the agent has stood at a junction because its way out is full; 0 when it is not.
  virtual float AgentWaitingForRoom(const NavMeshAgent& /*agent*/) const { return 0; }
  // Re-reads the agent's authored driving settings (speed, acceleration, radius, ...).
  virtual void UpdateAgentSettings(NavMeshAgent& agent) = 0;
  // Current velocity of an added agent, units per second; zero otherwise.
  virtual Vector3 AgentVelocity(const NavMeshAgent& agent) const = 0;
  // The road network's junctions, replacing any given before. Services that
  // steer agents around each other anyway ignore them.
  virtual void SetJunctions(const std::vector<JunctionBox>& /*junctions*/) {}
  // Every agent's top speed times `share` (1 = as authored), for calmer traffic.
  virtual void SetSpeedShare(float /*share*/) {}
  // Stands an added agent at a pose steered by the game (yaw in radians, 0
  // facing +z), dropping its route: it stays there until moved again or given a
  // destination, and other agents keep clear of it. False when the service
  // does not move agents by itself or the agent is not added.
  virtual bool SetAgentPose(NavMeshAgent& /*agent*/, const Vector3& /*position*/, float /*yaw*/) { return false; }
  // Debug view of one agent: what it drives by. Nothing by default.
  virtual void DrawAgentGizmos(const NavMeshAgent& /*agent*/, GizmoDrawer& /*drawer*/) const {}
};

}  // namespace platform
