#pragma once
// Keeps the town's parking lots alive: now and then a parked vehicle backs out
// of its bay, drives along the aisle to the driveway and, once the lane in front
// is clear, joins the road; and now and then a filler driving past a lot with a
// free bay turns in and pulls nose first into it, to leave again later.
//
// A lot is described in the scene under "Lots": its drivable ground and three
// marks, `Aisle` (on the aisle's middle line, facing along it), `Exit` (the
// driveway's out lane at the curb, facing the road) and `Entry` (its in lane,
// facing in). Its bays are those of "Parkings" near it that face the way in;
// the others stay as they are.
//
// One vehicle at a time moves in a lot, along a course of straights and arcs no
// tighter than its length allows, so its heading changes only as it moves. It
// moves on only where its footprint overlaps no other vehicle's, and the traffic
// sees it as a body at its pose all the while.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "level/NavigationPath.h"
#include "level/Vehicle.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/math/Math.h"
#include "platform/traffic/Footprint.h"

class GameManager;

class ParkingLots : public platform::Component {
 public:
  // Seconds a vehicle stays in its bay before it leaves, drawn between these.
  static constexpr float LeaveAfterLeast = 30, LeaveAfterMost = 90;
  // Chance that a filler coming up to the driveway of a lot with a free bay, while
  // nobody moves in the lot, turns in (drawn once as it comes by).
  static constexpr float TurnInChance = 0.5f;
  // How many fewer than at the level's start a lot may hold before none leaves
  // until one comes in: the roads fill no more than that (full roads lock up).
  static constexpr long MostAway = 2;
  // Seconds a vehicle leaving waits at the curb for a queue in front of the
  // driveway to clear before it noses into it.
  static constexpr float CurbPatience = 10.0f;
  // Blocked this long on the road on its way in, it drives on instead.
  static constexpr float GiveUpAfter = 8.0f;

  // Starts the lots of the running scene on the level `game` has just spawned.
  static void Attach(GameManager& game);

  void Update() override;

  // A point of a course: where the vehicle's origin stands and which way it faces.
  struct Pose {
    float x, y, z, yaw;
    bool reverse;
  };

  // How many vehicles have left a bay and joined the road, and how many have
  // ended parked in one, since the level started.
  int leftCount() const { return left_; }
  int parkedCount() const { return parked_; }

 private:
  struct Bay {
    platform::Vector3 centre;
    float yaw;
    platform::Ref<Vehicle> occupant;
    bool reserved = false;
    float leaveAt = 0;
  };
  struct Move {
    platform::Ref<Vehicle> vehicle;
    std::size_t bay = 0;
    bool leaving = false;
    std::vector<Pose> course;
    std::size_t at = 0;
    std::size_t roadPartEnd = 0;  // entering: course points up to here are on the road
    float speed = 0, carried = 0;
    bool blocked = false;  // its last step was refused
    float blockedFor = 0;  // seconds since then
    float atCurbSince = -1;  // leaving: when it came to wait at the curb
    platform::Footprint::Offset bodyOffset;  // the footprint's centre from the origin
  };
  struct Lot {
    platform::Vector3 aisle, exit, entry;
    float aisleYaw = 0, exitYaw = 0, entryYaw = 0;
    std::vector<Bay> bays;
    platform::Ref<NavigationPath> lane;  // the road lane in front of the driveway
    std::int32_t joinPoint = 0;           // its first point past the driveway
    bool moving = false;
    Move move;
    std::vector<platform::Ref<Vehicle>> passing;  // on the lane, drawn already
    long parkedAtStart = 0;
  };

  void Begin(GameManager& game);
  void ReadLots();
  void FindLane(Lot& lot);
  void StartLeaving(Lot& lot);
  void LookForOneTurningIn(Lot& lot);
  void Step(Lot& lot, float dt);
  void Finish(Lot& lot);
  void GiveUpEntering(Lot& lot);

  bool PlanLeaving(const Lot& lot, const Bay& bay, const Vehicle& vehicle, std::vector<Pose>& course) const;
  // With `onlyTheApproach`, only whether it is where it can turn in.
  bool PlanEntering(const Lot& lot, const Bay& bay, const Vehicle& vehicle, std::vector<Pose>& course,
                    std::size_t& roadPartEnd, bool onlyTheApproach = false) const;
  static bool FitsBay(const Vehicle& vehicle);
  bool CourseIsClear(const Vehicle& vehicle, const std::vector<Pose>& course, std::size_t from) const;
  bool LaneIsClear(const Lot& lot, const Vehicle& leaving, bool patient) const;
  bool Blocked(const Vehicle& vehicle, const Move& move, const Pose& to) const;
  bool Place(Vehicle& vehicle, const Pose& pose);

  // The game's vehicles, asked of their items again only when the scene's objects
  // or the list change: asking every item every frame for every lot grew with
  // the square of the town.
  const std::vector<Vehicle*>& Vehicles() const;
  // Once a frame: which vehicles drive on the lane of each lot that may take one in.
  void SortOntoLanes();

  GameManager* game_ = nullptr;
  std::vector<Lot> lots_;
  struct Known {
    std::uint64_t version = 0;
    const void* list = nullptr;
    std::size_t size = 0;
    std::vector<Vehicle*> vehicles;
  };
  mutable Known known_;
  std::unordered_map<const NavigationPath*, std::vector<Vehicle*>> onLanes_;
  int left_ = 0, parked_ = 0;
};
