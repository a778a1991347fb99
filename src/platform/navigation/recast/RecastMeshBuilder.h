#pragma once
// Builds a single-tile Detour navigation mesh from walkable triangles with
// Recast. Internal to the Recast navigation backend; only forward-declares Detour.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace platform {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

class RecastMeshBuilder {
 public:
  struct Config {
    float cellSize = 0.2f;     // metres
    float cellHeight = 0.02f;
    float agentRadius = 0.6f;  // kept clear of the surface's edges
    float agentHeight = 1.5f;
    float maxClimb = 0.3f;
    int maxGridCells = 2048;   // per side; coarser cells beyond, so huge towns stay in memory
  };

  // `vertices`: x, y, z per vertex; `triangles`: three vertex indices each, wound
  // counter-clockwise seen from above. Returns nullptr and sets `error` on failure.
  static NavMeshPtr Build(const std::vector<float>& vertices, const std::vector<int>& triangles, const Config& config,
                          int& polygonCount, std::string& error);
  // A mesh from the data of one that was built before (see MeshData). Returns
  // nullptr and sets `error` when Detour does not accept the data.
  static NavMeshPtr FromData(const std::vector<unsigned char>& data, int& polygonCount, std::string& error);
  // The bytes of a built single-tile mesh, as FromData takes them.
  static std::vector<unsigned char> MeshData(const dtNavMesh& mesh);
  // A hash of everything in `config` that shapes the mesh, to key stored meshes by.
  static std::uint64_t ConfigHash(const Config& config);
};

}  // namespace platform
