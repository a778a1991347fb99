#include "level/ParkingLots.h"

#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <string>

#include "catalogue/Item.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationService.h"

namespace {

constexpr float kCourseStep = 0.1f;      // metres between the points of a course
constexpr float kReverseSpeed = 1.2f;    // backing out of a bay
constexpr float kAisleSpeed = 2.2f;
constexpr float kTurnInSpeed = 3.0f;     // from the lane into the driveway
constexpr float kAcceleration = 2.0f;
constexpr float kMostApproach = 12.0f;   // how far before the turn a vehicle on the lane may decide to turn in
constexpr float kBodyMargin = 0.05f;     // kept between bodies beyond touching
constexpr float kSameFacing = 0.99f;     // cosine: a bay faces the way in
constexpr float kAlongLane = 0.9f;       // cosine: heading along the lane, if not yet straight after a turn
constexpr float kLotReach = 18.0f;       // a lot's bays lie this close to its aisle mark
// Where a vehicle leaving a lot turns onto the road, metres along a lane from the
// driveway's middle: the spot it sweeps, and how far back one coming along a lane
// keeps it waiting.
constexpr float kSpotBehind = 8.0f, kSpotAhead = 12.0f;
constexpr float kNearApproach = 30.0f, kFarApproach = 25.0f;
constexpr float kStillSpeed = 0.5f;      // metres a second: slower is standing, as in a queue
// Farther than this from a vehicle's origin, no part of another's body can reach it:
// a test of two origins comes before any footprint is made.
constexpr float kBodyReach = 20.0f;

struct Flat {
  float x, z;
};
Flat operator+(Flat a, Flat b) { return {a.x + b.x, a.z + b.z}; }
Flat operator-(Flat a, Flat b) { return {a.x - b.x, a.z - b.z}; }
Flat operator*(Flat a, float s) { return {a.x * s, a.z * s}; }
float Dot(Flat a, Flat b) { return a.x * b.x + a.z * b.z; }
Flat Forward(float yaw) { return {std::sin(yaw), std::cos(yaw)}; }
Flat Right(float yaw) { return {std::cos(yaw), -std::sin(yaw)}; }
Flat OnGround(const platform::Vector3& v) { return {v.x, v.z}; }
float YawOf(Flat direction) { return std::atan2(direction.x, direction.z); }

float YawOf(const platform::Transform& transform) {
  const platform::Vector3 facing = transform.rotation() * platform::Vector3(0, 0, 1);
  return std::atan2(facing.x, facing.z);
}

// Turns the way the traffic turns a body of this length: as tight as its length allows,
// about its rear axle.
float TurnRadius(const platform::Footprint& body) { return std::clamp(1.2f * body.halfLength, 2.5f, 4.5f); }
float PivotBack(const platform::Footprint& body) { return 0.6f * body.halfLength; }

// Lays a course for the rear axle, point by point, and records the origin's poses.
class CourseWriter {
 public:
  CourseWriter(Flat pivot, float yaw, float pivotBack, float radius, std::vector<ParkingLots::Pose>* out)
      : pivot_(pivot), yaw_(yaw), pivotBack_(pivotBack), radius_(radius), out_(out) {}

  void Straight(float distance, bool reverse) {
    const int steps = static_cast<int>(std::ceil(std::max(distance, 0.0f) / kCourseStep));
    for (int s = 0; s < steps; ++s) {
      pivot_ = pivot_ + Forward(yaw_) * ((reverse ? -1.0f : 1.0f) * distance / static_cast<float>(steps));
      Record(reverse);
    }
  }
  // Turns to `yaw` the short way, the heading changing by a step over the turning radius per step.
  void Turn(float yaw, bool reverse) {
    const float angle = platform::WrapRadians(yaw - yaw_);
    const float length = std::abs(angle) * radius_;
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kCourseStep)));
    const float turn = angle / static_cast<float>(steps), step = length / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s) {
      pivot_ = pivot_ + Forward(yaw_ + turn / 2) * ((reverse ? -1.0f : 1.0f) * step);
      yaw_ += turn;
      Record(reverse);
    }
    yaw_ = platform::WrapRadians(yaw_);
  }
  Flat pivot() const { return pivot_; }

 private:
  void Record(bool reverse) {
    if (!out_) return;
    const Flat origin = pivot_ + Forward(yaw_) * pivotBack_;
    out_->push_back(ParkingLots::Pose{origin.x, 0, origin.z, platform::WrapRadians(yaw_), reverse});
  }
  Flat pivot_;
  float yaw_, pivotBack_, radius_;
  std::vector<ParkingLots::Pose>* out_;
};

