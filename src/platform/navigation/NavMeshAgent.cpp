/*
 * Passes an agent's requests to the installed NavigationService, looked up on each call, and keeps
 * only the last accepted destination itself. Enabling registers the agent and disabling removes
 * it; crowdIndex, negative while the agent is off the mesh, gates the calls that need an added
 * agent.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/navigation/NavigationService.h"

namespace platform {

bool NavMeshAgent::SetDestination(const Vector3& worldPoint) {
  NavigationService* navigation = ServiceLocator<NavigationService>::TryGet();
  if (!navigation || !isActiveAndEnabled()) return false;
  // An agent that was not near the mesh when enabled gets another chance here.
  if (crowdIndex < 0 && !navigation->AddAgent(*this)) return false;
  Vector3 snapped;
  // A refused request leaves the previous destination_ and hasDestination_ as they were.
  if (!navigation->SetAgentDestination(*this, worldPoint, snapped)) return false;
  destination_ = snapped;
  hasDestination_ = true;
  return true;
}

// Needs an earlier successful SetDestination, and leaves destination_ at that first point.
// hasDestination_ is not cleared on arrival, only by OnDisable.
bool NavMeshAgent::DriveOnTo(const Vector3& worldPoint) {
  NavigationService* navigation = ServiceLocator<NavigationService>::TryGet();
  return navigation && hasDestination_ && crowdIndex >= 0 && isActiveAndEnabled() &&
         navigation->ExtendAgentRoute(*this, worldPoint);
}

float NavMeshAgent::waitingForRoom() const {
  NavigationService* navigation = ServiceLocator<NavigationService>::TryGet();
  return navigation && crowdIndex >= 0 ? navigation->AgentWaitingForRoom(*this) : 0;
}

Vector3 NavMeshAgent::velocity() const {
  NavigationService* navigation = ServiceLocator<NavigationService>::TryGet();
  return navigation && crowdIndex >= 0 ? navigation->AgentVelocity(*this) : Vector3(0);
}

void NavMeshAgent::SetSpeed(float unitsPerSecond) {
  // Stored with or without a service; only an added agent has settings there to refresh.
  speed = unitsPerSecond;
  if (NavigationService* navigation = ServiceLocator<NavigationService>::TryGet(); navigation && crowdIndex >= 0)
    navigation->UpdateAgentSettings(*this);
}

void NavMeshAgent::OnDrawGizmos(GizmoDrawer& drawer) {
  if (NavigationService* navigation = ServiceLocator<NavigationService>::TryGet()) navigation->DrawAgentGizmos(*this, drawer);
}

void NavMeshAgent::OnEnable() {
  if (NavigationService* navigation = ServiceLocator<NavigationService>::TryGet()) navigation->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  hasDestination_ = false;
  if (NavigationService* navigation = ServiceLocator<NavigationService>::TryGet()) navigation->RemoveAgent(*this);
}

}  // namespace platform
