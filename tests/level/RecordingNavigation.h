#pragma once
// A navigation service with an unbounded flat mesh whose agents never move: every
// destination is accepted as given and recorded. Tests move vehicles themselves.
#include <vector>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationService.h"

namespace level_test {

class RecordingNavigation : public platform::NavigationService {
 public:
  struct Request {
    const platform::NavMeshAgent* agent;
    platform::Vector3 point;
  };
  std::vector<Request> requests;
  float speedShare = 1.0f;  // as last set

  void MarkSourcesChanged() override {}
  bool SamplePosition(const platform::Vector3& point, float, platform::Vector3& onMesh) override {
    onMesh = point;
    return true;
  }
  bool AddAgent(platform::NavMeshAgent& agent) override {
    agent.crowdIndex = nextIndex_++;
    return true;
  }
  void RemoveAgent(platform::NavMeshAgent& agent) override { agent.crowdIndex = -1; }
  bool SetAgentDestination(platform::NavMeshAgent& agent, const platform::Vector3& point,
                           platform::Vector3& snapped) override {
    requests.push_back({&agent, point});
    snapped = point;
    return true;
  }
  void UpdateAgentSettings(platform::NavMeshAgent&) override {}
  platform::Vector3 AgentVelocity(const platform::NavMeshAgent&) const override { return platform::Vector3(0); }
  void SetSpeedShare(float share) override { speedShare = share; }

 private:
  int nextIndex_ = 0;
};

}  // namespace level_test