// Where a turn of that radius from one heading to another takes the rear axle.
Flat TurnShift(float from, float to, float radius, bool reverse) {
  CourseWriter probe({0, 0}, from, 0, radius, nullptr);
  probe.Turn(to, reverse);
  return probe.pivot();
}

// Where a swerve, a turn off the heading by `swing` and back onto it, takes the rear axle.
Flat SwerveShift(float heading, float swing, float radius) {
  CourseWriter probe({0, 0}, heading, 0, radius, nullptr);
  probe.Turn(heading + swing, false);
  probe.Turn(heading, false);
  return probe.pivot();
}

// The pose's footprint of a body whose centre lies `offset` from its origin.
platform::Footprint FootprintAt(const platform::Footprint& body, const platform::Footprint::Offset& offset,
                                const ParkingLots::Pose& pose) {
  return body.PlacedAt(offset, pose.x, pose.z, pose.yaw);
}

bool IsFiller(const Vehicle& vehicle) {
  const Item* item = vehicle.GetComponent<Item>();
  return item && item->_type == Generic::EnumClass::ItemType::none;
}

// Where the vehicle's footprint lies from its origin.
platform::Footprint::Offset BodyOffset(const Vehicle& vehicle) {
  const platform::Vector3 origin = vehicle.transform().position();
  return platform::Footprint::Of(vehicle.gameObject()).OffsetFrom(origin.x, origin.z);
}

}  // namespace

void ParkingLots::Attach(GameManager& game) {
  ParkingLots* lots = game.GetComponent<ParkingLots>();
  if (!lots) lots = &game.gameObject().AddComponent<ParkingLots>();
  lots->Begin(game);
}

void ParkingLots::Begin(GameManager& game) {
  game_ = &game;
  left_ = parked_ = 0;
  onLanes_.clear();  // the last level's lanes are gone
  ReadLots();
  const float now = platform::Time::time();
  for (Lot& lot : lots_)
    for (Bay& bay : lot.bays)
      for (const auto& item : game.vehicle_List) {
        Vehicle* vehicle = item ? item->GetComponent<Vehicle>() : nullptr;
        if (!vehicle || vehicle->isMoveOnWake || !item->gameObject().activeInHierarchy()) continue;
        const platform::Vector3 at = vehicle->transform().position();
        if (std::hypot(at.x - bay.centre.x, at.z - bay.centre.z) > 0.5f) continue;
        bay.occupant = vehicle;
        bay.leaveAt = now + platform::Random::Range(LeaveAfterLeast, LeaveAfterMost);
        ++lot.parkedAtStart;
      }
}

