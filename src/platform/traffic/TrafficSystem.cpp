#include "platform/traffic/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/scene/GizmoDrawer.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMaxStep = 0.05f;          // longer frames are split: gaps are kept per step
constexpr float kCellSize = 8.0f;          // neighbour grid; 5 x 5 cells cover any two bodies that can touch
constexpr int kCellReach = 2;
constexpr float kLookahead = 14.0f;        // how far ahead of its centre a vehicle looks for others
constexpr float kLaneClearance = 0.3f;     // sideways room that still counts as "in the way"
constexpr float kHardBrake = 9.0f;         // most a vehicle brakes, m/s^2
constexpr float kComfortBrake = 3.0f;
constexpr float kArrival = 0.05f;          // closer than this to the destination counts as there
constexpr float kStopLineMargin = 3.0f;    // kept to a junction box it may not enter yet: clear of long turners
constexpr float kPivotShare = 0.6f;        // rear axle behind the centre, in half lengths: bodies turn about it
constexpr float kSameArrival = 0.5f;       // arrivals this close in time are ordered by priority
constexpr float kUnusedGrant = 10.0f;      // a reservation not used within this many seconds lapses
constexpr float kPlacement = 2.0f;         // how far from the mesh an agent may be added
constexpr float kExitRoom = 6.0f;          // a junction is not entered while a vehicle stands this close past it
constexpr float kStandingSpeed = 0.5f;
constexpr float kBeyondCorner = 6.0f;
constexpr float kSameWay = 0.7f;           // cosine of headings above which a body goes our way
constexpr float kBodyMargin = 0.02f;       // kept between bodies beyond touching
constexpr float kStuckSeconds = 2.0f;      // blocked this long, a vehicle backs up
constexpr float kReverseSpeed = 0.5f;
constexpr float kMostReverse = 3.0f;       // metres it backs up before it waits again      // how far past its next corner a vehicle looks: the route may turn there

// Car-following parameters by size: long vehicles accelerate less and keep
// longer gaps and headways.
struct DriverModel {
  float acceleration, minimumGap, headway, topSpeedFactor;
};
DriverModel ModelFor(float length) {
  if (length >= 7.0f) return {1.0f, 2.5f, 1.8f, 0.8f};
  if (length >= 5.5f) return {1.5f, 2.2f, 1.5f, 0.9f};
  return {2.0f, 2.0f, 1.2f, 1.0f};
}

float WrapRadians(float angle) {
  angle = std::fmod(angle + kPi, 2 * kPi);
  if (angle < 0) angle += 2 * kPi;
  return angle - kPi;
}

// The intelligent driver model's braking term for a gap `gap` to something moving at `leadSpeed`.
float Interaction(float speed, float leadSpeed, float gap, float minimumGap, float headway, float acceleration) {
  const float wanted = minimumGap + std::max(0.0f, speed * headway + speed * (speed - leadSpeed) /
                                                                         (2 * std::sqrt(acceleration * kComfortBrake)));
  const float ratio = wanted / std::max(gap, 0.01f);
  return ratio * ratio;
}

int SideOf(float yaw) {  // 0 north, 1 east, 2 south, 3 west
  const float turns = std::round(WrapRadians(yaw) / (kPi / 2));
  return (static_cast<int>(turns) + 4) % 4;
}

// Distance along the ray to where it enters the box; 0 when it starts inside,
// negative when it misses.
float EntryDistance(const JunctionBox& box, float x, float z, float dirX, float dirZ, float limit) {
  float near = 0, far = limit;
  const float origin[2] = {x, z}, dir[2] = {dirX, dirZ};
  const float lo[2] = {box.minX, box.minZ}, hi[2] = {box.maxX, box.maxZ};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(dir[axis]) < 1e-6f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return -1;
      continue;
    }
    float t0 = (lo[axis] - origin[axis]) / dir[axis], t1 = (hi[axis] - origin[axis]) / dir[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return -1;
  }
  return near;
}

bool Inside(const JunctionBox& box, float x, float z, float margin) {
  return x > box.minX - margin && x < box.maxX + margin && z > box.minZ - margin && z < box.maxZ + margin;
}

std::string ObjectName(const NavMeshAgent& agent) { return "'" + agent.gameObject().name() + "'"; }

}  // namespace

struct TrafficSystem::Impl {
  RecastNavigation& mesh;

