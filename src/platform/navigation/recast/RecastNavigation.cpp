/*
 * Runs agents over a navigation mesh made from the enabled sources in the loaded scenes. Changes
 * to the sources only raise a flag; the next call that needs the mesh collects the surface, hashes
 * it and takes the mesh from memory, from disk or from a new build, in that order. Binding another
 * mesh recreates the query and the crowd and carries the living agents over. Each Tick refreshes
 * view detail, advances the crowd and writes positions back to the transforms, while route
 * planning and position sampling use the query alone.
 */
#include "platform/navigation/recast/RecastNavigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/recast/NavMeshDiskCache.h"
#include "platform/navigation/recast/RecastMeshBuilder.h"
#include "platform/core/Time.h"
#include "platform/scene/ViewFrustum.h"

namespace platform {

namespace {

// Detour allocates crowds and queries itself, so they go back through its own free functions.
struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// Larger steps let fast agents cut corners through the avoidance.
constexpr float kMaxCrowdStep = 0.1f;
// Search nodes a query may hold; a path search that runs out of them ends with a partial path
// instead of failing.
constexpr int kQueryNodes = 2048;
// Below this speed the heading is noise; the body keeps its orientation.
constexpr float kMinTurnSpeedSquared = 0.01f;

// InViewDetail recognises the state by comparing an agent's flags with exactly this value, so the
// two flag sets have to differ.
constexpr unsigned char kInViewFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
// Out of view an agent follows its path's corners and keeps apart from its
// neighbours, without sampling velocities around them or casting shortcut rays.
constexpr unsigned char kOutOfViewFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;

// Four vertices and two triangles per source. Neighbouring sources share no vertices; joining them
// is left to the voxelisation. The key hashes the vertices alone, as the triangle indices follow
// from their number.
struct SurfaceInput {
  std::vector<float> vertices;
  std::vector<int> triangles;
  int sourceCount = 0;
  std::uint64_t key = 0;
};

// Top faces of every enabled source of the loaded scenes.
SurfaceInput CollectSurface() {
  SurfaceInput input;
  for (NavMeshSource* source : FindObjectsOfType<NavMeshSource>()) {
    if (!source->enabled()) continue;
    Vector3 corners[4];
    source->TopFaceCorners(corners);
    const Vector3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    if (normal.y < 0) std::swap(corners[1], corners[3]);  // mirrored or flipped: keep the face up
    const int base = static_cast<int>(input.vertices.size() / 3);
    for (const Vector3& corner : corners) input.vertices.insert(input.vertices.end(), {corner.x, corner.y, corner.z});
    // Splits the quad along its diagonal from corner 0. The second source starts at base 4 and
    // adds 4, 5, 6 and 4, 6, 7.
    input.triangles.insert(input.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++input.sourceCount;
  }
  // FNV-1a over the corners quantised to millimetres: the same town hashes alike.
  std::uint64_t hash = 14695981039346656037ull;
  for (float value : input.vertices) {
    const auto quantised = static_cast<std::int64_t>(std::llround(static_cast<double>(value) * 1000.0));
    // Shifting out the low byte first keeps the key independent of the machine's byte order.
    // 2.0001 and 2.0004 both become 2000 and hash alike, while 2.0006 becomes 2001. The order of
    // the vertices counts too, so the same sources found in another order give another key.
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= static_cast<std::uint64_t>(quantised >> (byte * 8)) & 0xffu;
      hash *= 1099511628211ull;
    }
  }
  input.key = hash;
  return input;
}

// Yaw towards the horizontal velocity, turning at most maxRadians this step.
void TurnTowards(Transform& transform, const float* velocity, float maxRadians) {
  if (velocity[0] * velocity[0] + velocity[2] * velocity[2] < kMinTurnSpeedSquared) return;
  const Vector3 forward = transform.rotation() * Vector3(0, 0, 1);
  const float current = std::atan2(forward.x, forward.z);
  const float wanted = std::atan2(velocity[0], velocity[2]);
  // The raw difference jumps where the angle wraps: from 170 to -170 degrees it is -340, though
  // the short way round is 20.
  const float turn = std::clamp(WrapRadians(wanted - current), -maxRadians, maxRadians);
  transform.SetRotation(glm::angleAxis(current + turn, Vector3(0, 1, 0)));
}

std::string ObjectName(const NavMeshAgent& agent) { return "'" + agent.gameObject().name() + "'"; }

}  // namespace

// The state behind RecastNavigation. The cache owns the meshes and the query and crowd only point
// into the current one; being declared after the cache, they are destroyed before it.
struct RecastNavigation::Impl {
  struct CachedMesh {
    std::uint64_t key;
    NavMeshPtr mesh;
    int polygonCount;
  };