void ParkingLots::ReadLots() {
  lots_.clear();
  platform::Scene& scene = gameObject().scene();
  const platform::GameObject* marks = scene.Find("Lots");
  const platform::GameObject* parkings = scene.Find("Parkings");
  if (!marks || !parkings) return;
  for (const platform::Transform* child : marks->transform().children()) {
    Lot lot;
    int found = 0;
    for (const platform::Transform* mark : child->children()) {
      const std::string& name = mark->gameObject().name();
      if (name == "Aisle") lot.aisle = mark->position(), lot.aisleYaw = YawOf(*mark), ++found;
      if (name == "Exit") lot.exit = mark->position(), lot.exitYaw = YawOf(*mark), ++found;
      if (name == "Entry") lot.entry = mark->position(), lot.entryYaw = YawOf(*mark), ++found;
    }
    if (found != 3) continue;
    for (const platform::Transform* spot : parkings->transform().children()) {
      const float yaw = YawOf(*spot);
      if (Dot(Forward(yaw), Forward(lot.entryYaw)) < kSameFacing) continue;
      if (std::hypot(spot->position().x - lot.aisle.x, spot->position().z - lot.aisle.z) > kLotReach) continue;
      lot.bays.push_back(Bay{spot->position(), yaw, {}, false, 0});
    }
    FindLane(lot);
    if (lot.lane && !lot.bays.empty()) lots_.push_back(std::move(lot));
  }
}

// The lane a right turn out of the driveway leads onto: it runs to the exit's
// right, a lane's width or so in front of it.
void ParkingLots::FindLane(Lot& lot) {
  const Flat exit = OnGround(lot.exit), way = Right(lot.exitYaw), out = Forward(lot.exitYaw);
  float nearest = 5.0f;
  for (const auto& path : game_->path_list) {
    if (!path || path->pathPoints.size() < 2) continue;
    const Flat first = OnGround(path->PointPosition(0)), last = OnGround(path->PointPosition(path->pathPoints.size() - 1));
    const Flat along = last - first;
    const float length = std::hypot(along.x, along.z);
    if (length < 1 || Dot(along, way) / length < kSameFacing) continue;
    const float ahead = Dot(first - exit, out);
    if (ahead <= 0 || ahead >= nearest) continue;
    const float from = Dot(exit - first, way);
    if (from < 0 || from > length) continue;
    nearest = ahead;
    lot.lane = path;
  }
  if (!lot.lane) return;
  lot.joinPoint = static_cast<std::int32_t>(lot.lane->pathPoints.size()) - 1;
  for (std::size_t k = 0; k < lot.lane->pathPoints.size(); ++k)
    if (Dot(OnGround(lot.lane->PointPosition(k)) - exit, way) > 4.5f) {
      lot.joinPoint = static_cast<std::int32_t>(k);
      break;
    }
}

void ParkingLots::Update() {
  const float dt = platform::Time::deltaTime();
  if (!game_ || dt <= 0) return;
  SortOntoLanes();
  for (Lot& lot : lots_) {
    if (lot.moving) {
      Step(lot, dt);
      continue;
    }
    // One turning in goes first: the leaving fill a lot's first minutes and would keep it busy.
    LookForOneTurningIn(lot);
    if (!lot.moving) StartLeaving(lot);
  }
}

const std::vector<Vehicle*>& ParkingLots::Vehicles() const {
  const std::uint64_t version = gameObject().scene().structureVersion();
  const auto& list = game_->vehicle_List;
  if (version == known_.version && list.data() == known_.list && list.size() == known_.size) return known_.vehicles;
  known_ = Known{version, list.data(), list.size(), {}};
  for (const auto& item : list)
    if (Vehicle* vehicle = item ? item->GetComponent<Vehicle>() : nullptr) known_.vehicles.push_back(vehicle);
  return known_.vehicles;
}

void ParkingLots::SortOntoLanes() {
  bool anyLooks = false;
  for (auto& [lane, vehicles] : onLanes_) vehicles.clear();
  for (const Lot& lot : lots_)
    if (!lot.moving) {
      onLanes_[lot.lane.get()];
      anyLooks = true;
    }
  if (!anyLooks) return;
  for (Vehicle* vehicle : Vehicles()) {
    if (!vehicle->isMoveOnWake || !vehicle->currentPath) continue;
    const auto lane = onLanes_.find(vehicle->currentPath.get());
    if (lane != onLanes_.end()) lane->second.push_back(vehicle);
  }
}