  // Per vehicle, by index (NavMeshAgent::crowdIndex).
  std::vector<Handle> owner;
  std::vector<float> x, y, z, yaw, speed;
  float speedShare = 1.0f;  // of every top speed
  std::vector<float> topSpeed, acceleration, turnRadius, turnLimit, stoppingDistance;
  std::vector<float> halfLength, halfWidth, minimumGap, headway;
  std::vector<float> bodyForward, bodyRight;
  std::vector<float> blockedFor, reversed;  // seconds blocked by another body; metres backed up since  // where the body's centre is from the object's origin
  std::vector<int> priority;
  std::vector<std::vector<Vector3>> route;
  std::vector<int> cursor;     // next corner of the route
  std::vector<float> gap;      // to what is ahead, for the debug view
  std::vector<int> leader;     // what it followed last step, or -1
  std::vector<int> held;       // junction reserved, or -1
  std::vector<std::uint8_t> entered;
  std::vector<float> grantedAt;
  std::vector<int> side;
  std::vector<int> waitingFor;  // junction asked for, or -1
  std::vector<float> waitingSince;
  std::vector<float> stopLine;  // distance from the front to a box it may not enter, or -1

  // Junctions and their lookup grid.
  std::vector<JunctionBox> junctions;
  std::vector<int> holders, holderSide;
  std::vector<std::uint8_t> exitBlocked;
  float junctionOriginX = 0, junctionOriginZ = 0;
  int junctionColumns = 0, junctionRows = 0;
  std::vector<std::vector<int>> junctionCells;

  // Neighbour grid, rebuilt each step (counting sort).
  float gridOriginX = 0, gridOriginZ = 0;
  int columns = 0, rows = 0;
  std::vector<int> cellStart, cellItems, cellOf;

  struct Request {
    int junction;
    float arrival;
    int priority;
    int vehicle;
    float frontGap;
  };
  std::vector<Request> requests;
  float clock = 0;

  explicit Impl(RecastNavigation& m) : mesh(m) {}

  int count() const { return static_cast<int>(owner.size()); }

  bool Owns(const NavMeshAgent& agent) const {
    return agent.crowdIndex >= 0 && agent.crowdIndex < count() &&
           owner[static_cast<std::size_t>(agent.crowdIndex)] == agent.handle();
  }

  Footprint FootprintAt(int i, float px, float pz, float heading) const {
    const auto k = static_cast<std::size_t>(i);
    const float s = std::sin(heading), c = std::cos(heading);
    return Footprint{px + s * bodyForward[k] + c * bodyRight[k], pz + c * bodyForward[k] - s * bodyRight[k], heading,
                     halfLength[k], halfWidth[k]};
  }
  Footprint FootprintOf(int i) const {
    const auto k = static_cast<std::size_t>(i);
    return FootprintAt(i, x[k], z[k], yaw[k]);
  }

  // --- vehicles -----------------------------------------------------------

  int Add(NavMeshAgent& agent, const Vector3& onMesh) {
    const Footprint body = Footprint::Of(agent.gameObject());
    owner.push_back(agent.handle());
    x.push_back(onMesh.x);
    y.push_back(onMesh.y);
    z.push_back(onMesh.z);
    yaw.push_back(body.yaw);
    speed.push_back(0);
    halfLength.push_back(body.halfLength);
    halfWidth.push_back(body.halfWidth);
    const Vector3 origin = agent.transform().position();
    const float dx = body.x - origin.x, dz = body.z - origin.z;
    blockedFor.push_back(0);
    reversed.push_back(0);
    bodyForward.push_back(dx * std::sin(body.yaw) + dz * std::cos(body.yaw));
    bodyRight.push_back(dx * std::cos(body.yaw) - dz * std::sin(body.yaw));
    for (auto* v : {&topSpeed, &acceleration, &turnRadius, &turnLimit, &stoppingDistance, &minimumGap, &headway})
      v->push_back(0);
    priority.push_back(0);
    route.emplace_back();
    cursor.push_back(0);
    gap.push_back(-1);
    leader.push_back(-1);
    held.push_back(-1);
    entered.push_back(0);
    grantedAt.push_back(0);
    side.push_back(0);
    waitingFor.push_back(-1);
    waitingSince.push_back(0);
    stopLine.push_back(-1);
    const int index = count() - 1;
    ReadSettings(agent, index);
    return index;
  }

  void ReadSettings(const NavMeshAgent& agent, int i) {
    const auto k = static_cast<std::size_t>(i);
    const float length = 2 * halfLength[k];
    const DriverModel model = ModelFor(length);
    topSpeed[k] = std::max(agent.speed, 0.0f) * model.topSpeedFactor;
    acceleration[k] = std::clamp(agent.acceleration, 0.1f, model.acceleration);
    turnRadius[k] = std::clamp(0.6f * length, 2.5f, 4.5f);
    turnLimit[k] = std::max(agent.angularSpeed, 1.0f) * kPi / 180.0f;
    stoppingDistance[k] = std::max(agent.stoppingDistance, 0.0f);
    minimumGap[k] = model.minimumGap;
    headway[k] = model.headway;
    priority[k] = agent.avoidancePriority;
  }

