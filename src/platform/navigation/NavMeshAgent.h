#pragma once
// A navigation agent: moves its object over the navigation mesh towards its
// destination by itself, steering around other agents. Agents are advanced in the
// frame's navigation phase, after every Update; they move on game time.
// Distances are world units (metres), speeds units per second, angles degrees.
#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/math/Math.h"

namespace platform {

class NavMeshAgent : public Component {
 public:
  // Authored driving settings.
  float speed = 3.5f;            // top speed
  float acceleration = 8;        // units per second squared
  float angularSpeed = 240;      // how fast the body turns to its heading
  float stoppingDistance = 0;    // slows to a stop this far from the destination
  float radius = 0.6f;           // avoidance radius
  float height = 1.5f;
  int avoidancePriority = 50;    // 0 most important to 99 least

  static void DescribeFields(FieldList<NavMeshAgent>& fields);

  // Asks for a path to the point (snapped to the mesh). False when no mesh is near it.
  bool SetDestination(const Vector3& worldPoint);
  // After its destination the agent drives on to `worldPoint` without stopping
  // there; the onward route is planned at once, so traffic knows the way it
  // takes beyond. A new destination drops it. False when it cannot be planned.
  bool DriveOnTo(const Vector3& worldPoint);
  const Vector3& destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  // Seconds it has waited at a junction because the way it takes out is full; 0 when not.
  float waitingForRoom() const;
  // The agent's current velocity, units per second.
  Vector3 velocity() const;
  // The top speed may change while driving; it takes effect at once.
  void SetSpeed(float unitsPerSecond);

  void OnEnable() override;
  void OnDisable() override;
  void OnDrawGizmos(GizmoDrawer& drawer) override;

  // Backend bookkeeping: the agent's slot in the navigation crowd, or -1.
  int crowdIndex = -1;

 private:
  Vector3 destination_{0, 0, 0};
  bool hasDestination_ = false;
};

}  // namespace platform