void ParkingLots::StartLeaving(Lot& lot) {
  const float now = platform::Time::time();
  // Each one that leaves is one more on the roads: a lot lets only a few more go than came in.
  const auto parked = std::count_if(lot.bays.begin(), lot.bays.end(), [](const Bay& bay) { return bay.occupant; });
  if (parked + MostAway <= lot.parkedAtStart) return;
  for (std::size_t b = 0; b < lot.bays.size(); ++b) {
    Bay& bay = lot.bays[b];
    Vehicle* vehicle = bay.occupant.get();
    if (!vehicle || now < bay.leaveAt) continue;
    bay.leaveAt = now + LeaveAfterLeast / 3;  // if it cannot go now, it tries again later
    if (!vehicle->gameObject().activeInHierarchy() || !vehicle->agent) continue;
    Move move;
    if (!PlanLeaving(lot, bay, *vehicle, move.course) || !CourseIsClear(*vehicle, move.course, 0)) continue;
    vehicle->agent->SetEnabled(true);
    if (!Place(*vehicle, Pose{vehicle->transform().position().x, vehicle->transform().position().y,
                              vehicle->transform().position().z, bay.yaw, true})) {
      vehicle->agent->SetEnabled(false);  // the lot is off the navigation mesh: it stays parked
      continue;
    }
    const float startY = vehicle->transform().position().y, endY = lot.exit.y;
    for (std::size_t k = 0; k < move.course.size(); ++k)
      move.course[k].y = startY + (endY - startY) * static_cast<float>(k + 1) / static_cast<float>(move.course.size());
    move.vehicle = vehicle;
    move.bay = b;
    move.leaving = true;
    move.bodyOffset = BodyOffset(*vehicle);
    lot.move = std::move(move);
    lot.moving = true;
    return;
  }
}

void ParkingLots::LookForOneTurningIn(Lot& lot) {
  // Who drove on past or off the lane may be drawn again when it next comes by.
  lot.passing.erase(std::remove_if(lot.passing.begin(), lot.passing.end(),
                                   [&](const platform::Ref<Vehicle>& vehicle) {
                                     return !vehicle || !vehicle->isMoveOnWake || vehicle->currentPath != lot.lane;
                                   }),
                    lot.passing.end());
  std::vector<std::size_t> free;
  for (std::size_t b = 0; b < lot.bays.size(); ++b)
    if (!lot.bays[b].occupant && !lot.bays[b].reserved) free.push_back(b);
  if (free.empty()) return;
  const auto onLane = onLanes_.find(lot.lane.get());
  if (onLane == onLanes_.end()) return;
  for (Vehicle* vehicle : onLane->second) {
    // Another lot on the same lane may have taken it this frame.
    if (!vehicle->isMoveOnWake || vehicle->currentPath != lot.lane || !IsFiller(*vehicle) || !FitsBay(*vehicle))
      continue;
    if (game_->ReachesIntoAJunction(vehicle->gameObject())) continue;  // it may hold the box: it crosses first
    if (!vehicle->agent || std::find(lot.passing.begin(), lot.passing.end(), vehicle) != lot.passing.end()) continue;
    Move move;
    if (!PlanEntering(lot, lot.bays[free.front()], *vehicle, move.course, move.roadPartEnd, true)) continue;
    lot.passing.emplace_back(vehicle);  // drawn once as it comes up to the driveway
    if (platform::Random::Range(0.0f, 1.0f) >= TurnInChance) continue;
    std::size_t b = free.size();
    for (std::size_t tried = 0, first = static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(free.size())));
         tried < free.size() && b == free.size(); ++tried) {
      const std::size_t candidate = free[(first + tried) % free.size()];
      if (PlanEntering(lot, lot.bays[candidate], *vehicle, move.course, move.roadPartEnd) &&
          CourseIsClear(*vehicle, move.course, move.roadPartEnd))
        b = candidate;
    }
    if (b == free.size()) continue;
    const platform::Vector3 start = vehicle->transform().position();
    for (std::size_t k = 0; k < move.course.size(); ++k)
      move.course[k].y = k < move.roadPartEnd ? start.y : lot.bays[b].centre.y;
    move.speed = glm::length(vehicle->agent->velocity());
    if (!Place(*vehicle, Pose{start.x, start.y, start.z, YawOf(vehicle->transform()), false})) continue;
    vehicle->LeaveRoad();
    move.vehicle = vehicle;
    move.bay = b;
    move.bodyOffset = BodyOffset(*vehicle);
    lot.bays[b].reserved = true;
    lot.move = std::move(move);
    lot.moving = true;
    return;
  }
}