  void Release(int i) {
    const auto k = static_cast<std::size_t>(i);
    if (held[k] >= 0) --holders[static_cast<std::size_t>(held[k])];
    held[k] = -1;
    entered[k] = 0;
  }

  // Swap-removes vehicle i; the last vehicle takes its index.
  void Remove(int i) {
    Release(i);
    const int last = count() - 1;
    if (i != last) {
      MoveSlot(last, i);
      if (auto* moved = static_cast<NavMeshAgent*>(Object::Resolve(owner[static_cast<std::size_t>(i)])))
        moved->crowdIndex = i;
    }
    for (auto* v : {&x, &y, &z, &yaw, &speed, &topSpeed, &acceleration, &turnRadius, &turnLimit, &stoppingDistance,
                    &halfLength, &halfWidth, &minimumGap, &headway, &gap, &grantedAt, &waitingSince, &stopLine, &bodyForward,
                    &bodyRight, &blockedFor, &reversed})
      v->pop_back();
    for (auto* v : {&priority, &cursor, &leader, &held, &side, &waitingFor}) v->pop_back();
    owner.pop_back();
    route.pop_back();
    entered.pop_back();
  }

  void MoveSlot(int from, int to) {
    const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
    for (auto* v : {&x, &y, &z, &yaw, &speed, &topSpeed, &acceleration, &turnRadius, &turnLimit, &stoppingDistance,
                    &halfLength, &halfWidth, &minimumGap, &headway, &gap, &grantedAt, &waitingSince, &stopLine, &bodyForward,
                    &bodyRight, &blockedFor, &reversed})
      (*v)[t] = (*v)[f];
    for (auto* v : {&priority, &cursor, &leader, &held, &side, &waitingFor}) (*v)[t] = (*v)[f];
    owner[t] = owner[f];
    route[t] = std::move(route[f]);
    entered[t] = entered[f];
  }

  void DropAll() {
    for (const Handle& handle : owner)
      if (auto* agent = static_cast<NavMeshAgent*>(Object::Resolve(handle))) agent->crowdIndex = -1;
    while (count() > 0) Remove(count() - 1);
  }

  // --- junctions ----------------------------------------------------------

  void IndexJunctions() {
    holders.assign(junctions.size(), 0);
    holderSide.assign(junctions.size(), 0);
    junctionCells.clear();
    junctionColumns = junctionRows = 0;
    if (junctions.empty()) return;
    float maxX = junctions[0].maxX, maxZ = junctions[0].maxZ;
    junctionOriginX = junctions[0].minX;
    junctionOriginZ = junctions[0].minZ;
    for (const JunctionBox& box : junctions) {
      junctionOriginX = std::min(junctionOriginX, box.minX);
      junctionOriginZ = std::min(junctionOriginZ, box.minZ);
      maxX = std::max(maxX, box.maxX);
      maxZ = std::max(maxZ, box.maxZ);
    }
    junctionColumns = static_cast<int>((maxX - junctionOriginX) / kCellSize) + 1;
    junctionRows = static_cast<int>((maxZ - junctionOriginZ) / kCellSize) + 1;
    junctionCells.assign(static_cast<std::size_t>(junctionColumns * junctionRows), {});
    for (std::size_t n = 0; n < junctions.size(); ++n) {
      const JunctionBox& box = junctions[n];
      for (int c = JunctionColumn(box.minX); c <= JunctionColumn(box.maxX); ++c)
        for (int r = JunctionRow(box.minZ); r <= JunctionRow(box.maxZ); ++r)
          junctionCells[static_cast<std::size_t>(r * junctionColumns + c)].push_back(static_cast<int>(n));
    }
  }
  int JunctionColumn(float px) const {
    return std::clamp(static_cast<int>((px - junctionOriginX) / kCellSize), 0, junctionColumns - 1);
  }
  int JunctionRow(float pz) const {
    return std::clamp(static_cast<int>((pz - junctionOriginZ) / kCellSize), 0, junctionRows - 1);
  }

  // The nearest junction box on the vehicle's way ahead, and the distance to it from its centre.
  int JunctionAhead(int i, float& entry) const { return JunctionAlong(i, 1, halfLength[i] + kLookahead, entry); }
  int JunctionBehind(int i) const {
    float entry = 0;
    return JunctionAlong(i, -1, halfLength[static_cast<std::size_t>(i)] + kExitRoom, entry);
  }