  Settings settings;
  NavMeshDiskCache diskCache;
  std::vector<CachedMesh> cache;  // least recently used first; the current mesh is last
  // Borrowed from an entry of the cache; null while there is no usable surface.
  dtNavMesh* mesh = nullptr;
  std::uint64_t meshKey = 0;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  dtQueryFilter filter;
  // Handles rather than pointers, since an agent can be destroyed without being taken out of the
  // crowd; they are resolved at each use.
  std::vector<Handle> owners;      // per crowd slot: the agent in it
  std::vector<int> usedSlots;      // dense list of occupied slots
  std::vector<int> slotPosition;   // per slot: its place in usedSlots, or -1
  std::size_t viewCursor = 0;      // next place in usedSlots whose view state is checked
  // Starts true so that the first call needing a mesh looks for the sources.
  bool sourcesChanged = true;
  MeshStats stats;
  // Where route ends snap onto the mesh, by the bits of the point asked for: the
  // traffic asks for the same road points over and over, and the search is the
  // dearest part of planning a route along a road. Emptied with a new mesh.
  struct RouteEnd {
    dtPolyRef ref;
    Vector3 onMesh;
  };
  // Compares the bits of the floats, not their values: 0.0 and -0.0 are different keys, which
  // costs one more search and nothing else.
  struct PointBits {
    std::uint32_t x, y, z;
    bool operator==(const PointBits&) const = default;
  };
  struct PointBitsHash {
    std::size_t operator()(const PointBits& p) const {
      return std::hash<std::uint64_t>{}((std::uint64_t{p.x} << 32 | p.z) ^ (std::uint64_t{p.y} * 0x9E3779B97F4A7C15ull));
    }
  };
  std::unordered_map<PointBits, RouteEnd, PointBitsHash> routeEnds;
  static constexpr std::size_t kMaxRouteEnds = 1 << 14;  // arbitrary points must not grow it without bound

  // The per-slot tables are sized once for maxAgents, the same limit the crowd is created with, so
  // a slot number from the crowd indexes them directly.
  explicit Impl(const Settings& s) : settings(s) {
    owners.resize(static_cast<std::size_t>(settings.maxAgents));
    slotPosition.assign(static_cast<std::size_t>(settings.maxAgents), -1);
    usedSlots.reserve(static_cast<std::size_t>(settings.maxAgents));
  }

  // --- mesh -------------------------------------------------------------

  void EnsureMesh() {
    if (!sourcesChanged) return;
    sourcesChanged = false;
    SurfaceInput input = CollectSurface();
    if (mesh && input.key == meshKey) {
      stats.fromCache = true;
      return;
    }
    UseMesh(input);
  }

  // Binds even when the mesh found is the current one. The entry points into the cache vector and
  // holds only until the cache next changes, so it is used up within this call.
  void UseMesh(const SurfaceInput& input) {
    stats.sourceCount = input.sourceCount;
    CachedMesh* entry = FindCached(input.key);
    stats.fromCache = entry != nullptr;
    if (!entry) entry = BuildAndCache(input);
    if (!entry) {
      Bind(nullptr, 0);
      stats.polygonCount = 0;
      return;
    }
    stats.polygonCount = entry->polygonCount;
    Bind(entry->mesh.get(), entry->key);
  }

  CachedMesh* FindCached(std::uint64_t key) {
    auto found = std::find_if(cache.begin(), cache.end(), [&](const CachedMesh& m) { return m.key == key; });
    if (found == cache.end()) return nullptr;
    // Moves the hit to the end and keeps the order of the rest: asking for A in A, B, C leaves B,
    // C, A.
    std::rotate(found, found + 1, cache.end());  // most recently used last
    return &cache.back();
  }