void ParkingLots::Step(Lot& lot, float dt) {
  Move& move = lot.move;
  Vehicle* vehicle = move.vehicle.get();
  if (!vehicle || !vehicle->gameObject().activeInHierarchy()) {  // found by the player on its way
    lot.bays[move.bay].reserved = false;
    if (move.leaving) lot.bays[move.bay].occupant = nullptr;
    lot.moving = false;
    return;
  }
  if (move.at + 1 >= move.course.size()) return Finish(lot);
  const Pose& here = move.course[move.at];
  const bool reverse = move.course[move.at + 1].reverse;
  if (reverse != here.reverse) move.speed = 0;  // it stops to change gear
  const float top = reverse ? kReverseSpeed : move.at < move.roadPartEnd ? kTurnInSpeed : kAisleSpeed;
  move.speed = move.speed > top ? std::max(top, move.speed - 2 * kAcceleration * dt) : std::min(top, move.speed + kAcceleration * dt);
  move.carried += move.speed * dt;
  std::size_t to = move.at;
  while (move.carried >= kCourseStep && to + 1 < move.course.size() && move.course[to + 1].reverse == reverse) {
    move.carried -= kCourseStep;
    ++to;
  }
  // Counted in time, not in tries: standing, it tries a step only now and then.
  if (move.blocked) move.blockedFor += dt;
  if (!move.leaving && move.at < move.roadPartEnd && move.blockedFor > GiveUpAfter) return GiveUpEntering(lot);
  if (to == move.at) return;
  if (Blocked(*vehicle, move, move.course[to])) {
    move.speed = 0;
    move.carried = 0;
    move.blocked = true;
    return;
  }
  move.blocked = false;
  move.blockedFor = 0;
  move.at = to;
  Place(*vehicle, move.course[to]);
}

void ParkingLots::Finish(Lot& lot) {
  Move& move = lot.move;
  Vehicle& vehicle = *move.vehicle;
  Bay& bay = lot.bays[move.bay];
  if (move.leaving) {
    const float now = platform::Time::time();
    if (move.atCurbSince < 0) move.atCurbSince = now;
    if (!LaneIsClear(lot, vehicle, now - move.atCurbSince < CurbPatience)) return;  // it waits at the curb, off the road
    bay.occupant = nullptr;
    vehicle.JoinRoad(*lot.lane, lot.joinPoint);
    ++left_;
  } else {
    bay.reserved = false;
    bay.occupant = &vehicle;
    bay.leaveAt = platform::Time::time() + platform::Random::Range(LeaveAfterLeast, LeaveAfterMost);
    vehicle.agent->SetEnabled(false);
    ++parked_;
  }
  lot.moving = false;
}

void ParkingLots::GiveUpEntering(Lot& lot) {
  Move& move = lot.move;
  lot.bays[move.bay].reserved = false;
  lot.moving = false;
  const Flat at = OnGround(move.vehicle->transform().position());
  for (std::size_t k = 0; k < lot.lane->pathPoints.size(); ++k)
    if (Dot(OnGround(lot.lane->PointPosition(k)) - at, Right(lot.exitYaw)) > 3.0f)
      return move.vehicle->JoinRoad(*lot.lane, static_cast<std::int32_t>(k));
  const auto& next = lot.lane->connectingPaths;
  if (!next.empty() && next.front()) move.vehicle->JoinRoad(*next.front(), 0);
}

