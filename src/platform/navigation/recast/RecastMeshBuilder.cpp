/*
 * Turns walkable triangles into a one-tile Detour mesh, and converts such a mesh to bytes and
 * back. Build works in stages, each feeding the next: voxel heightfield, compact heightfield
 * shrunk by the agent's radius, regions, contours, polygons with height detail, and finally
 * Detour's own tile data. A failing stage fills the error text and returns null, with the
 * intermediate results freed by their unique_ptr deleters. A returned mesh owns its tile data, and
 * the config hash lets callers tell stored meshes of differing settings apart.
 */
#include "platform/navigation/recast/RecastMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace platform {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

constexpr unsigned short kWalkableFlag = 1;

// Recast hands out its structures through its own allocator, so each needs its matching rcFree
// call instead of delete.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Converts metres into the voxel units Recast works in. With the default Config and a small
// surface: height 1.5 / 0.02 = 75 cells, climb 0.3 / 0.02 = 15, radius 0.6 / 0.2 = 3. Height and
// radius round up and climb rounds down, so a fraction of a cell counts against the agent, not for
// it.
rcConfig MakeConfig(const std::vector<float>& vertices, const RecastMeshBuilder::Config& config) {
  rcConfig cfg{};
  const int vertexCount = static_cast<int>(vertices.size() / 3);
  rcCalcBounds(vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
  // Flat ground gives an empty vertical range; leave room for the climb filter.
  cfg.bmin[1] -= 1.0f;
  cfg.bmax[1] += config.agentHeight + 1.0f;
  const float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
  // A surface 1024 m long needs 1024 / 2048 = 0.5 m cells with the default limit, so the 0.2 m
  // asked for gives way; the lines below therefore use cfg.cs, not config.cellSize.
  cfg.cs = std::max(config.cellSize, extent / static_cast<float>(config.maxGridCells));
  cfg.ch = config.cellHeight;
  cfg.walkableSlopeAngle = 45.0f;
  cfg.walkableHeight = static_cast<int>(std::ceil(config.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(config.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(config.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas count cells: isolated regions under 64 are dropped, and regions under 400 are merged
  // into neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

NavMeshPtr ToDetour(const rcPolyMesh& poly, const rcPolyMeshDetail& detail, const rcConfig& cfg,
                    const RecastMeshBuilder::Config& config, std::string& error) {
  // Detour's query filter passes only polygons with a flag in common with its include mask, so a
  // polygon left at 0 cannot be walked on.
  for (int i = 0; i < poly.npolys; ++i)
    poly.flags[i] = poly.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = poly.verts;
  params.vertCount = poly.nverts;
  params.polys = poly.polys;
  params.polyAreas = poly.areas;
  params.polyFlags = poly.flags;
  params.polyCount = poly.npolys;
  params.nvp = poly.nvp;
  params.detailMeshes = detail.meshes;
  params.detailVerts = detail.verts;
  params.detailVertsCount = detail.nverts;
  params.detailTris = detail.tris;
  params.detailTriCount = detail.ntris;
  // These three are in metres, unlike their namesakes in cfg, which count cells.
  params.walkableHeight = config.agentHeight;
  params.walkableRadius = config.agentRadius;
  params.walkableClimb = config.maxClimb;
  rcVcopy(params.bmin, poly.bmin);
  rcVcopy(params.bmax, poly.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "the walkable surface is too detailed for one navigation tile";
    return nullptr;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  // DT_TILE_FREE_DATA gives the data to the mesh only once init succeeds; until then it must be
  // freed here.
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "could not initialise the navigation mesh";
    return nullptr;
  }
  return mesh;
}

}  // namespace

NavMeshPtr RecastMeshBuilder::Build(const std::vector<float>& vertices, const std::vector<int>& triangles,
                                    const Config& config, int& polygonCount, std::string& error) {
  polygonCount = 0;
  if (triangles.empty()) {
    error = "no walkable surface";
    return nullptr;
  }
  rcContext context(false);
  rcConfig cfg = MakeConfig(vertices, config);
  const int vertexCount = static_cast<int>(vertices.size() / 3);
  const int triangleCount = static_cast<int>(triangles.size() / 3);

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the walkable surface";
    return nullptr;
  }
  // 0 is Recast's null area; the marking below only sets triangles that are flat enough and face
  // up, which is why the winding matters.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
  rcMarkWalkableTriangles(&context, cfg.walkableSlopeAngle, vertices.data(), vertexCount, triangles.data(),
                          triangleCount, areas.data());
  if (!rcRasterizeTriangles(&context, vertices.data(), vertexCount, triangles.data(), areas.data(), triangleCount,
                            *solid, cfg.walkableClimb)) {
    error = "could not rasterise the walkable surface";
    return nullptr;
  }
  // Only top faces go in, so there are no ledges to filter; small steps between
  // neighbouring sources must join.
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  // The order matters: erosion comes before the distance field so that regions cover only places
  // where an agent's centre may be. A strip 1 m wide disappears here, with 3 cells of 0.2 m taken
  // off either side.
  if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact) ||
      !rcErodeWalkableArea(&context, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "could not partition the walkable surface";
    return nullptr;
  }
  solid.reset();

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> poly(rcAllocPolyMesh());
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!contours || !poly || !detail ||
      !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
      !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *poly) ||
      !rcBuildPolyMeshDetail(&context, *poly, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    error = "could not build polygons of the walkable surface";
    return nullptr;
  }
  if (poly->npolys == 0) {
    error = "the walkable surface is narrower than an agent";
    return nullptr;
  }
  polygonCount = poly->npolys;
  return ToDetour(*poly, *detail, cfg, config, error);
}

NavMeshPtr RecastMeshBuilder::FromData(const std::vector<unsigned char>& data, int& polygonCount, std::string& error) {
  polygonCount = 0;
  // The mesh will free its tile with dtFree, so the bytes go into a dtAlloc block rather than
  // being lent from the vector.
  auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!copy || !mesh) {
    dtFree(copy);
    error = "out of memory for the navigation mesh";
    return nullptr;
  }
  std::copy(data.begin(), data.end(), copy);
  if (dtStatusFailed(mesh->init(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
    dtFree(copy);
    error = "the data is not a navigation mesh of this version";
    return nullptr;
  }
  // Only the const getTile is public, so it is called through a const reference.
  const dtNavMesh& built = *mesh;
  polygonCount = built.getTile(0)->header->polyCount;
  return mesh;
}

std::vector<unsigned char> RecastMeshBuilder::MeshData(const dtNavMesh& mesh) {
  const dtMeshTile* tile = mesh.getTile(0);
  if (!tile || !tile->data) return {};
  return {tile->data, tile->data + tile->dataSize};
}

std::uint64_t RecastMeshBuilder::ConfigHash(const Config& config) {
  // Bump with any change to how Build turns a surface into a mesh.
  constexpr std::uint32_t kBuildVersion = 1;
  // A new Config field has to be added here or to a mix call of its own, or meshes built with
  // different values of it would share a key. The raw float bits are hashed, without any rounding.
  const float values[] = {config.cellSize, config.cellHeight, config.agentRadius, config.agentHeight, config.maxClimb};
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  auto mix = [&](const void* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
  };
  mix(&kBuildVersion, sizeof kBuildVersion);
  mix(values, sizeof values);
  mix(&config.maxGridCells, sizeof config.maxGridCells);
  mix(&DT_NAVMESH_VERSION, sizeof DT_NAVMESH_VERSION);
  return hash;
}

}  // namespace platform