  CachedMesh* BuildAndCache(const SurfaceInput& input) {
    if (input.sourceCount == 0) {
      Log::Warning("navigation: the scene has no enabled NavMeshSource, so agents cannot drive");
      return nullptr;
    }
    // Filled by position, so the order must match the fields of Config; all five are floats and a
    // swap would compile. maxGridCells keeps its default.
    const RecastMeshBuilder::Config config{settings.cellSize, settings.cellHeight, settings.buildAgentRadius,
                                           settings.buildAgentHeight, settings.buildMaxClimb};
    // The memory cache is keyed by the surface alone because the settings stay the same for this
    // object, but files outlive it and need the build settings in their key as well. Multiplying
    // by an odd constant keeps different config hashes different.
    const std::uint64_t diskKey = input.key ^ (RecastMeshBuilder::ConfigHash(config) * 0x9e3779b97f4a7c15ull);
    int polygons = 0;
    NavMeshPtr built = ReadFromDisk(diskKey, polygons);
    stats.fromDisk = built != nullptr;
    if (built) Log::Info("navigation: read mesh of " + std::to_string(polygons) + " polygons from the cache");
    if (!built) {
      built = Build(input, config, polygons);
      if (!built) return nullptr;
      const std::vector<unsigned char> data = RecastMeshBuilder::MeshData(*built);
      if (!data.empty()) diskCache.Store(diskKey, data.data(), data.size());
    }
    // The current mesh is last, so eviction from the front never frees it.
    while (!cache.empty() && static_cast<int>(cache.size()) >= std::max(1, settings.meshCacheSize) &&
           cache.front().mesh.get() != mesh)
      cache.erase(cache.begin());
    cache.push_back(CachedMesh{input.key, std::move(built), polygons});
    return &cache.back();
  }

  // A file can be refused twice: by Load for its header, length or checksum, and by Detour for its
  // contents. Either way the caller gets null and builds the mesh.
  NavMeshPtr ReadFromDisk(std::uint64_t key, int& polygons) {
    const auto data = diskCache.Load(key);
    if (!data) return nullptr;
    std::string error;
    NavMeshPtr mesh = RecastMeshBuilder::FromData(*data, polygons, error);
    if (!mesh) Log::Warning("navigation: ignoring the cached mesh " + diskCache.FileFor(key).string() + " (" + error + ")");
    return mesh;
  }

