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
constexpr float kPivotShareLong = 0.2f;
constexpr float kUnusedGrant = 10.0f;      // a reservation not used within this many seconds lapses
constexpr float kPlacement = 2.0f;         // how far from the mesh an agent may be added
constexpr float kSamePoint = 0.01f;        // route corners closer than this are one
constexpr int kTurnSteps = 3;             // straight pieces a junction's quarter-circle turn is made of
constexpr float kWideTurnLength = 7.0f;    // vehicles this long swing over the whole box when they turn
constexpr float kLaneHalfWidth = 1.6f;     // a body centred this close to a way out is on it
constexpr float kExitSlack = 1.0f;         // room on the way out beyond body and gap
constexpr float kStandingSpeed = 0.5f;
constexpr float kBeyondCorner = 6.0f;
constexpr float kOncoming = -0.7f;        // cosine of headings below which a body comes towards us
constexpr float kSameWay = 0.7f;           // cosine of headings above which a body goes our way
constexpr float kBodyMargin = 0.02f;       // kept between bodies beyond touching
constexpr float kStuckSeconds = 2.0f;      // blocked this long, a vehicle backs up
constexpr float kReverseSpeed = 0.5f;
constexpr float kMostOffCourse = 0.3f;     // radians a blocked body may steer off its course to pass
constexpr float kYieldSeconds = 3.0f;
constexpr float kYieldAfter = 1.0f;        // a crossing vehicle blocked this long has the one in its way back up
constexpr float kBoxHorizon = 40.0f;       // how far along its route a vehicle's next junction box is kept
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
  std::vector<float> bodyRadius;  // circle round the body
  std::vector<float> touchReach;  // from the origin, the farthest its grown body reaches
  float largestRadius = 0, largestTouchReach = 0;  // of any vehicle so far: how far the grid is searched
  std::vector<float> blockedFor, reversed, yieldUntil;
  std::vector<float> roomWaitFrom;  // since when refused a box for want of room on its way out, or -1  // seconds blocked by another body; metres backed up since  // where the body's centre is from the object's origin
  std::vector<int> priority;
  std::vector<int> heldUpBy;  // the body that last stopped its move, until it moves on; or -1
  std::vector<std::vector<Vector3>> route;
  std::vector<int> cursor;     // next corner of the route
  // Kept from the route whenever it or the cursor changes, so that a step
  // need not read the route itself (one heap block per vehicle, mostly cold):
  std::vector<float> cornerX, cornerY, cornerZ;  // the cursor's corner
  std::vector<float> lengthAfter;  // along the route from that corner to its end
  std::vector<float> boxAfter;     // from that corner to the first junction box on the route, up to kBoxHorizon
  std::vector<float> gap;      // to what is ahead, for the debug view
  std::vector<int> leader;     // what it followed last step, or -1
  std::vector<int> held;       // junction reserved, or -1
  std::vector<std::uint8_t> entered;
  std::vector<std::uint8_t> posed;  // its object shows its pose: nothing to write back
  std::vector<float> grantedAt;
  std::vector<std::uint8_t> quartersOf;  // of the box held
  std::vector<int> inSideOf, outSideOf;
  std::vector<int> waitingFor;  // junction asked for, or -1
  std::vector<float> waitingSince;
  std::vector<float> stopLine;  // distance from the front to a box it may not enter, or -1

  // Junctions and their lookup grid.
  std::vector<JunctionBox> junctions;
  std::vector<std::vector<int>> junctionHolders;
  float junctionOriginX = 0, junctionOriginZ = 0;
  int junctionColumns = 0, junctionRows = 0;
  std::vector<std::vector<int>> junctionCells;

  // Neighbour grid, rebuilt each step (counting sort).
  float gridOriginX = 0, gridOriginZ = 0;
  int columns = 0, rows = 0;
  std::vector<int> cellStart, cellItems, cellOf;

  float clock = 0;

  explicit Impl(RecastNavigation& m) : mesh(m) {}

  int count() const { return static_cast<int>(owner.size()); }

  bool Owns(const NavMeshAgent& agent) const {
    return agent.crowdIndex >= 0 && agent.crowdIndex < count() &&
           owner[static_cast<std::size_t>(agent.crowdIndex)] == agent.handle();
  }

  Footprint FootprintAt(int i, float px, float pz, float heading) const {
    const auto k = static_cast<std::size_t>(i);
    return Footprint{0, 0, 0, halfLength[k], halfWidth[k]}.PlacedAt({bodyForward[k], bodyRight[k]}, px, pz, heading);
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
    const Footprint::Offset offset = body.OffsetFrom(origin.x, origin.z);
    blockedFor.push_back(0);
    reversed.push_back(0);
    yieldUntil.push_back(0);
    roomWaitFrom.push_back(-1);
    bodyForward.push_back(offset.forward);
    bodyRight.push_back(offset.right);
    bodyRadius.push_back(body.BoundingRadius());
    touchReach.push_back(body.Grown(kBodyMargin).BoundingRadius() + std::hypot(bodyForward.back(), bodyRight.back()));
    largestRadius = std::max(largestRadius, bodyRadius.back());
    largestTouchReach = std::max(largestTouchReach, touchReach.back());
    for (auto* v : {&topSpeed, &acceleration, &turnRadius, &turnLimit, &stoppingDistance, &minimumGap, &headway})
      v->push_back(0);
    priority.push_back(0);
    heldUpBy.push_back(-1);
    route.emplace_back();
    cursor.push_back(0);
    for (auto* v : {&cornerX, &cornerY, &cornerZ, &lengthAfter, &boxAfter}) v->push_back(0);
    gap.push_back(-1);
    leader.push_back(-1);
    held.push_back(-1);
    entered.push_back(0);
    posed.push_back(0);
    grantedAt.push_back(0);
    quartersOf.push_back(0);
    inSideOf.push_back(0);
    outSideOf.push_back(0);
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
    held[k] = -1;
    entered[k] = 0;
  }

  // Swap-removes vehicle i; the last vehicle takes its index.
  void Remove(int i) {
    Release(i);
    const int last = count() - 1;
    for (int& by : heldUpBy) by = by == i ? -1 : by == last ? i : by;
    if (i != last) {
      MoveSlot(last, i);
      if (auto* moved = static_cast<NavMeshAgent*>(Object::Resolve(owner[static_cast<std::size_t>(i)])))
        moved->crowdIndex = i;
    }
    ForEachColumn([](auto& column) { column.pop_back(); });
  }

  void MoveSlot(int from, int to) {
    const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
    ForEachColumn([&](auto& column) { column[t] = std::move(column[f]); });
  }

  // Every per-vehicle column, so that moving and removing slots cannot miss one.
  template <class Visit>
  void ForEachColumn(Visit&& visit) {
    for (auto* v : {&x, &y, &z, &yaw, &speed, &topSpeed, &acceleration, &turnRadius, &turnLimit, &stoppingDistance,
                    &halfLength, &halfWidth, &minimumGap, &headway, &gap, &grantedAt, &waitingSince, &stopLine, &bodyForward,
                    &bodyRight, &bodyRadius, &touchReach, &blockedFor, &reversed, &yieldUntil, &roomWaitFrom, &cornerX, &cornerY,
                    &cornerZ, &lengthAfter, &boxAfter})
      visit(*v);
    for (auto* v : {&priority, &cursor, &leader, &held, &inSideOf, &outSideOf, &waitingFor, &heldUpBy}) visit(*v);
    visit(quartersOf);
    visit(owner);
    visit(route);
    visit(entered);
    visit(posed);
  }

  // Dropped at once, not one by one: each removal remaps who holds up whom.
  void DropAll() {
    for (const Handle& handle : owner)
      if (auto* agent = static_cast<NavMeshAgent*>(Object::Resolve(handle))) agent->crowdIndex = -1;
    ForEachColumn([](auto& column) { column.clear(); });
  }

  // --- junctions ----------------------------------------------------------

  void IndexJunctions() {
    junctionHolders.assign(junctions.size(), {});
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

  // --- junctions: the reservation rule ------------------------------------
  //
  // A junction box is split into four quarters. A vehicle's movement through it
  // (where its route enters and leaves the box) covers the quarters it drives
  // over: a right turn one, straight on two; a left turn or a U-turn, which
  // cross the middle, and any long vehicle, which swings wide, take all four.
  // A vehicle enters only with a grant, and gets one when
  // - no holder of the box needs any of its quarters, unless that holder came the
  //   same way and leaves the same way (it follows it through);
  // - nobody who asked earlier and was refused needs one of them (first come,
  //   first served; the vehicle ahead in a lane always asks before the one behind);
  // - its way out has room for its whole body and a gap beyond the box, counting
  //   the room of those granted the same way out before it: nobody ever stands in
  //   a box, so a box always empties.
  // Asking at the same moment, the lower avoidancePriority goes first. One that
  // waits long for room on its way out is told so (AgentWaitingForRoom), and the
  // game may send it another way: full roads round a block would wait on each
  // other for ever.

  struct Crossing {
    int junction = -1;
    float entry = 0;           // along the route from the centre to the box
    float exitX = 0, exitZ = 0;  // where the route leaves the box
    int inSide = 0, outSide = 0;  // directions of travel in and out: 0 north, 1 east, 2 south, 3 west
  };
  struct Request {
    Crossing crossing;
    float arrival;
    int priority;
    int vehicle;
    float frontGap;  // from the front to the box
  };
  std::vector<Request> requests;

  // The direction of travel of a piece of route, as a side: box corners lie on two edges,
  // so the edge a route crosses does not tell the way it goes.
  static int SideAlong(float dx, float dz) { return SideOf(std::atan2(dx, dz)); }
  static float SideX(int side) { return side == 1 ? 1.0f : side == 3 ? -1.0f : 0.0f; }
  static float SideZ(int side) { return side == 0 ? 1.0f : side == 2 ? -1.0f : 0.0f; }

  static std::uint8_t QuartersOf(int inSide, int outSide, bool wide) {
    if (wide) return 0xF;
    // Quarters counted anticlockwise from south-east; heading north one keeps to
    // the east half and enters through the south-east quarter.
    const int first = (4 - inSide) % 4;
    const int turn = (outSide - inSide + 4) % 4;           // 1 right, 0 straight, 3 left, 2 back
    // A left turn crosses the middle, where bodies swing widest: it has the box to itself.
    const int covered = turn == 1 ? 1 : turn == 0 ? 2 : 4;
    std::uint8_t mask = 0;
    for (int q = 0; q < covered; ++q) mask = static_cast<std::uint8_t>(mask | (1u << ((first + q) % 4)));
    return mask;
  }

  // The first box the route enters within `reach` of the centre, and where it leaves it.
  bool CrossingAhead(int i, float reach, Crossing& found) const {
    const auto k = static_cast<std::size_t>(i);
    if (NoBoxWithin(i, reach)) return false;
    const std::vector<Vector3>& corners = route[k];
    float px = x[k], pz = z[k], walked = 0;
    for (std::size_t c = static_cast<std::size_t>(cursor[k]); c < corners.size() && walked <= reach; ++c) {
      const float dx = corners[c].x - px, dz = corners[c].z - pz, length = std::hypot(dx, dz);
      if (length > 1e-4f) {
        const int box = BoxOnSegment(px, pz, dx / length, dz / length, std::min(length, reach - walked), found.entry);
        if (box >= 0) {
          found.junction = box;
          found.entry += walked;
          const JunctionBox& b = junctions[static_cast<std::size_t>(box)];
          const float ex = px + dx / length * (found.entry - walked), ez = pz + dz / length * (found.entry - walked);
          found.inSide = found.entry <= 0 ? SideOf(yaw[k]) : SideAlong(dx, dz);
          ExitOf(b, corners, c, ex, ez, found);
          return true;
        }
      }
      walked += length;
      px = corners[c].x;
      pz = corners[c].z;
    }
    return false;
  }

  // True when the route surely enters no box within `reach`: the way to the
  // cursor's corner enters none and the first one beyond lies farther (with a
  // metre to spare for the sampling of the box lookup). Otherwise the route is walked.
  bool NoBoxWithin(int i, float reach) const {
    const auto k = static_cast<std::size_t>(i);
    if (route[k].empty()) return true;
    const float dx = cornerX[k] - x[k], dz = cornerZ[k] - z[k], length = std::hypot(dx, dz);
    if (length > 1e-4f) {
      float entry = 0;
      if (BoxOnSegment(x[k], z[k], dx / length, dz / length, std::min(length, reach), entry) >= 0) return false;
    }
    return length + boxAfter[k] > reach + 1.0f;
  }

  // Refreshes what a step keeps of the route ahead of the cursor.
  void CacheAhead(int i) {
    const auto k = static_cast<std::size_t>(i);
    const std::vector<Vector3>& corners = route[k];
    lengthAfter[k] = 0;
    boxAfter[k] = kBoxHorizon;
    if (corners.empty()) return;
    const Vector3& corner = corners[static_cast<std::size_t>(cursor[k])];
    cornerX[k] = corner.x;
    cornerY[k] = corner.y;
    cornerZ[k] = corner.z;
    bool boxFound = false;
    for (std::size_t c = static_cast<std::size_t>(cursor[k]) + 1; c < corners.size(); ++c) {
      const float dx = corners[c].x - corners[c - 1].x, dz = corners[c].z - corners[c - 1].z;
      const float length = std::hypot(dx, dz);
      if (!boxFound && !junctions.empty() && length > 1e-4f && lengthAfter[k] < kBoxHorizon) {
        float entry = 0;
        if (BoxOnSegment(corners[c - 1].x, corners[c - 1].z, dx / length, dz / length, length, entry) >= 0) {
          boxAfter[k] = std::min(kBoxHorizon, lengthAfter[k] + entry);
          boxFound = true;
        }
      }
      lengthAfter[k] += length;
    }
  }

  int BoxOnSegment(float px, float pz, float dirX, float dirZ, float length, float& entry) const {
    int best = -1;
    entry = length;
    for (float along = 0;; along = std::min(length, along + kCellSize / 2)) {
      const float sx = px + dirX * along, sz = pz + dirZ * along;
      if (sx >= junctionOriginX - kCellSize && sz >= junctionOriginZ - kCellSize)
        for (int n : junctionCells[static_cast<std::size_t>(JunctionRow(sz) * junctionColumns + JunctionColumn(sx))]) {
          const float t = EntryDistance(junctions[static_cast<std::size_t>(n)], px, pz, dirX, dirZ, length);
          if (t >= 0 && t <= entry) {
            entry = t;
            best = n;
          }
        }
      if (best >= 0 || along >= length) return best;
    }
  }

  // Follows the route on from where it enters the box, on its segment to corner
  // `c`, to where it leaves it, and which way it goes on from there.
  static void ExitOf(const JunctionBox& box, const std::vector<Vector3>& corners, std::size_t c, float px, float pz,
                     Crossing& found) {
    for (; c < corners.size(); ++c) {
      const Vector3& corner = corners[c];
      if (std::hypot(corner.x - px, corner.z - pz) < kSamePoint) continue;
      if (box.Contains(corner.x, corner.z, -kSamePoint)) {
        px = corner.x;
        pz = corner.z;
        continue;
      }
      const Vector3 exit = ClipOut(box, Vector3(px, 0, pz), corner);
      found.exitX = exit.x;
      found.exitZ = exit.z;
      found.outSide = SideLeaving(corners, c, exit);
      if (found.outSide < 0) found.outSide = SideAlong(exit.x - px, exit.z - pz);
      return;
    }
    found.exitX = px;  // the route ends in the box or on its edge
    found.exitZ = pz;
    found.outSide = found.inSide;
  }

  // The way a route goes on from `exit`, on its segment to corner `c`: where the
  // exit is that corner, the way to the next distinct one.
  // -1 when the route ends there and so does not tell.
  static int SideLeaving(const std::vector<Vector3>& corners, std::size_t c, const Vector3& exit) {
    if (std::hypot(corners[c].x - exit.x, corners[c].z - exit.z) >= kSamePoint * 10)
      return SideAlong(corners[c].x - exit.x, corners[c].z - exit.z);
    for (std::size_t n = c + 1; n < corners.size(); ++n)
      if (std::hypot(corners[n].x - corners[c].x, corners[n].z - corners[c].z) >= kSamePoint)
        return SideAlong(corners[n].x - corners[c].x, corners[n].z - corners[c].z);
    return -1;
  }

  // Detour's shortest route cuts across a junction on a slant, over the other
  // lanes; drivers keep to their lane into the box and turn onto the lane out:
  // a turn's route gets the corner where the two lane lines meet.
  void ShapeTurns(const Vector3& from, std::vector<Vector3>& corners) const {
    if (junctions.empty() || corners.empty()) return;
    std::vector<Vector3> shaped;
    Vector3 previous = from;
    for (std::size_t c = 0; c < corners.size(); ++c) {
      const Vector3 corner = corners[c];
      const float dx = corner.x - previous.x, dz = corner.z - previous.z, length = std::hypot(dx, dz);
      float entry = 0;
      const int box = length > 1e-4f ? BoxOnSegment(previous.x, previous.z, dx / length, dz / length, length, entry) : -1;
      if (box < 0 || entry <= 1e-3f) {
        shaped.push_back(corner);
        previous = corner;
        continue;
      }
      const JunctionBox& b = junctions[static_cast<std::size_t>(box)];
      const bool cornerIsEntry = entry >= length - 1e-3f;
      const Vector3 in = cornerIsEntry ? corner : previous + Vector3(dx, corner.y - previous.y, dz) * (entry / length);
      std::size_t out = cornerIsEntry ? c + 1 : c;
      Vector3 before = in;  // the last corner of the route inside the box
      for (; out < corners.size(); ++out) {
        if (Near(corners[out], before)) continue;
        if (!b.Contains(corners[out].x, corners[out].z, -kSamePoint)) break;
        before = corners[out];
      }
      if (out == corners.size()) {  // ends in the box: left as planned
        shaped.insert(shaped.end(), corners.begin() + static_cast<std::ptrdiff_t>(c), corners.end());
        break;
      }
      const Vector3 exit = ClipOut(b, before, corners[out]);
      const int inSide = SideAlong(dx, dz), outSide = SideLeaving(corners, out, exit);
      AddDistinct(shaped, in);
      if (std::hypot(exit.x - in.x, exit.z - in.z) > 1.0f && outSide >= 0 && inSide % 2 != outSide % 2)
        AddTurn(in, exit, inSide, outSide, shaped);
      AddDistinct(shaped, exit);
      AddDistinct(shaped, corners[out]);
      previous = corners[out];
      c = out;
    }
    corners = std::move(shaped);
  }

  // A quarter circle tangent to both lane lines, as wide as the nearer of the two
  // allows, and straight on to it and from it.
  static void AddTurn(const Vector3& in, const Vector3& exit, int inSide, int outSide, std::vector<Vector3>& shaped) {
    const Vector3 corner = inSide % 2 == 0 ? Vector3(in.x, in.y, exit.z) : Vector3(exit.x, in.y, in.z);
    const Vector3 inDir(SideX(inSide), 0, SideZ(inSide)), outDir(SideX(outSide), 0, SideZ(outSide));
    const float radius = std::min(std::hypot(corner.x - in.x, corner.z - in.z), std::hypot(exit.x - corner.x, exit.z - corner.z));
    const Vector3 start = corner - inDir * radius, centre = start + outDir * radius;
    for (int step = 0; step <= kTurnSteps; ++step) {
      const float angle = static_cast<float>(step) / kTurnSteps * kPi / 2;
      AddDistinct(shaped, centre - outDir * (radius * std::cos(angle)) + inDir * (radius * std::sin(angle)));
    }
  }

  static bool Near(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z) < kSamePoint; }
  static void AddDistinct(std::vector<Vector3>& points, const Vector3& point) {
    if (points.empty() || !Near(points.back(), point)) points.push_back(point);
  }

  static Vector3 ClipOut(const JunctionBox& box, const Vector3& from, const Vector3& to) {
    float t = 1;
    const float dx = to.x - from.x, dz = to.z - from.z;
    if (dx > 0) t = std::min(t, (box.maxX - from.x) / dx);
    if (dx < 0) t = std::min(t, (box.minX - from.x) / dx);
    if (dz > 0) t = std::min(t, (box.maxZ - from.z) / dz);
    if (dz < 0) t = std::min(t, (box.minZ - from.z) / dz);
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t;
  }

  bool InAnyBox(float px, float pz) const {
    if (junctions.empty() || px < junctionOriginX - kCellSize || pz < junctionOriginZ - kCellSize) return false;
    for (int n : junctionCells[static_cast<std::size_t>(JunctionRow(pz) * junctionColumns + JunctionColumn(px))])
      if (junctions[static_cast<std::size_t>(n)].Contains(px, pz)) return true;
    return false;
  }

  // A long body turned about its rear axle would sweep its nose far out of the
  // junction over the waiting lanes; it turns nearer its middle instead.
  float PivotBack(int i) const {
    const auto k = static_cast<std::size_t>(i);
    return (Wide(i) ? kPivotShareLong : kPivotShare) * halfLength[k];
  }

  bool Wide(int i) const { return 2 * halfLength[static_cast<std::size_t>(i)] >= kWideTurnLength; }

  // Room from the box's edge to the tail of the nearest body on the way out.
  float RoomOnExit(int i, float exitX, float exitZ, int outSide) const {
    const float dirX = SideX(outSide), dirZ = SideZ(outSide);
    const float exitYaw = std::atan2(dirX, dirZ);
    float room = kLookahead + kCellSize;
    ForNear(exitX, exitZ, [&](int j) {
      if (j == i) return;
      const auto m = static_cast<std::size_t>(j);
      const float dx = x[m] - exitX, dz = z[m] - exitZ;
      const float along = dx * dirX + dz * dirZ, lateral = std::abs(dx * dirZ - dz * dirX);
      if (lateral > kLaneHalfWidth || std::cos(yaw[m] - exitYaw) < 0.5f || along + halfLength[m] < 0) return;
      room = std::min(room, along - halfLength[m]);
    });
    return room;
  }

  float RoomNeeded(int i) const {
    const auto k = static_cast<std::size_t>(i);
    return 2 * halfLength[k] + minimumGap[k] + kExitSlack;
  }

  // Those granted this way out whose bodies are not on it yet have its room promised.
  float RoomPromised(int i, int junction, float exitX, float exitZ, int outSide) const {
    float promised = 0;
    for (int h : junctionHolders[static_cast<std::size_t>(junction)]) {
      const auto m = static_cast<std::size_t>(h);
      if (h == i || outSideOf[m] != outSide) continue;
      const float along = (x[m] - exitX) * SideX(outSide) + (z[m] - exitZ) * SideZ(outSide);
      if (along < 0) promised += RoomNeeded(h);
    }
    return promised;
  }

  void Grant(int i, const Crossing& crossing, std::uint8_t quarters) {
    const auto k = static_cast<std::size_t>(i);
    held[k] = crossing.junction;
    entered[k] = 0;
    grantedAt[k] = clock;
    waitingFor[k] = -1;
    quartersOf[k] = quarters;
    inSideOf[k] = crossing.inSide;
    outSideOf[k] = crossing.outSide;
    junctionHolders[static_cast<std::size_t>(crossing.junction)].push_back(i);
  }

  // Keeps or gives up a held box; otherwise asks for the box ahead, if any.
  void AskOrRelease(int i) {
    const auto k = static_cast<std::size_t>(i);
    stopLine[k] = -1;
    if (held[k] >= 0) {
      const JunctionBox& box = junctions[static_cast<std::size_t>(held[k])];
      const bool inside = box.Contains(x[k], z[k], halfLength[k]);
      if (inside) entered[k] = 1;
      const bool done = (!inside && entered[k]) || (!entered[k] && clock - grantedAt[k] > kUnusedGrant) ||
                        route[k].empty();
      if (done) Release(i);
      if (held[k] >= 0) return;
    }
    Crossing crossing;
    if (route[k].empty() || !CrossingAhead(i, halfLength[k] + kLookahead, crossing)) {
      waitingFor[k] = -1;
      roomWaitFrom[k] = -1;
      return;
    }
    if (waitingFor[k] != crossing.junction) {
      waitingFor[k] = crossing.junction;
      waitingSince[k] = clock;
    }
    requests.push_back(Request{crossing, waitingSince[k], priority[k], i, crossing.entry - halfLength[k]});
  }

  void UpdateReservations() {
    requests.clear();
    if (junctions.empty()) return;
    for (auto& list : junctionHolders) list.clear();
    for (int i = 0; i < count(); ++i)
      if (held[static_cast<std::size_t>(i)] >= 0) junctionHolders[static_cast<std::size_t>(held[static_cast<std::size_t>(i)])].push_back(i);
    for (int i = 0; i < count(); ++i) AskOrRelease(i);
    OrderRequests();
    refused.clear();
    for (std::size_t r = 0; r < requests.size(); ++r) {
      if (r > 0 && requests[r - 1].crossing.junction != requests[r].crossing.junction) refused.clear();
      Decide(requests[r]);
    }
  }

  // First come, first served, and within a lane from the front: the one behind
  // never counts as earlier than the one ahead of it.
  void OrderRequests() {
    std::sort(requests.begin(), requests.end(), [](const Request& a, const Request& b) {
      if (a.crossing.junction != b.crossing.junction) return a.crossing.junction < b.crossing.junction;
      if (a.crossing.inSide != b.crossing.inSide) return a.crossing.inSide < b.crossing.inSide;
      return a.frontGap < b.frontGap;
    });
    for (std::size_t r = 1; r < requests.size(); ++r) {
      const Request& ahead = requests[r - 1];
      Request& behind = requests[r];
      if (ahead.crossing.junction == behind.crossing.junction && ahead.crossing.inSide == behind.crossing.inSide)
        behind.arrival = std::max(behind.arrival, ahead.arrival + 1e-3f);
    }
    std::sort(requests.begin(), requests.end(), [](const Request& a, const Request& b) {
      if (a.crossing.junction != b.crossing.junction) return a.crossing.junction < b.crossing.junction;
      if (a.arrival != b.arrival) return a.arrival < b.arrival;
      if (a.priority != b.priority) return a.priority < b.priority;
      return a.vehicle < b.vehicle;
    });
  }

  struct Refusal {
    std::uint8_t quarters;
    int inSide, outSide;
    bool forRoom;
  };

  static bool Conflict(std::uint8_t quarters, int inSide, int outSide, std::uint8_t otherQuarters, int otherIn,
                       int otherOut) {
    if ((quarters & otherQuarters) == 0) return false;
    return !(inSide == otherIn && outSide == otherOut && quarters != 0xF && otherQuarters != 0xF);
  }

  void Decide(const Request& request) {
    const int i = request.vehicle;
    const auto k = static_cast<std::size_t>(i);
    const Crossing& crossing = request.crossing;
    if (crossing.entry <= 0) {  // placed in the box: let it leave
      Grant(i, crossing, 0xF);
      return;
    }
    const std::uint8_t quarters = QuartersOf(crossing.inSide, crossing.outSide, Wide(i));
    bool clear = true, roomAhead = true;  // roomAhead: no earlier one waits for room on the same way out
    for (int h : junctionHolders[static_cast<std::size_t>(crossing.junction)]) {
      const auto m = static_cast<std::size_t>(h);
      if (Conflict(quarters, crossing.inSide, crossing.outSide, quartersOf[m], inSideOf[m], outSideOf[m])) clear = false;
    }
    for (const Refusal& earlier : refused) {
      if (earlier.forRoom && earlier.outSide == crossing.outSide) roomAhead = false;
      else if (!earlier.forRoom && Conflict(quarters, crossing.inSide, crossing.outSide, earlier.quarters,
                                            earlier.inSide, earlier.outSide))
        clear = false;
    }
    bool room = roomAhead;
    if (clear && roomAhead) {
      const float free = RoomOnExit(i, crossing.exitX, crossing.exitZ, crossing.outSide) -
                         RoomPromised(i, crossing.junction, crossing.exitX, crossing.exitZ, crossing.outSide);
      room = free >= RoomNeeded(i);
    }
    if (clear && room) {
      roomWaitFrom[k] = -1;
      Grant(i, crossing, quarters);
      return;
    }
    // Waiting only for room on its way out, it may take another way (see waitingForRoom).
    const bool forRoom = clear && !room;
    refused.push_back(Refusal{quarters, crossing.inSide, crossing.outSide, forRoom});
    stopLine[k] = request.frontGap;
    if (!forRoom) roomWaitFrom[k] = -1;
    else if (roomWaitFrom[k] < 0) roomWaitFrom[k] = clock;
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
  std::vector<Refusal> refused;
  int Column(float px) const { return std::clamp(static_cast<int>((px - gridOriginX) / kCellSize), 0, columns - 1); }
  int Row(float pz) const { return std::clamp(static_cast<int>((pz - gridOriginZ) / kCellSize), 0, rows - 1); }

  // Every other body in the cells that the rectangle touches.
  template <typename Visit>
  void ForInRectangle(int i, float minX, float minZ, float maxX, float maxZ, Visit&& visit) const {
    const int c0 = Column(minX), c1 = Column(maxX), r0 = Row(minZ), r1 = Row(maxZ);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const int id = r * columns + c;
        for (int s = cellStart[static_cast<std::size_t>(id)]; s < cellStart[static_cast<std::size_t>(id + 1)]; ++s) {
          const int j = cellItems[static_cast<std::size_t>(s)];
          if (j != i) visit(j);
        }
      }
  }

  // Every body in the 5 x 5 cells around a point.
  template <typename Visit>
  void ForNear(float px, float pz, Visit&& visit) const {
    const int column = Column(px), row = Row(pz);
    for (int r = std::max(0, row - kCellReach); r <= std::min(rows - 1, row + kCellReach); ++r)
      for (int c = std::max(0, column - kCellReach); c <= std::min(columns - 1, column + kCellReach); ++c) {
        const int id = r * columns + c;
        for (int s = cellStart[static_cast<std::size_t>(id)]; s < cellStart[static_cast<std::size_t>(id + 1)]; ++s)
          visit(cellItems[static_cast<std::size_t>(s)]);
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
  // crosses, each is in the other's way and i has the right of way, or i's body
  // holds j up (the footprint check still keeps them apart).
  bool MayIgnore(int i, int j) const {
    const auto k = static_cast<std::size_t>(i), m = static_cast<std::size_t>(j);
    // Those waiting on the other approaches stand clear of the box; one waiting
    // ahead in our own lane does not.
    if (held[k] >= 0 && stopLine[m] >= 0 && waitingFor[m] == held[k] && HeadingCosine(i, j) < kSameWay) return true;
    // Oncoming traffic keeps to its own lane; a bend that points us at it is no reason to stop.
    if (HeadingCosine(i, j) < kOncoming) return true;
    if (leader[m] == i && HasRightOfWay(i, j)) return true;
    // One that our body holds up waits for us to move: waiting behind it in turn
    // would hold both for ever (one turning out beside a body in the lane, when
    // that body has the right of way).
    return heldUpBy[m] == i;
  }

  // The nearest body in the way ahead, up to `reach` past our front: its gap
  // and its speed along our heading; -1 when none.
  // The way is the course towards the next corner, which a leaning body soon follows.
  int Leader(int i, float course, float reach, float& leadGap, float& leadSpeed) const {
    const auto k = static_cast<std::size_t>(i);
    const float fx = std::sin(course), fz = std::cos(course);
    leadGap = std::min(reach, kLookahead);
    int found = -1;
    // Only the cells over the way ahead: as far as a body can be and still count.
    const float ahead = halfLength[k] + leadGap + largestRadius, aside = halfWidth[k] + largestRadius + kLaneClearance;
    const float sideX = std::abs(fz) * aside, sideZ = std::abs(fx) * aside;
    const float endX = x[k] + fx * ahead, endZ = z[k] + fz * ahead;
    ForInRectangle(i, std::min(x[k], endX) - sideX, std::min(z[k], endZ) - sideZ, std::max(x[k], endX) + sideX,
                   std::max(z[k], endZ) + sideZ, [&](int j) {
      const auto m = static_cast<std::size_t>(j);
      const float dx = x[m] - x[k], dz = z[m] - z[k];
      const float along = dx * fx + dz * fz;
      if (along <= 0) return;
      // Bounds that need no trigonometry first: most neighbours are beside or far ahead.
      if (along - halfLength[k] - bodyRadius[m] >= leadGap) return;
      if (std::abs(dx * fz - dz * fx) >= halfWidth[k] + bodyRadius[m] + kLaneClearance) return;
      if (MayIgnore(i, j)) return;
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
  // never closer, by their gap rather than their centres: a long body turning
  // swings a corner in while its centre moves off.
  static bool Blocks(const Footprint& before, const Footprint& moved, const Footprint& other) {
    if (!moved.Grown(kBodyMargin).Overlaps(other)) return false;
    const float gapAfter = moved.Separation(other);
    return gapAfter <= 0 || gapAfter < before.Separation(other);
  }
  bool WouldOverlap(int i, const Footprint& moved) {
    const Footprint before = FootprintOf(i);
    const float movedReach = moved.Grown(kBodyMargin).BoundingRadius();
    const float around = movedReach + largestTouchReach;
    bool blocked = false;
    ForInRectangle(i, moved.x - around, moved.z - around, moved.x + around, moved.z + around, [&](int j) {
      if (blocked) return;
      const auto m = static_cast<std::size_t>(j);
      const float dx = x[m] - moved.x, dz = z[m] - moved.z, reach = movedReach + touchReach[m];
      if (dx * dx + dz * dz >= reach * reach) return;  // cannot touch: no footprint needed
      const Footprint other = FootprintOf(j);
      blocked = Blocks(before, moved, other);
      if (blocked) blocker[static_cast<std::size_t>(i)] = heldUpBy[static_cast<std::size_t>(i)] = j;
    });
    return blocked;
  }

  // --- stepping -----------------------------------------------------------

  // Distance left along the route from the vehicle, and the corner it heads for.
  float Remaining(int i) const {
    const auto k = static_cast<std::size_t>(i);
    if (route[k].empty()) return 0;
    return std::hypot(cornerX[k] - x[k], cornerZ[k] - z[k]) + lengthAfter[k];
  }

  void AdvanceCursor(int i) {
    const auto k = static_cast<std::size_t>(i);
    if (std::hypot(cornerX[k] - x[k], cornerZ[k] - z[k]) > std::max(0.5f, halfLength[k] * 0.5f)) return;
    const std::vector<Vector3>& corners = route[k];
    const int before = cursor[k];
    while (cursor[k] + 1 < static_cast<int>(corners.size())) {
      const Vector3& corner = corners[static_cast<std::size_t>(cursor[k])];
      if (std::hypot(corner.x - x[k], corner.z - z[k]) > std::max(0.5f, halfLength[k] * 0.5f)) break;
      ++cursor[k];
    }
    if (cursor[k] != before) CacheAhead(i);
  }

  void StepVehicle(int i, float dt) {
    const auto k = static_cast<std::size_t>(i);
    if (route[k].empty()) {
      speed[k] = 0;
      gap[k] = -1;
      leader[k] = -1;
      return;
    }
    // Makes room for one crossing by backing up, unless its way ahead is free:
    // then driving on clears the way, and backing would only rock it to and fro.
    // A body that stopped its last move holds the way too, oncoming ones included
    // (they are no leader).
    const bool wayAheadFree = leader[k] < 0 && stopLine[k] < 0 && heldUpBy[k] < 0;  // as of the last step
    if (clock < yieldUntil[k] && !wayAheadFree && BackUp(i, dt, true)) {
      speed[k] = 0;
      return;
    }
    AdvanceCursor(i);
    const Vector3 corner(cornerX[k], cornerY[k], cornerZ[k]);
    const float toX = corner.x - x[k], toZ = corner.z - z[k];
    const float toCorner = std::hypot(toX, toZ);
    const float remaining = Remaining(i) - stoppingDistance[k];
    if (remaining <= kArrival) {
      speed[k] = 0;
      leader[k] = -1;
      return;
    }
    // Steered from the rear axle: aiming the middle of a long body at a near corner makes it zigzag.
    const float pivotBack = PivotBack(i);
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
      // ...but never so far off its course that it points into the other lane.
      if (heading != newYaw && std::abs(WrapRadians(error + yaw[k] - heading)) > kMostOffCourse) continue;
      if (TryMove(i, heading, travel)) {
        // Only a move along its course at a real pace counts as getting on when
        // nothing ahead holds it back: edging to and fro beside a body gets nowhere.
        const bool heldBack = leader[k] >= 0 || stopLine[k] >= 0;
        if (heading == newYaw && (heldBack || newSpeed >= kStandingSpeed)) blockedFor[k] = 0;
        else blockedFor[k] += dt;
        if (travel > 0) reversed[k] = 0;
        y[k] += (corner.y - y[k]) * std::min(1.0f, travel / std::max(toCorner, 0.01f));
        speed[k] = newSpeed;
        return;
      }
    }
    speed[k] = 0;
    BackUpWhenStuck(i, dt);
    // One standing in the way of a vehicle crossing a junction (a long body turning
    // wide) backs up for it: the crossing vehicle cannot wait for it, since it
    // holds the box that one waits for.
    const int other = blocker[k];
    if (held[k] >= 0 && other >= 0 && blockedFor[k] > kYieldAfter && held[static_cast<std::size_t>(other)] < 0)
      yieldUntil[static_cast<std::size_t>(other)] = clock + kYieldSeconds;
  }

  // A body blocked on its course for a while backs up a little, at walking
  // pace and only into free space, so that it can take the turn anew.
  // Of two bodies in each other's way, the one with the right of way stands.
  void BackUpWhenStuck(int i, float dt) {
    const auto k = static_cast<std::size_t>(i);
    blockedFor[k] += dt;
    if (blockedFor[k] < kStuckSeconds) return;
    const int other = blocker[k];
    if (other >= 0 && blocker[static_cast<std::size_t>(other)] == i && HasRightOfWay(i, other)) return;
    BackUp(i, dt, false);
  }

  // Backs up at walking pace, only into free space and never into a box (its
  // room was promised to those granted through it) unless it stands in one.
  bool BackUp(int i, float dt, bool yielding) {
    const auto k = static_cast<std::size_t>(i);
    if (reversed[k] >= kMostReverse || (held[k] >= 0 && !yielding)) return false;
    const float back = kReverseSpeed * dt + halfLength[k];
    if (!InAnyBox(x[k], z[k]) && InAnyBox(x[k] - std::sin(yaw[k]) * back, z[k] - std::cos(yaw[k]) * back)) return false;
    if (TryMove(i, yaw[k], -kReverseSpeed * dt)) {
      reversed[k] += kReverseSpeed * dt;
      return true;
    }
    if (clock < yieldUntil[k] && blocker[k] >= 0 && held[static_cast<std::size_t>(blocker[k])] < 0)
      yieldUntil[static_cast<std::size_t>(blocker[k])] = yieldUntil[k];  // the one behind makes room in turn
    return false;
  }


  // The rear axle moves along the heading and the body swings about it, so a long
  // vehicle's tail follows its course instead of sweeping out. False, without
  // moving, when the body would come to overlap another.
  bool TryMove(int i, float newYaw, float travel) {
    const auto k = static_cast<std::size_t>(i);
    if (travel == 0 && newYaw == yaw[k]) return true;  // standing still makes nothing worse
    const float pivotBack = PivotBack(i);
    const float pivotX = x[k] - std::sin(yaw[k]) * pivotBack + std::sin(newYaw) * travel;
    const float pivotZ = z[k] - std::cos(yaw[k]) * pivotBack + std::cos(newYaw) * travel;
    const float newX = pivotX + std::sin(newYaw) * pivotBack, newZ = pivotZ + std::cos(newYaw) * pivotBack;
    if (WouldOverlap(i, FootprintAt(i, newX, newZ, newYaw))) return false;
    x[k] = newX;
    z[k] = newZ;
    yaw[k] = WrapRadians(newYaw);
    posed[k] = 0;
    if (travel != 0) heldUpBy[k] = -1;
    return true;
  }

  void Step(float dt) {
    if (count() == 0) return;
    clock += dt;
    BuildGrid();
    UpdateReservations();
    blocker.assign(static_cast<std::size_t>(count()), -1);
    for (int i = 0; i < count(); ++i) StepVehicle(i, dt);
  }
  std::vector<int> blocker;


  void Advance(float seconds) {
    const int steps = std::max(1, static_cast<int>(std::ceil(seconds / kMaxStep)));
    for (int s = 0; s < steps; ++s) Step(seconds / static_cast<float>(steps));
  }

  void WriteBack() {
    constexpr std::size_t kAgentAhead = 8, kObjectAhead = 4;  // objects lie all over the heap
    for (int i = 0; i < count();) {
      const auto k = static_cast<std::size_t>(i);
      if (k + kAgentAhead < owner.size()) __builtin_prefetch(Object::Resolve(owner[k + kAgentAhead]));
      if (k + kObjectAhead < owner.size())
        if (auto* ahead = static_cast<NavMeshAgent*>(Object::Resolve(owner[k + kObjectAhead])))
          __builtin_prefetch(&ahead->gameObject());
      auto* agent = static_cast<NavMeshAgent*>(Object::Resolve(owner[k]));
      if (!agent) {  // its scene was torn down without OnDisable
        Remove(i);
        continue;
      }
      if (!posed[k])  // most of a queue stands still
        agent->transform().SetPositionAndRotation(Vector3(x[k], y[k], z[k]), glm::angleAxis(yaw[k], Vector3(0, 1, 0)));
      posed[k] = 1;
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

void TrafficSystem::WriteBack() { impl_->WriteBack(); }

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
  const Vector3 from(impl_->x[k], impl_->y[k], impl_->z[k]);
  if (!impl_->mesh.PlanRoute(from, point, corners) || corners.empty()) return false;
  snapped = corners.back();
  impl_->ShapeTurns(from, corners);
  impl_->route[k] = std::move(corners);
  impl_->cursor[k] = 0;
  impl_->roomWaitFrom[k] = -1;  // a new way: its wait for room starts anew
  impl_->CacheAhead(agent.crowdIndex);
  return true;
}

bool TrafficSystem::ExtendAgentRoute(NavMeshAgent& agent, const Vector3& point) {
  if (!impl_->Owns(agent)) return false;
  std::vector<Vector3>& route = impl_->route[static_cast<std::size_t>(agent.crowdIndex)];
  if (route.empty()) return false;
  std::vector<Vector3> onward;
  if (!impl_->mesh.PlanRoute(route.back(), point, onward) || onward.empty()) return false;
  route.insert(route.end(), onward.begin() + (glm::distance(onward.front(), route.back()) < 1e-3f ? 1 : 0), onward.end());
  const auto k = static_cast<std::size_t>(agent.crowdIndex);
  std::vector<Vector3> ahead(route.begin() + impl_->cursor[k], route.end());
  impl_->ShapeTurns(Vector3(impl_->x[k], impl_->y[k], impl_->z[k]), ahead);
  route.resize(static_cast<std::size_t>(impl_->cursor[k]));
  route.insert(route.end(), ahead.begin(), ahead.end());
  impl_->CacheAhead(agent.crowdIndex);
  return true;
}

void TrafficSystem::UpdateAgentSettings(NavMeshAgent& agent) {
  if (impl_->Owns(agent)) impl_->ReadSettings(agent, agent.crowdIndex);
}

float TrafficSystem::AgentWaitingForRoom(const NavMeshAgent& agent) const {
  if (!impl_->Owns(agent)) return 0;
  const float since = impl_->roomWaitFrom[static_cast<std::size_t>(agent.crowdIndex)];
  return since < 0 ? 0 : impl_->clock - since;
}

Vector3 TrafficSystem::AgentVelocity(const NavMeshAgent& agent) const {
  if (!impl_->Owns(agent)) return Vector3(0);
  const auto k = static_cast<std::size_t>(agent.crowdIndex);
  return Vector3(std::sin(impl_->yaw[k]), 0, std::cos(impl_->yaw[k])) * impl_->speed[k];
}

bool TrafficSystem::SetAgentPose(NavMeshAgent& agent, const Vector3& position, float yaw) {
  if (!impl_->Owns(agent)) return false;
  const int i = agent.crowdIndex;
  const auto k = static_cast<std::size_t>(i);
  impl_->Release(i);
  impl_->route[k].clear();
  impl_->cursor[k] = 0;
  impl_->speed[k] = 0;
  impl_->x[k] = position.x;
  impl_->y[k] = position.y;
  impl_->z[k] = position.z;
  impl_->yaw[k] = WrapRadians(yaw);
  impl_->roomWaitFrom[k] = -1;
  impl_->heldUpBy[k] = -1;
  impl_->posed[k] = 0;  // the next write-back shows the pose
  impl_->CacheAhead(i);  // no route: nothing ahead
  return true;
}

void TrafficSystem::SetSpeedShare(float share) { impl_->speedShare = std::clamp(share, 0.05f, 1.0f); }

void TrafficSystem::SetJunctions(const std::vector<JunctionBox>& junctions) {
  for (int i = 0; i < impl_->count(); ++i) impl_->Release(i);
  impl_->junctions = junctions;
  impl_->IndexJunctions();
  for (int i = 0; i < impl_->count(); ++i) impl_->CacheAhead(i);  // the boxes on their routes changed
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