  int JunctionAlong(int i, float direction, float reach, float& entry) const {
    const auto k = static_cast<std::size_t>(i);
    const float dirX = direction * std::sin(yaw[k]), dirZ = direction * std::cos(yaw[k]);
    int best = -1;
    entry = reach;
    for (float along = 0; along <= reach; along += kCellSize / 2) {
      const float px = x[k] + dirX * along, pz = z[k] + dirZ * along;
      if (px < junctionOriginX - kCellSize || pz < junctionOriginZ - kCellSize) continue;
      for (int n : junctionCells[static_cast<std::size_t>(JunctionRow(pz) * junctionColumns + JunctionColumn(px))]) {
        const float t = EntryDistance(junctions[static_cast<std::size_t>(n)], x[k], z[k], dirX, dirZ, reach);
        if (t >= 0 && t < entry) {
          entry = t;
          best = n;
        }
      }
      if (best >= 0) break;
    }
    return best;
  }

  void UpdateReservations() {
    requests.clear();
    if (junctions.empty()) return;
    MarkBlockedExits();
    for (int i = 0; i < count(); ++i) AskOrRelease(i);
    std::sort(requests.begin(), requests.end(), [](const Request& a, const Request& b) {
      if (a.junction != b.junction) return a.junction < b.junction;
      if (std::abs(a.arrival - b.arrival) > kSameArrival) return a.arrival < b.arrival;
      if (a.priority != b.priority) return a.priority < b.priority;
      return a.vehicle < b.vehicle;
    });
    bool queueBlocked = false;
    for (std::size_t r = 0; r < requests.size(); ++r) {
      const Request& request = requests[r];
      if (r == 0 || requests[r - 1].junction != request.junction) queueBlocked = false;
      const auto j = static_cast<std::size_t>(request.junction);
      const auto k = static_cast<std::size_t>(request.vehicle);
      const bool compatible = (holders[j] == 0 || holderSide[j] == side[k]) && !exitBlocked[j];
      if (compatible && !queueBlocked) {
        Grant(request.vehicle, request.junction);
      } else {
        queueBlocked = true;
        stopLine[k] = request.frontGap;
      }
    }
  }

  // Whoever entered a junction whose way out is backed up would stand in the
  // box and lock the crossing flows: nobody new enters it.
  void MarkBlockedExits() {
    exitBlocked.assign(junctions.size(), 0);
    for (int i = 0; i < count(); ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (speed[k] >= kStandingSpeed || held[k] >= 0 || route[k].empty()) continue;
      const int behind = JunctionBehind(i);
      if (behind >= 0 && !Inside(junctions[static_cast<std::size_t>(behind)], x[k], z[k], 0))
        exitBlocked[static_cast<std::size_t>(behind)] = 1;
    }
  }

  void Grant(int i, int junction) {
    const auto k = static_cast<std::size_t>(i);
    const auto j = static_cast<std::size_t>(junction);
    if (holders[j] == 0) holderSide[j] = side[k];
    ++holders[j];
    held[k] = junction;
    entered[k] = 0;
    grantedAt[k] = clock;
    waitingFor[k] = -1;
  }

  void AskOrRelease(int i) {
    const auto k = static_cast<std::size_t>(i);
    stopLine[k] = -1;
    if (held[k] >= 0) {
      const JunctionBox& box = junctions[static_cast<std::size_t>(held[k])];
      const bool inside = Inside(box, x[k], z[k], halfLength[k]);
      if (inside) entered[k] = 1;
      if ((!inside && entered[k]) || (!entered[k] && clock - grantedAt[k] > kUnusedGrant)) Release(i);
      if (held[k] >= 0) return;
    }
    float entry = 0;
    const int junction = JunctionAhead(i, entry);
    if (junction < 0) {
      waitingFor[k] = -1;
      return;
    }
    side[k] = SideOf(yaw[k]);
    if (entry <= 0) {  // already in the box (placed there): let it leave
      Grant(i, junction);
      return;
    }
    if (waitingFor[k] != junction) {
      waitingFor[k] = junction;
      waitingSince[k] = clock;
    }
    requests.push_back(Request{junction, waitingSince[k], priority[k], i, entry - halfLength[k]});
  }

  // --- neighbours ---------------------------------------------------------