  // The time is recorded for failed builds too; a mesh taken from a cache leaves the figure of the
  // last build standing.
  NavMeshPtr Build(const SurfaceInput& input, const RecastMeshBuilder::Config& config, int& polygons) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    NavMeshPtr built = RecastMeshBuilder::Build(input.vertices, input.triangles, config, polygons, error);
    stats.buildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!built) {
      Log::Error("navigation: no mesh from " + std::to_string(input.sourceCount) + " NavMeshSources: " + error);
      return nullptr;
    }
    Log::Info("navigation: built mesh of " + std::to_string(polygons) + " polygons from " +
              std::to_string(input.sourceCount) + " sources in " + std::to_string(stats.buildMilliseconds) + " ms");
    return built;
  }

  // Points the query and the crowd at `newMesh`; agents move over with their
  // positions and destinations (their paths are planned anew).
  void Bind(dtNavMesh* newMesh, std::uint64_t key) {
    // The list is copied first because RemoveFromCrowd edits usedSlots, and the removal comes
    // before crowd.reset because it needs the old crowd.
    std::vector<NavMeshAgent*> moving = LiveAgents();
    for (NavMeshAgent* agent : moving) RemoveFromCrowd(*agent);
    crowd.reset();
    query.reset();
    routeEnds.clear();
    mesh = newMesh;
    meshKey = key;
    if (!mesh) {
      for (NavMeshAgent* agent : moving) WarnOffMesh(*agent);
      return;
    }
    query.reset(dtAllocNavMeshQuery());
    query->init(mesh, kQueryNodes);
    crowd.reset(dtAllocCrowd());
    crowd->init(settings.maxAgents, settings.maxAgentRadius, mesh);
    ConfigureAvoidance();
    for (NavMeshAgent* agent : moving) {
      // An agent with no place on the new mesh has been warned about by Add and is left out of the
      // crowd. The destination comes from the agent itself, as the old crowd's target is gone.
      if (!Add(*agent) || !agent->hasDestination()) continue;
      Vector3 snapped;
      RequestMove(*agent, agent->destination(), snapped);
    }
  }

  // Few samples per agent: thousands of cars share the frame, and cars on
  // lanes mostly need to brake, not to weave.
  void ConfigureAvoidance() {
    // Changes set 0 in place, the set ParamsOf gives to agents. Five divisions on two rings in a
    // single pass mean about ten velocities tried per agent.
    dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &params);
  }

  // Searches a box given by its half-sizes. Passing &point.x relies on Vector3 keeping x, y and z
  // next to each other. onMesh is written only on success.
  bool Nearest(const Vector3& point, float horizontal, float vertical, dtPolyRef& ref, Vector3& onMesh) const {
    if (!query) return false;
    const float extents[3] = {horizontal, vertical, horizontal};
    float nearest[3];
    ref = 0;
    // An empty box is not a failure to Detour: it reports success with a ref of 0, so both are
    // tested.
    if (dtStatusFailed(query->findNearestPoly(&point.x, extents, &filter, &ref, nearest)) || ref == 0) return false;
    onMesh = Vector3(nearest[0], nearest[1], nearest[2]);
    return true;
  }

  // The nearest polygon within `reach`, looked for first in a small box: a point
  // on the mesh (a vehicle on its road) finds it there, among a few polygons
  // rather than the dozens within reach. A find no farther than the small box's
  // half-size is the nearest of all, since anything outside the box is farther.
  bool NearestFromClose(const Vector3& point, float reach, dtPolyRef& ref, Vector3& onMesh) const {
    constexpr float kClose = 1.0f;
    // The box reaches farther at its corners, up to 1.73 m, so the distance is checked too. A find
    // 0.3 m away settles it; one 1.4 m away could be beaten by a polygon just outside the box, and
    // the wide search decides.
    if (reach > kClose && Nearest(point, kClose, kClose, ref, onMesh) && glm::length(onMesh - point) <= kClose)
      return true;
    return Nearest(point, reach, reach, ref, onMesh);
  }

  // Remembers successful searches only. The reach is not part of the key, so callers have to pass
  // the same reach each time, as PlanRoute does with destinationDistance.
  bool RouteEndNear(const Vector3& point, float reach, dtPolyRef& ref, Vector3& onMesh) {
    static_assert(sizeof(PointBits) == sizeof(Vector3));
    PointBits key;
    std::memcpy(&key, &point, sizeof key);
    if (auto found = routeEnds.find(key); found != routeEnds.end()) {
      ref = found->second.ref;
      onMesh = found->second.onMesh;
      return true;
    }
    if (!Nearest(point, reach, reach, ref, onMesh)) return false;
    // A full table is emptied as a whole; the points still in use come back with one search each.
    if (routeEnds.size() >= kMaxRouteEnds) routeEnds.clear();
    routeEnds.emplace(key, RouteEnd{ref, onMesh});
    return true;
  }

  // --- agents -----------------------------------------------------------

  std::vector<NavMeshAgent*> LiveAgents() const {
    std::vector<NavMeshAgent*> agents;
    for (int slot : usedSlots)
      if (auto* agent = static_cast<NavMeshAgent*>(Object::Resolve(owners[static_cast<std::size_t>(slot)])))
        agents.push_back(agent);
    return agents;
  }

  dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent, bool inView) const {
    dtCrowdAgentParams params{};
    // The upper bound is the radius the crowd was initialised for. A radius of 0 is raised to
    // 0.05, which also keeps the ranges derived from it above zero.
    params.radius = std::clamp(agent.radius, 0.05f, settings.maxAgentRadius);
    params.height = std::max(agent.height, 0.1f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = std::max(agent.speed, 0.0f);
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 1.0f;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    ApplyViewDetail(params, inView);
    return params;
  }

  // Sets just the two values that depend on view, so RefreshViewDetail can apply it to a copy of
  // an agent's present parameters and leave the others alone.
  void ApplyViewDetail(dtCrowdAgentParams& params, bool inView) const {
    params.collisionQueryRange = params.radius * (inView ? settings.neighbourRange : settings.outOfViewNeighbourRange);
    params.updateFlags = inView ? kInViewFlags : kOutOfViewFlags;
  }

  // Snaps the agent to the mesh and takes a crowd slot; the crowd must exist. A failure leaves the
  // slot tables and crowdIndex as they were.
  bool Add(NavMeshAgent& agent) {
    Vector3 onMesh;
    dtPolyRef ref;
    const float vertical = std::max(settings.placementDistance, agent.height);
    if (!Nearest(agent.transform().position(), settings.placementDistance, vertical, ref, onMesh)) {
      WarnOffMesh(agent);
      return false;
    }
    const dtCrowdAgentParams params = ParamsOf(agent, true);  // checked against the view within a few frames
    const int slot = crowd->addAgent(&onMesh.x, &params);
    if (slot < 0) {
      Log::Warning("navigation: the crowd is full (" + std::to_string(settings.maxAgents) + " agents); " +
                   ObjectName(agent) + " stays put");
      return false;
    }
    // owners, slotPosition, usedSlots and crowdIndex describe the same slot and change together;
    // FreeSlot undoes the first three, and its callers see to crowdIndex.
    owners[static_cast<std::size_t>(slot)] = agent.handle();
    slotPosition[static_cast<std::size_t>(slot)] = static_cast<int>(usedSlots.size());
    usedSlots.push_back(slot);
    agent.crowdIndex = slot;
    return true;
  }

  void WarnOffMesh(const NavMeshAgent& agent) const {
    Log::Warning("navigation: " + ObjectName(agent) + " is not on the navigation mesh, so its agent stays put");
  }

  // Removes in constant time by moving the last used slot into the gap. From 4, 7, 2, freeing 4
  // leaves 2, 7 with slotPosition[2] = 0. The order of usedSlots therefore changes.
  void FreeSlot(int slot) {
    crowd->removeAgent(slot);
    owners[static_cast<std::size_t>(slot)] = Handle{};
    const int position = slotPosition[static_cast<std::size_t>(slot)];
    const int last = usedSlots.back();
    usedSlots[static_cast<std::size_t>(position)] = last;
    slotPosition[static_cast<std::size_t>(last)] = position;
    usedSlots.pop_back();
    // Has to come last: when the freed slot is itself the last one, the line that moves it has
    // just written its old position.
    slotPosition[static_cast<std::size_t>(slot)] = -1;
  }

  void RemoveFromCrowd(NavMeshAgent& agent) {
    const int slot = agent.crowdIndex;
    agent.crowdIndex = -1;
    // The handle comparison catches an out-of-date index whose slot has since gone to another
    // agent, which must not be thrown out in its place.
    if (!crowd || slot < 0 || slot >= settings.maxAgents || owners[static_cast<std::size_t>(slot)] != agent.handle())
      return;
    FreeSlot(slot);
  }

  void DropAll() {
    // FreeSlot shortens the list by one each time, so the loop ends; working from the back moves
    // no other slot.
    while (!usedSlots.empty()) {
      const int slot = usedSlots.back();
      if (auto* agent = static_cast<NavMeshAgent*>(Object::Resolve(owners[static_cast<std::size_t>(slot)])))
        agent->crowdIndex = -1;
      FreeSlot(slot);
    }
  }

  bool OwnsSlot(const NavMeshAgent& agent) const {
    return crowd && agent.crowdIndex >= 0 && agent.crowdIndex < settings.maxAgents &&
           owners[static_cast<std::size_t>(agent.crowdIndex)] == agent.handle();
  }

  // Only hands the target to the crowd; the path is planned in later crowd updates. snapped is set
  // as soon as the point is found on the mesh, even if the crowd then refuses the request.
  bool RequestMove(NavMeshAgent& agent, const Vector3& point, Vector3& snapped) {
    if (!OwnsSlot(agent)) return false;
    dtPolyRef ref;
    const float distance = settings.destinationDistance;
    if (!Nearest(point, distance, distance, ref, snapped)) return false;
    return crowd->requestMoveTarget(agent.crowdIndex, ref, &snapped.x);
  }

  // --- frame ------------------------------------------------------------

  static bool InViewDetail(const dtCrowdAgent& state) { return state.params.updateFlags == kInViewFlags; }

  // Checks the next share of the agents against the main camera's view and
  // switches those whose state changed.
  void RefreshViewDetail() {
    if (usedSlots.empty()) return;
    // Without a camera, or with cheapOutOfView off, view stays empty and agents count as in view,
    // so reduced ones are switched back.
    const Camera* camera = settings.cheapOutOfView ? Camera::main() : nullptr;
    std::optional<ViewFrustum> view;
    if (camera) view.emplace(*camera);
    const std::size_t count = usedSlots.size();
    const auto frames = static_cast<std::size_t>(std::max(1, settings.viewCheckFrames));
    // Rounds up so that a full round takes no more than viewCheckFrames frames: 10 agents over 8
    // frames gives (10 + 7) / 8 = 2 per frame, and 3 agents still give 1.
    const std::size_t share = (count + frames - 1) / frames;
    for (std::size_t i = 0; i < share; ++i) {
      if (viewCursor >= count) viewCursor = 0;
      const int slot = usedSlots[viewCursor++];
      const dtCrowdAgent* state = crowd->getAgent(slot);
      const bool inView = !view || view->Touches(Vector3(state->npos[0], state->npos[1], state->npos[2]),
                                                 state->params.radius + settings.viewMargin);
      // Unchanged agents are skipped, so the crowd is updated only on a switch.
      if (inView == InViewDetail(*state)) continue;
      dtCrowdAgentParams params = state->params;
      ApplyViewDetail(params, inView);
      crowd->updateAgentParameters(slot, &params);
    }
  }

  // Needs seconds above 0, as otherwise steps is 0 and the division fails; both callers check. A
  // frame of 0.25 s becomes 3 steps of about 0.083 s.
  void Advance(float seconds) {
    const int steps = static_cast<int>(std::ceil(seconds / kMaxCrowdStep));
    const float step = seconds / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) crowd->update(step, nullptr);
  }

  void WriteBack(float seconds) {
    constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
    for (std::size_t i = 0; i < usedSlots.size();) {
      const int slot = usedSlots[i];
      auto* agent = static_cast<NavMeshAgent*>(Object::Resolve(owners[static_cast<std::size_t>(slot)]));
      if (!agent) {  // removed without OnDisable (its scene was torn down)
        // No ++i here: FreeSlot has moved the last slot into place i, and it would be skipped.
        FreeSlot(slot);
        continue;
      }
      const dtCrowdAgent* state = crowd->getAgent(slot);
      Transform& transform = agent->transform();
      transform.SetPosition(Vector3(state->npos[0], state->npos[1], state->npos[2]));
      TurnTowards(transform, state->vel, agent->angularSpeed * kDegreesToRadians * seconds);
      ++i;
    }
  }
};