bool ParkingLots::Place(Vehicle& vehicle, const Pose& pose) {
  auto* navigation = platform::ServiceLocator<platform::NavigationService>::TryGet();
  const platform::Vector3 at(pose.x, pose.y, pose.z);
  if (!navigation || !vehicle.agent || !navigation->SetAgentPose(*vehicle.agent, at, pose.yaw)) return false;
  vehicle.transform().SetPositionAndRotation(at, glm::angleAxis(pose.yaw, platform::Vector3(0, 1, 0)));
  return true;
}

// Backs straight out along the bay's axis until an arc no tighter than its
// length allows brings it onto the aisle's middle line, heading for the driveway;
// along the aisle, an arc into the driveway's out lane, and on to the curb.
bool ParkingLots::PlanLeaving(const Lot& lot, const Bay& bay, const Vehicle& vehicle, std::vector<Pose>& course) const {
  const platform::Footprint body = platform::Footprint::Of(vehicle.gameObject());
  const float bodyForward = BodyOffset(vehicle).forward;
  const float radius = TurnRadius(body), pivotBack = PivotBack(body);
  const Flat start = OnGround(vehicle.transform().position()) - Forward(bay.yaw) * pivotBack;
  const Flat tail = Forward(bay.yaw) * -1.0f, aisle = OnGround(lot.aisle);
  const float alongYaw = Dot(OnGround(lot.exit) - OnGround(bay.centre), Forward(lot.aisleYaw)) >= 0 ? lot.aisleYaw
                                                                                                    : platform::WrapRadians(lot.aisleYaw + platform::kPi);
  const Flat backTurn = TurnShift(bay.yaw, alongYaw, radius, true);
  const float backOut = -Dot(start + backTurn - aisle, tail);
  const Flat onAisle = start + tail * backOut + backTurn;
  const Flat intoDriveway = TurnShift(alongYaw, lot.exitYaw, radius, false);
  const Flat exitPivot = OnGround(lot.exit) - Forward(lot.exitYaw) * (body.halfLength + bodyForward + pivotBack);
  const Flat across = Right(lot.exitYaw);
  const float alongAisle = -Dot(onAisle + intoDriveway - exitPivot, across) / Dot(Forward(alongYaw), across);
  const Flat inDriveway = onAisle + Forward(alongYaw) * alongAisle + intoDriveway;
  const float toCurb = Dot(exitPivot - inDriveway, Forward(lot.exitYaw));
  if (backOut < 0 || alongAisle < -kCourseStep || toCurb < -kCourseStep) return false;
  course.clear();
  CourseWriter write(start, bay.yaw, pivotBack, radius, &course);
  write.Straight(backOut, true);
  write.Turn(alongYaw, true);
  write.Straight(alongAisle, false);
  write.Turn(lot.exitYaw, false);
  write.Straight(toCurb, false);
  return !course.empty();
}