  void BuildGrid() {
    const int n = count();
    float minX = x[0], minZ = z[0], maxX = x[0], maxZ = z[0];
    for (int i = 1; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      minX = std::min(minX, x[k]);
      maxX = std::max(maxX, x[k]);
      minZ = std::min(minZ, z[k]);
      maxZ = std::max(maxZ, z[k]);
    }
    gridOriginX = minX;
    gridOriginZ = minZ;
    columns = static_cast<int>((maxX - minX) / kCellSize) + 1;
    rows = static_cast<int>((maxZ - minZ) / kCellSize) + 1;
    cellStart.assign(static_cast<std::size_t>(columns * rows + 1), 0);
    cellOf.resize(static_cast<std::size_t>(n));
    cellItems.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const int cell = Row(z[k]) * columns + Column(x[k]);
      cellOf[k] = cell;
      ++cellStart[static_cast<std::size_t>(cell + 1)];
    }
    for (std::size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
    std::vector<int>& fill = scratch;
    fill.assign(cellStart.begin(), cellStart.end() - 1);
    for (int i = 0; i < n; ++i) cellItems[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[static_cast<std::size_t>(i)])]++)] = i;
  }
  std::vector<int> scratch;
  int Column(float px) const { return std::clamp(static_cast<int>((px - gridOriginX) / kCellSize), 0, columns - 1); }
  int Row(float pz) const { return std::clamp(static_cast<int>((pz - gridOriginZ) / kCellSize), 0, rows - 1); }

  template <typename Visit>
  void ForNeighbours(int i, Visit&& visit) const {
    const int cell = cellOf[static_cast<std::size_t>(i)];
    const int column = cell % columns, row = cell / columns;
    for (int r = std::max(0, row - kCellReach); r <= std::min(rows - 1, row + kCellReach); ++r)
      for (int c = std::max(0, column - kCellReach); c <= std::min(columns - 1, column + kCellReach); ++c) {
        const int id = r * columns + c;
        for (int s = cellStart[static_cast<std::size_t>(id)]; s < cellStart[static_cast<std::size_t>(id + 1)]; ++s) {
          const int j = cellItems[static_cast<std::size_t>(s)];
          if (j != i) visit(j);
        }
      }
  }

  float HeadingCosine(int i, int j) const {
    return std::cos(yaw[static_cast<std::size_t>(j)] - yaw[static_cast<std::size_t>(i)]);
  }

  bool HasRightOfWay(int i, int j) const {
    const auto k = static_cast<std::size_t>(i), m = static_cast<std::size_t>(j);
    return priority[k] != priority[m] ? priority[k] < priority[m] : i < j;
  }

  // Whether i need not keep behind j: j waits at a stop line of the junction i
  // crosses, or each is in the other's way and i has the right of way (the
  // footprint check still keeps them apart).
  bool MayIgnore(int i, int j) const {
    const auto k = static_cast<std::size_t>(i), m = static_cast<std::size_t>(j);
    // Those waiting on the other approaches stand clear of the box; one waiting
    // ahead in our own lane does not.
    if (held[k] >= 0 && stopLine[m] >= 0 && waitingFor[m] == held[k] && HeadingCosine(i, j) < kSameWay) return true;
    return leader[m] == i && HasRightOfWay(i, j);
  }

  // The nearest body in the way ahead, up to `reach` past our front: its gap
  // and its speed along our heading; -1 when none.
  // The way is the course towards the next corner, which a leaning body soon follows.
  int Leader(int i, float course, float reach, float& leadGap, float& leadSpeed) const {
    const auto k = static_cast<std::size_t>(i);
    const float fx = std::sin(course), fz = std::cos(course);
    leadGap = std::min(reach, kLookahead);
    int found = -1;
    ForNeighbours(i, [&](int j) {
      if (MayIgnore(i, j)) return;
      const auto m = static_cast<std::size_t>(j);
      const float dx = x[m] - x[k], dz = z[m] - z[k];
      const float along = dx * fx + dz * fz;
      if (along <= 0) return;
      const float relative = yaw[m] - course;
      const float c = std::abs(std::cos(relative)), s = std::abs(std::sin(relative));
      const float lateral = std::abs(dx * fz - dz * fx);
      if (lateral >= halfWidth[k] + halfWidth[m] * c + halfLength[m] * s + kLaneClearance) return;
      const float bodyGap = along - halfLength[k] - (halfLength[m] * c + halfWidth[m] * s);
      if (bodyGap >= leadGap) return;
      leadGap = bodyGap;
      leadSpeed = std::max(0.0f, speed[m] * std::cos(relative));
      found = j;
    });
    return found;
  }

  // A body keeps a hair's breadth from others, so that rounding never shows two
  // as overlapping; bodies closer than that (placed so) may only draw apart,
  // never drive deeper into each other.
  static bool Blocks(const Footprint& before, const Footprint& moved, const Footprint& other) {
    if (!Grown(moved).Overlaps(other)) return false;
    return !Grown(before).Overlaps(other) ||
           std::hypot(moved.x - other.x, moved.z - other.z) < std::hypot(before.x - other.x, before.z - other.z);
  }
  static Footprint Grown(Footprint body) {
    body.halfLength += kBodyMargin;
    body.halfWidth += kBodyMargin;
    return body;
  }

  bool WouldOverlap(int i, const Footprint& moved) const {
    const Footprint before = FootprintOf(i);
    bool blocked = false;
    ForNeighbours(i, [&](int j) {
      if (blocked) return;
      const Footprint other = FootprintOf(j);
      blocked = Blocks(before, moved, other);
    });
    return blocked;
  }

  // --- stepping -----------------------------------------------------------

  // Distance left along the route from the vehicle, and the corner it heads for.
  float Remaining(int i) const {
    const auto k = static_cast<std::size_t>(i);
    const std::vector<Vector3>& corners = route[k];
    float total = 0, px = x[k], pz = z[k];
    for (std::size_t c = static_cast<std::size_t>(cursor[k]); c < corners.size(); ++c) {
      total += std::hypot(corners[c].x - px, corners[c].z - pz);
      px = corners[c].x;
      pz = corners[c].z;
    }
    return total;
  }

  void AdvanceCursor(int i) {
    const auto k = static_cast<std::size_t>(i);
    const std::vector<Vector3>& corners = route[k];
    while (cursor[k] + 1 < static_cast<int>(corners.size())) {
      const Vector3& corner = corners[static_cast<std::size_t>(cursor[k])];
      if (std::hypot(corner.x - x[k], corner.z - z[k]) > std::max(0.5f, halfLength[k] * 0.5f)) break;
      ++cursor[k];
    }
  }

  void StepVehicle(int i, float dt) {
    const auto k = static_cast<std::size_t>(i);
    if (route[k].empty()) {
      speed[k] = 0;
      gap[k] = -1;
      leader[k] = -1;
      return;
    }
    AdvanceCursor(i);
    const Vector3& corner = route[k][static_cast<std::size_t>(cursor[k])];
    const float toX = corner.x - x[k], toZ = corner.z - z[k];
    const float toCorner = std::hypot(toX, toZ);
    const float remaining = Remaining(i) - stoppingDistance[k];
    if (remaining <= kArrival) {
      speed[k] = 0;
      leader[k] = -1;
      return;
    }
    // Steered from the rear axle: aiming the middle of a long body at a near corner makes it zigzag.
    const float pivotBack = kPivotShare * halfLength[k];
    const float aimX = corner.x - (x[k] - std::sin(yaw[k]) * pivotBack);
    const float aimZ = corner.z - (z[k] - std::cos(yaw[k]) * pivotBack);
    const float error = WrapRadians(std::atan2(aimX, aimZ) - yaw[k]);

    // Acceleration: free road slowed in bends, the body ahead, a closed junction, the destination.
    const float v = speed[k], a = acceleration[k];
    const float bend = std::max(0.4f, 0.5f + 0.5f * std::cos(error));
    const float desired = std::max(topSpeed[k] * speedShare * bend, 0.1f);
    float rate = 1 - std::pow(v / desired, 4.0f);
    float leadGap = 0, leadSpeed = 0;
    gap[k] = -1;
    leader[k] = Leader(i, std::atan2(aimX, aimZ), toCorner - halfLength[k] + kBeyondCorner, leadGap, leadSpeed);
    if (leader[k] >= 0) {
      rate -= Interaction(v, leadSpeed, leadGap, minimumGap[k], headway[k], a);
      gap[k] = leadGap;
    }
    if (stopLine[k] >= 0) rate -= Interaction(v, 0, stopLine[k] - kStopLineMargin, 0.1f, headway[k], a);
    float accel = std::clamp(a * rate, -kHardBrake, a);
    const float arrivalSpeed = std::sqrt(2 * kComfortBrake * remaining);
    if (v > arrivalSpeed) accel = std::min(accel, (arrivalSpeed - v) / dt);
    float newSpeed = std::max(0.0f, v + std::max(accel, -kHardBrake) * dt);
    newSpeed = std::min(newSpeed, remaining / dt);

    // Heading: turns no tighter than the body allows, tighter only to reach a corner it would circle.
    const float needed = std::hypot(aimX, aimZ) / (2 * std::max(std::abs(std::sin(error)), 0.05f));
    const float radius = std::clamp(needed, 1.0f, turnRadius[k]);
    const float maxTurn = std::min(turnLimit[k], newSpeed / radius) * dt;
    const float newYaw = yaw[k] + std::clamp(error, -maxTurn, maxTurn);
    // Blocked on its course, it may still pass by steering straight on or harder
    // either way; the route draws it back.
    const float travel = newSpeed * dt;
    const float turn = newYaw - yaw[k];
    for (const float heading : {newYaw, yaw[k], yaw[k] + maxTurn, yaw[k] - maxTurn}) {
      if (heading != newYaw && (travel <= 0 || std::abs(heading - yaw[k]) == std::abs(turn))) continue;
      if (TryMove(i, heading, travel)) {
        blockedFor[k] = 0;
        if (travel > 0) reversed[k] = 0;
        y[k] += (corner.y - y[k]) * std::min(1.0f, travel / std::max(toCorner, 0.01f));
        speed[k] = newSpeed;
        return;
      }
    }
    speed[k] = 0;
    BackUpWhenStuck(i, dt);
  }

  // A body blocked on its course for a while backs up a little, at walking
  // pace and only into free space, so that it can take the turn anew.
  void BackUpWhenStuck(int i, float dt) {
    const auto k = static_cast<std::size_t>(i);
    blockedFor[k] += dt;
    if (blockedFor[k] < kStuckSeconds || reversed[k] >= kMostReverse) return;
    if (TryMove(i, yaw[k], -kReverseSpeed * dt)) reversed[k] += kReverseSpeed * dt;
  }

  // The rear axle moves along the heading and the body swings about it, so a long
  // vehicle's tail follows its course instead of sweeping out. False, without
  // moving, when the body would come to overlap another.
  bool TryMove(int i, float newYaw, float travel) {
    const auto k = static_cast<std::size_t>(i);
    const float pivotBack = kPivotShare * halfLength[k];
    const float pivotX = x[k] - std::sin(yaw[k]) * pivotBack + std::sin(newYaw) * travel;
    const float pivotZ = z[k] - std::cos(yaw[k]) * pivotBack + std::cos(newYaw) * travel;
    const float newX = pivotX + std::sin(newYaw) * pivotBack, newZ = pivotZ + std::cos(newYaw) * pivotBack;
    if (WouldOverlap(i, FootprintAt(i, newX, newZ, newYaw))) return false;
    x[k] = newX;
    z[k] = newZ;
    yaw[k] = WrapRadians(newYaw);
    return true;
  }

  void Step(float dt) {
    if (count() == 0) return;
    clock += dt;
    BuildGrid();
    UpdateReservations();
    for (int i = 0; i < count(); ++i) StepVehicle(i, dt);
  }

  void Advance(float seconds) {
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / kMaxStep)));
    for (int s = 0; s < steps; ++s) Step(seconds / static_cast<float>(steps));
  }

  void WriteBack() {
    for (int i = 0; i < count();) {
      const auto k = static_cast<std::size_t>(i);
      auto* agent = static_cast<NavMeshAgent*>(Object::Resolve(owner[k]));
      if (!agent) {  // its scene was torn down without OnDisable
        Remove(i);
        continue;
      }
      agent->transform().SetPositionAndRotation(Vector3(x[k], y[k], z[k]), glm::angleAxis(yaw[k], Vector3(0, 1, 0)));
      ++i;
    }
  }
};