RecastNavigation::RecastNavigation() : RecastNavigation(Settings{}) {}

RecastNavigation::RecastNavigation(const Settings& settings) : impl_(std::make_unique<Impl>(settings)) {}

// Living agents outlast this object, so their crowdIndex is set back to -1.
RecastNavigation::~RecastNavigation() { impl_->DropAll(); }

void RecastNavigation::AttachTo(Engine& engine) {
  navigationTick_.Reset();  // before adding anew: the same system may be attached to the same engine again
  navigationTick_ = engine.AddSystem(FramePhase::Navigation, *this);
}

// Collects and binds again even if no source reported a change, but a mesh for the same surface
// may still come from a cache. The flag is cleared first so that the next EnsureMesh does not
// repeat the work.
bool RecastNavigation::RebuildMesh() {
  impl_->sourcesChanged = false;
  impl_->UseMesh(CollectSurface());
  return impl_->mesh != nullptr;
}

// Affects later lookups only; the mesh in use stays. An empty folder turns the disk cache off.
void RecastNavigation::UseDiskCache(const std::filesystem::path& folder) { impl_->diskCache = NavMeshDiskCache(folder); }

bool RecastNavigation::hasMesh() const { return impl_->mesh != nullptr; }
const RecastNavigation::MeshStats& RecastNavigation::meshStats() const { return impl_->stats; }
int RecastNavigation::agentCount() const { return static_cast<int>(impl_->usedSlots.size()); }