// From the lane: on, an arc into the driveway's in lane, then onto the bay's
// axis (an arc onto the aisle, along it and an arc into the bay, or for a bay
// close beside the driveway two opposite arcs) and nose first into the bay.
bool ParkingLots::PlanEntering(const Lot& lot, const Bay& bay, const Vehicle& vehicle, std::vector<Pose>& course,
                               std::size_t& roadPartEnd, bool onlyTheApproach) const {
  const platform::Footprint body = platform::Footprint::Of(vehicle.gameObject());
  const float radius = TurnRadius(body), pivotBack = PivotBack(body);
  const float yaw = YawOf(vehicle.transform());
  if (Dot(Forward(yaw), Right(lot.exitYaw)) < kAlongLane) return false;  // turning, or off its lane
  const Flat start = OnGround(vehicle.transform().position()) - Forward(yaw) * pivotBack;
  const Flat turnIn = TurnShift(yaw, lot.entryYaw, radius, false);
  const Flat entryAcross = Right(lot.entryYaw);
  const float toTurn = -Dot(start + turnIn - OnGround(lot.entry), entryAcross) / Dot(Forward(yaw), entryAcross);
  if (!(toTurn >= 0 && toTurn <= kMostApproach)) return false;
  if (onlyTheApproach) return true;
  const Flat inDriveway = start + Forward(yaw) * toTurn + turnIn;
  const Flat bayPivot = OnGround(bay.centre) - Forward(bay.yaw) * pivotBack;
  const Flat bayAcross = Right(bay.yaw), tail = Forward(bay.yaw) * -1.0f, aisle = OnGround(lot.aisle);
  const float offset = Dot(bayPivot - inDriveway, bayAcross);
  course.clear();
  CourseWriter write(start, yaw, pivotBack, radius, &course);
  write.Straight(toTurn, false);
  write.Turn(lot.entryYaw, false);
  roadPartEnd = course.size();
  Flat beforeBay;
  if (std::abs(offset) >= 2 * radius) {
    const float alongYaw = YawOf(bayAcross * (offset > 0 ? 1.0f : -1.0f));
    const Flat ontoAisle = TurnShift(lot.entryYaw, alongYaw, radius, false);
    const Flat intoBay = TurnShift(alongYaw, bay.yaw, radius, false);
    const float up = -Dot(inDriveway + ontoAisle - aisle, tail) / Dot(Forward(lot.entryYaw), tail);
    const Flat onAisle = inDriveway + Forward(lot.entryYaw) * up + ontoAisle;
    const float along = -Dot(onAisle + intoBay - bayPivot, bayAcross) / Dot(Forward(alongYaw), bayAcross);
    if (up < 0 || along < -kCourseStep) return false;
    write.Straight(up, false);
    write.Turn(alongYaw, false);
    write.Straight(along, false);
    write.Turn(bay.yaw, false);
    beforeBay = onAisle + Forward(alongYaw) * along + intoBay;
  } else {
    float swing = std::acos(std::clamp(1 - std::abs(offset) / (2 * radius), -1.0f, 1.0f));
    Flat shift = SwerveShift(lot.entryYaw, swing, radius);
    if (Dot(shift, bayAcross) * offset < 0) {
      swing = -swing;
      shift = SwerveShift(lot.entryYaw, swing, radius);
    }
    const float up = -Dot(inDriveway + shift - aisle, tail) / Dot(Forward(lot.entryYaw), tail);
    if (up < 0) return false;
    write.Straight(up, false);
    write.Turn(lot.entryYaw + swing, false);
    write.Turn(lot.entryYaw, false);
    beforeBay = inDriveway + Forward(lot.entryYaw) * up + shift;
  }
  const float in = Dot(bayPivot - beforeBay, Forward(bay.yaw));
  if (in < 0) return false;
  write.Straight(in, false);
  return course.size() > roadPartEnd;
}

// Whether its body, standing at a bay's centre, lies inside the bay's lines.
bool ParkingLots::FitsBay(const Vehicle& vehicle) {
  const platform::Footprint body = platform::Footprint::Of(vehicle.gameObject());
  const platform::Footprint::Offset offset = BodyOffset(vehicle);
  return std::abs(offset.forward) + body.halfLength <= GameManager::ParkingBayDepth / 2 &&
         std::abs(offset.right) + body.halfWidth <= GameManager::ParkingBayWidth / 2;
}

// The course meets no standing vehicle (moving ones are waited for on the way).
bool ParkingLots::CourseIsClear(const Vehicle& vehicle, const std::vector<Pose>& course, std::size_t from) const {
  const platform::Footprint body = platform::Footprint::Of(vehicle.gameObject());
  const platform::Footprint::Offset offset = BodyOffset(vehicle);
  std::vector<platform::Footprint> standing;
  const Pose& first = course.empty() ? Pose{} : course[std::min(from, course.size() - 1)];
  for (const Vehicle* other : Vehicles()) {
    if (other == &vehicle || other->isMoveOnWake || !other->gameObject().activeInHierarchy()) continue;
    const platform::Vector3 origin = other->transform().position();
    if (std::hypot(origin.x - first.x, origin.z - first.z) >= 45.0f + kBodyReach) continue;
    const platform::Footprint at = platform::Footprint::Of(other->gameObject());
    if (std::hypot(at.x - first.x, at.z - first.z) < 45.0f) standing.push_back(at);
  }
  for (std::size_t k = from; k < course.size(); k += 2) {
    const platform::Footprint moved = FootprintAt(body, offset, course[k]).Grown(kBodyMargin);
    for (const platform::Footprint& other : standing)
      if (moved.Overlaps(other)) return false;
  }
  return true;
}