TrafficSystem::TrafficSystem(RecastNavigation& mesh) : impl_(std::make_unique<Impl>(mesh)) {}

TrafficSystem::~TrafficSystem() { impl_->DropAll(); }

void TrafficSystem::AttachTo(Engine& engine) {
  navigationTick_.Reset();
  navigationTick_ = engine.AddSystem(FramePhase::Navigation, *this);
}

int TrafficSystem::vehicleCount() const { return impl_->count(); }
const std::vector<JunctionBox>& TrafficSystem::junctions() const { return impl_->junctions; }

TrafficSystem::VehicleView TrafficSystem::ViewOf(int index) const {
  const auto k = static_cast<std::size_t>(index);
  return VehicleView{impl_->FootprintOf(index), impl_->speed[k], impl_->gap[k], impl_->held[k],
                     impl_->stopLine[k] >= 0};
}

void TrafficSystem::Advance(float seconds) {
  if (seconds > 0) impl_->Advance(seconds);
}

void TrafficSystem::AdvanceFloor(float seconds) {
  Impl& t = *impl_;
  for (std::size_t k = 0; k < t.x.size(); ++k) {
    t.x[k] += std::sin(t.yaw[k]) * t.speed[k] * seconds;
    t.z[k] += std::cos(t.yaw[k]) * t.speed[k] * seconds;
  }
}