bool RecastNavigation::DrivesInViewDetail(const NavMeshAgent& agent) const {
  return impl_->OwnsSlot(agent) && Impl::InViewDetail(*impl_->crowd->getAgent(agent.crowdIndex));
}

// Moves the crowd without touching transforms; they catch up at the next WriteBack.
void RecastNavigation::AdvanceCrowd(float seconds) {
  if (impl_->crowd && !impl_->usedSlots.empty() && seconds > 0) impl_->Advance(seconds);
}

// Fills corners with the turning points after the start, ending at the goal, and leaves the vector
// untouched when it returns false. Without a mesh the first search fails, so the query below is
// not null.
bool RecastNavigation::PlanRoute(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) {
  impl_->EnsureMesh();
  constexpr int kMaxPolys = 256;
  dtPolyRef start, end;
  Vector3 startPoint, endPoint;
  const float reach = impl_->settings.destinationDistance;
  if (!impl_->NearestFromClose(from, reach, start, startPoint) || !impl_->RouteEndNear(to, reach, end, endPoint))
    return false;
  dtPolyRef polys[kMaxPolys];
  int polyCount = 0;
  // A partial path counts as success: if the goal cannot be reached, or lies beyond 256 polygons,
  // the corners end at the last polygon found, nearest to the goal.
  if (dtStatusFailed(impl_->query->findPath(start, end, &startPoint.x, &endPoint.x, &impl_->filter, polys, &polyCount,
                                            kMaxPolys)) ||
      polyCount == 0)
    return false;
  float straight[kMaxPolys * 3];
  int cornerCount = 0;
  impl_->query->findStraightPath(&startPoint.x, &endPoint.x, polys, polyCount, straight, nullptr, nullptr,
                                 &cornerCount, kMaxPolys);
  corners.clear();
  // Corner 0 is the start itself and is skipped. If start and end coincide nothing is left, and
  // the end point is added so that a success has at least one corner.
  for (int i = 1; i < cornerCount; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  if (corners.empty()) corners.push_back(endPoint);
  return true;
}

void RecastNavigation::MarkSourcesChanged() { impl_->sourcesChanged = true; }

bool RecastNavigation::SamplePosition(const Vector3& point, float maxDistance, Vector3& onMesh) {
  impl_->EnsureMesh();
  dtPolyRef ref;
  Vector3 found;
  if (!impl_->Nearest(point, maxDistance, maxDistance, ref, found)) return false;
  const Vector3 offset = found - point;
  // The search box is square, so its corners lie beyond maxDistance: with 5, a find offset by 4 in
  // x and 4 in z gives 32 > 25 and is refused. Height is left out of this test.
  if (offset.x * offset.x + offset.z * offset.z > maxDistance * maxDistance) return false;
  onMesh = found;
  return true;
}

bool RecastNavigation::AddAgent(NavMeshAgent& agent) {
  if (impl_->OwnsSlot(agent)) return true;
  // Comes before the crowd check because binding a mesh is what creates the crowd.
  impl_->EnsureMesh();
  if (!impl_->crowd) {
    impl_->WarnOffMesh(agent);
    return false;
  }
  return impl_->Add(agent);
}

void RecastNavigation::RemoveAgent(NavMeshAgent& agent) { impl_->RemoveFromCrowd(agent); }

bool RecastNavigation::SetAgentDestination(NavMeshAgent& agent, const Vector3& point, Vector3& snapped) {
  // Must run first: a new mesh moves agents to a new crowd, where their crowdIndex may differ.
  impl_->EnsureMesh();
  return impl_->RequestMove(agent, point, snapped);
}

void RecastNavigation::UpdateAgentSettings(NavMeshAgent& agent) {
  if (!impl_->OwnsSlot(agent)) return;
  // Carries over the present view detail, so that a changed speed or radius does not switch an
  // agent back to full detail.
  const dtCrowdAgentParams params = impl_->ParamsOf(agent, DrivesInViewDetail(agent));
  impl_->crowd->updateAgentParameters(agent.crowdIndex, &params);
}

Vector3 RecastNavigation::AgentVelocity(const NavMeshAgent& agent) const {
  if (!impl_->OwnsSlot(agent)) return Vector3(0);
  const float* velocity = impl_->crowd->getAgent(agent.crowdIndex)->vel;
  return Vector3(velocity[0], velocity[1], velocity[2]);
}

// The mesh is brought up to date even when no time passes. View detail is refreshed before the
// advance so that it applies to this frame's steps, and the transforms are written after it.
void RecastNavigation::Tick() {
  impl_->EnsureMesh();
  const float seconds = Time::deltaTime();
  if (!impl_->crowd || impl_->usedSlots.empty() || seconds <= 0) return;
  impl_->RefreshViewDetail();
  impl_->Advance(seconds);
  impl_->WriteBack(seconds);
}

// Empties the crowd but keeps the mesh bound; the next use collects the sources again, and a
// following scene with the same surface goes on using that mesh.
void RecastNavigation::OnSceneUnloading() {
  if (impl_->crowd) impl_->DropAll();
  impl_->sourcesChanged = true;
}

}  // namespace platform