// Nothing stands or drives where its body turns out onto the road (the near
// lane in front of the driveway, and the far one, which its turn swings over),
// and nothing comes along either lane towards that spot. Those standing farther
// back, as in a queue, do not keep it waiting: it pulls out in front of them.
// Once `patient` no longer, it noses into a queue standing on the spot too: the
// traffic keeps the bodies apart, and it takes the first gap.
bool ParkingLots::LaneIsClear(const Lot& lot, const Vehicle& leaving, bool patient) const {
  const Flat mouth = OnGround(lot.exit), way = Right(lot.exitYaw), out = Forward(lot.exitYaw);
  const float reach = std::max(kNearApproach, kFarApproach) + kSpotAhead + kBodyReach;
  for (const Vehicle* other : Vehicles()) {
    if (other == &leaving || !other->gameObject().activeInHierarchy()) continue;
    const platform::Vector3 origin = other->transform().position();
    if (std::hypot(origin.x - mouth.x, origin.z - mouth.z) > reach) continue;
    const platform::Footprint body = platform::Footprint::Of(other->gameObject());
    const Flat d = Flat{body.x, body.z} - mouth;
    const float along = Dot(d, way), ahead = Dot(d, out);
    if (ahead < -1.0f || ahead > 9.0f) continue;
    const bool nearLane = ahead < 4.0f;
    // Along the lane's way: positive for the near lane's traffic, negative for the far one's.
    const float downstream = nearLane ? along : -along;
    if (downstream > (nearLane ? kSpotAhead : kSpotBehind)) continue;  // gone past
    const platform::NavMeshAgent* agent = other->agent.get();
    const bool standing = !agent || !agent->enabled() || glm::length(agent->velocity()) <= kStillSpeed;
    if (downstream > -(nearLane ? kSpotBehind : kSpotAhead)) {  // on the spot
      if (!standing || patient) return false;
    } else if (!standing && downstream > -(nearLane ? kNearApproach : kFarApproach)) {
      return false;  // coming
    }
  }
  return true;
}

// A move that brings its body within a hair of another's is not made; bodies
// already that close may only draw apart.
bool ParkingLots::Blocked(const Vehicle& vehicle, const Move& move, const Pose& to) const {
  const platform::Footprint before = platform::Footprint::Of(vehicle.gameObject());
  const platform::Footprint moved = FootprintAt(before, move.bodyOffset, to);
  const float reach = moved.BoundingRadius() + kBodyReach;
  for (const Vehicle* near : Vehicles()) {
    if (near == &vehicle || !near->gameObject().activeInHierarchy()) continue;
    const platform::Vector3 origin = near->transform().position();
    if (std::hypot(origin.x - moved.x, origin.z - moved.z) > reach) continue;
    const platform::Footprint other = platform::Footprint::Of(near->gameObject());
    if (std::hypot(other.x - moved.x, other.z - moved.z) > moved.BoundingRadius() + other.BoundingRadius() + 1) continue;
    if (!moved.Grown(kBodyMargin).Overlaps(other)) continue;
    const bool wasClose = before.Grown(kBodyMargin).Overlaps(other);
    const bool apart = !moved.Overlaps(other) && std::hypot(moved.x - other.x, moved.z - other.z) >=
                                                     std::hypot(before.x - other.x, before.z - other.z);
    if (!(wasClose && apart)) return true;
  }
  return false;
}