void TrafficSystem::MarkSourcesChanged() { impl_->mesh.MarkSourcesChanged(); }

bool TrafficSystem::SamplePosition(const Vector3& point, float maxDistance, Vector3& onMesh) {
  return impl_->mesh.SamplePosition(point, maxDistance, onMesh);
}

bool TrafficSystem::AddAgent(NavMeshAgent& agent) {
  if (impl_->Owns(agent)) return true;
  Vector3 onMesh;
  if (!impl_->mesh.SamplePosition(agent.transform().position(), kPlacement, onMesh)) {
    Log::Warning("navigation: " + ObjectName(agent) + " is not on the navigation mesh, so its agent stays put");
    return false;
  }
  agent.crowdIndex = impl_->Add(agent, onMesh);
  return true;
}

void TrafficSystem::RemoveAgent(NavMeshAgent& agent) {
  if (impl_->Owns(agent)) impl_->Remove(agent.crowdIndex);
  agent.crowdIndex = -1;
}

bool TrafficSystem::SetAgentDestination(NavMeshAgent& agent, const Vector3& point, Vector3& snapped) {
  if (!impl_->Owns(agent)) return false;
  const auto k = static_cast<std::size_t>(agent.crowdIndex);
  std::vector<Vector3> corners;
  if (!impl_->mesh.PlanRoute(Vector3(impl_->x[k], impl_->y[k], impl_->z[k]), point, corners)) return false;
  snapped = corners.back();
  impl_->route[k] = std::move(corners);
  impl_->cursor[k] = 0;
  return true;
}

