#pragma once
// The navigation service on Recast (mesh build), Detour (queries) and DetourCrowd
// (agents with local avoidance). The mesh is built from the top faces of the
// running scene's enabled NavMeshSources, lazily, the first time an agent or a
// query needs it after the sources changed. Built meshes are kept in a small
// cache keyed by a hash of the source boxes, so reloading the same town reuses
// its mesh.
//
// Ticked in FramePhase::Navigation: advances the crowd by Time::deltaTime() (game
// time; nothing moves at time scale 0), writes every agent's position to its
// object and turns the object towards its horizontal velocity, at most
// NavMeshAgent::angularSpeed degrees per second.
//
// Agents out of the main camera's view drive on cheaper crowd settings: no
// obstacle avoidance, no visibility shortcuts and a shorter neighbour range, so
// they still keep apart but cost a fraction of a car in view. Each agent's view
// state is checked once every few frames; its settings change only when the
// state does. Without a main camera every agent counts as in view.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/SystemRegistration.h"
#include "platform/navigation/NavigationService.h"

namespace platform {

class Engine;

class RecastNavigation final : public NavigationService, public FrameSystem {
 public:
  struct Settings {
    int maxAgents = 6000;
    float maxAgentRadius = 1.0f;      // larger agent radii are clamped to this; sizes the neighbour grid
    float neighbourRange = 6.0f;      // in radii: how far an agent in view looks for others to steer around
    bool cheapOutOfView = true;       // false: every agent drives on the full settings
    float outOfViewNeighbourRange = 2.5f;  // in radii, for agents out of view: enough to keep apart
    float viewMargin = 4.0f;          // metres beyond the view's edges that still count as in view
    int viewCheckFrames = 4;          // each agent's view state is checked once in this many frames
    float cellSize = 0.2f;            // horizontal voxel size of the build, metres
    float cellHeight = 0.02f;          // vertical voxel size: agents ride up to this far above the surface
    float buildAgentRadius = 0.6f;    // the mesh keeps this far from the edges of the sources
    float buildAgentHeight = 1.5f;
    float buildMaxClimb = 0.3f;       // steps between sources up to this height join
    float placementDistance = 2.0f;   // how far an agent's object may be from the mesh when added
    float destinationDistance = 8.0f; // how far a destination may be from the mesh
    int meshCacheSize = 4;
  };
  struct MeshStats {
    int sourceCount = 0;
    int polygonCount = 0;
    double buildMilliseconds = 0;  // of the last build that was not a cache hit
    bool fromCache = false;        // the current mesh was reused, not built, when last needed
    bool fromDisk = false;         // the last mesh not in memory was read from the disk cache
  };

  RecastNavigation();
  explicit RecastNavigation(const Settings& settings);
  ~RecastNavigation() override;
  RecastNavigation(const RecastNavigation&) = delete;
  RecastNavigation& operator=(const RecastNavigation&) = delete;

  // Registers the service with the engine's navigation phase (leaving the engine
  // it was attached to before) until it is destroyed.
  void AttachTo(Engine& engine);

  // Keeps built meshes in `folder` between runs and takes them from there when the
  // surface and build settings match (empty: in memory only, the default).
  void UseDiskCache(const std::filesystem::path& folder);

  // Rebuilds (or fetches from the cache) the mesh from the running scene now.
  // False when there is no usable mesh (no enabled sources).
  bool RebuildMesh();
  bool hasMesh() const;
  const MeshStats& meshStats() const;
  int agentCount() const;
  // Whether the agent drives on the full settings of an agent in view.
  bool DrivesInViewDetail(const NavMeshAgent& agent) const;
  // Steps the crowd alone by `seconds`, without writing poses back: the floor
  // that a whole frame is measured against.
  void AdvanceCrowd(float seconds);
  // Plans a path over the mesh from `from` to `to` (snapped) and writes its
  // corners, the snapped end last. False when either end is off the mesh.
  bool PlanRoute(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners);

  // NavigationService
  void MarkSourcesChanged() override;
  bool SamplePosition(const Vector3& point, float maxDistance, Vector3& onMesh) override;
  bool AddAgent(NavMeshAgent& agent) override;
  void RemoveAgent(NavMeshAgent& agent) override;
  bool SetAgentDestination(NavMeshAgent& agent, const Vector3& point, Vector3& snapped) override;
  void UpdateAgentSettings(NavMeshAgent& agent) override;
  Vector3 AgentVelocity(const NavMeshAgent& agent) const override;

  // FrameSystem
  void Tick() override;
  void OnSceneUnloading() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  SystemRegistration navigationTick_;
};

}  // namespace platform