void TrafficSystem::UpdateAgentSettings(NavMeshAgent& agent) {
  if (impl_->Owns(agent)) impl_->ReadSettings(agent, agent.crowdIndex);
}

Vector3 TrafficSystem::AgentVelocity(const NavMeshAgent& agent) const {
  if (!impl_->Owns(agent)) return Vector3(0);
  const auto k = static_cast<std::size_t>(agent.crowdIndex);
  return Vector3(std::sin(impl_->yaw[k]), 0, std::cos(impl_->yaw[k])) * impl_->speed[k];
}

void TrafficSystem::SetSpeedShare(float share) { impl_->speedShare = std::clamp(share, 0.05f, 1.0f); }

void TrafficSystem::SetJunctions(const std::vector<JunctionBox>& junctions) {
  for (int i = 0; i < impl_->count(); ++i) impl_->Release(i);
  impl_->junctions = junctions;
  impl_->IndexJunctions();
}

namespace {

void DrawRectangle(GizmoDrawer& drawer, const Vector3 (&corners)[4]) {
  for (int c = 0; c < 4; ++c) drawer.DrawLine(corners[c], corners[(c + 1) % 4]);
}

}  // namespace

void TrafficSystem::DrawAgentGizmos(const NavMeshAgent& agent, GizmoDrawer& drawer) const {
  if (!impl_->Owns(agent)) return;
  const int i = agent.crowdIndex;
  const auto k = static_cast<std::size_t>(i);
  const float lift = impl_->y[k] + 0.1f;
  drawer.SetColor(Color{0.2f, 0.5f, 1.0f, 1});
  Vector3 from(impl_->x[k], lift, impl_->z[k]);
  for (std::size_t c = static_cast<std::size_t>(impl_->cursor[k]); c < impl_->route[k].size(); ++c) {
    const Vector3 to(impl_->route[k][c].x, lift, impl_->route[k][c].z);
    drawer.DrawLine(from, to);
    from = to;
  }
  const Footprint body = impl_->FootprintOf(i);
  const float s = std::sin(body.yaw), c = std::cos(body.yaw);
  const Vector3 centre(body.x, lift, body.z), forward(s, 0, c), right(c, 0, -s);
  const Vector3 ahead = forward * body.halfLength, side = right * body.halfWidth;
  const bool waiting = impl_->stopLine[k] >= 0, crossing = impl_->held[k] >= 0;
  drawer.SetColor(waiting ? Color{1, 0.2f, 0.2f, 1} : crossing ? Color{1, 0.9f, 0.2f, 1} : Color{0.3f, 1, 0.3f, 1});
  DrawRectangle(drawer, {centre + ahead + side, centre + ahead - side, centre - ahead - side, centre - ahead + side});
  if (impl_->gap[k] >= 0) {
    drawer.SetColor(Color{1, 0.6f, 0.1f, 1});
    drawer.DrawLine(centre + ahead, centre + ahead + forward * impl_->gap[k]);
  }
  if (crossing) {
    const JunctionBox& box = impl_->junctions[static_cast<std::size_t>(impl_->held[k])];
    drawer.SetColor(Color{1, 0.9f, 0.2f, 1});
    DrawRectangle(drawer, {Vector3(box.minX, lift, box.minZ), Vector3(box.maxX, lift, box.minZ),
                           Vector3(box.maxX, lift, box.maxZ), Vector3(box.minX, lift, box.maxZ)});
  }
}

void TrafficSystem::Tick() {
  const float seconds = Time::deltaTime();
  if (impl_->count() == 0 || seconds <= 0) return;
  impl_->Advance(seconds);
  impl_->WriteBack();
}

void TrafficSystem::OnSceneUnloading() {
  impl_->DropAll();
  impl_->junctions.clear();
  impl_->IndexJunctions();
  impl_->mesh.OnSceneUnloading();
}

}  // namespace platform
