/*
 * Casts rays at box colliders in an empty scene and checks which box is hit, at what distance and
 * with which normal. Box creates a collider and HitName reduces a cast to the name of the object
 * hit, so most tests are a stack of boxes and one ray from above. The last test plays
 * Physics::Raycast, which works from a grid, against RaycastEveryCollider, which tests all boxes,
 * while a random scene keeps changing between casts.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

using platform::BoxCollider;
using platform::GameObject;
using platform::Physics;
using platform::Quaternion;
using platform::Ray;
using platform::RaycastHit;
using platform::Vector3;

namespace {

// Starts at y = 10 on the y axis, so the distance to a face at height h is simply 10 - h.
const Ray kDownFromAbove{{0, 10, 0}, {0, -1, 0}};

Quaternion AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0)); }

class PhysicsRaycast : public testing_support::EngineFixture {
 protected:
  PhysicsRaycast() { EmptyScene(); }

  // The position is local: under a parent, the parent's scale and rotation apply to it as well.
  // The scene owns the collider.
  BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1},
                   platform::Transform* parent = nullptr) {
    GameObject& object = scene().CreateGameObject(name, parent);
    object.transform().SetLocalPosition(position);
    auto& collider = object.AddComponent<BoxCollider>();
    collider.size = size;
    return collider;
  }
  // Gives an empty string for a miss, so the boxes in these tests need names.
  static std::string HitName(const Ray& ray, float maxDistance = Physics::kInfinity) {
    RaycastHit hit;
    return Physics::Raycast(ray, hit, maxDistance) ? hit.gameObject()->name() : "";
  }
};

TEST_F(PhysicsRaycast, TheNearestBoxAlongTheRayIsHitWhateverTheCreationOrder) {
  // Created first but further away, so a cast that stopped at the first box it met would return
  // this one.
  Box("Low", {0, 0, 0});
  BoxCollider& high = Box("High", {0, 3, 0}, {2, 1, 2});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDownFromAbove, hit));
  EXPECT_EQ(hit.collider, &high);
  EXPECT_EQ(hit.transform(), &high.transform());
  // The upper box is 1 high and centred at y = 3, so its top is at 3.5 and 10 - 3.5 = 6.5.
  EXPECT_FLOAT_EQ(hit.distance, 6.5f);
  EXPECT_EQ(hit.point, Vector3(0, 3.5f, 0));
  EXPECT_EQ(hit.normal, Vector3(0, 1, 0));
}

TEST_F(PhysicsRaycast, RaysThatPassBesidePointAwayOrStopShortMiss) {
  Box("Target", {0, 0, 0}, {2, 2, 2});
  RaycastHit hit;
  // A value no cast would produce, to show whether a miss writes to the hit.
  hit.distance = -7;
  // The box reaches to x = 1, so this ray passes 0.1 beside it.
  EXPECT_FALSE(Physics::Raycast(Ray{{1.1f, 10, 0}, {0, -1, 0}}, hit)) << "beside";
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 10, 0}, {0, 1, 0}}, hit)) << "away";
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 10, 0}, {0, 0, 0}}, hit)) << "no direction";
  EXPECT_EQ(hit.distance, -7) << "a miss leaves the hit alone";

  // The box is 2 high, so its top is at y = 1 and 9 away. A maximum of exactly 9 still hits: the
  // limit is inclusive.
  EXPECT_EQ(HitName(kDownFromAbove, 8.9f), "");
  EXPECT_EQ(HitName(kDownFromAbove, 9.0f), "Target");
  EXPECT_EQ(HitName(Ray{{0, 10, 0}, {0, -5, 0}}, 9.0f), "Target") << "direction need not be unit length";
}

TEST_F(PhysicsRaycast, RotatedAndScaledBoxesAreHitWhereTheyAre) {
  // A plank 1 x 1 x 4 turned a quarter about y lies along x.
  BoxCollider& plank = Box("Plank", {0, 0, 0}, {1, 1, 4});
  // After the turn it covers x from -2 to 2 and z from -0.5 to 0.5, so x = 1.8 hits and z = 1.5
  // misses, the reverse of an unturned plank.
  plank.transform().SetLocalRotation(AboutY(90));
  // A unit box under a parent stretched 3 times along z, offset so the parent's scale moves it too.
  GameObject& stretch = scene().CreateGameObject("Stretch");
  stretch.transform().SetLocalPosition({0, 0, 20});
  stretch.transform().SetLocalScale({1, 1, 3});
  // The centre lies at 20 + 3 * 1 = 23 and half the depth is 3 * 0.5 = 1.5.
  Box("Stretched", {0, 0, 1}, {1, 1, 1}, &stretch.transform());  // world z from 21.5 to 24.5

  struct Case {
    Vector3 origin;
    std::string expected;
  };
  // The rays around the stretched box land 0.1 inside and 0.1 outside each end, so an error in
  // either the moved centre or the scaled size shows.
  const Case cases[] = {
      {{1.8f, 10, 0}, "Plank"}, {{0, 10, 1.5f}, ""},  {{0, 10, 21.6f}, "Stretched"},
      {{0, 10, 24.4f}, "Stretched"}, {{0, 10, 21.4f}, ""}, {{0, 10, 24.6f}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HitName(Ray{c.origin, {0, -1, 0}}), c.expected) << c.origin.x << "," << c.origin.z;

  // Sideways into the plank's long face: the normal turns with the box.
  RaycastHit hit;
  // The plank's face is at z = 0.5, and 5 - 0.5 = 4.5. The rotation leaves small rounding errors,
  // hence the tolerances.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 5}, {0, 0, -1}}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-5f);
}

TEST_F(PhysicsRaycast, InactiveObjectsDisabledCollidersAndDoomedObjectsAreIgnored) {
  // The boxes are stacked with the ground lowest, so any one that is wrongly counted lies nearer
  // to the ray's start and changes the answer.
  Box("Ground", {0, 0, 0}, {10, 1, 10});
  BoxCollider& hidden = Box("Hidden", {0, 2, 0});
  BoxCollider& disabled = Box("Disabled", {0, 4, 0});
  GameObject& parent = scene().CreateGameObject("Parent");
  Box("Child", {0, 6, 0}, {1, 1, 1}, &parent.transform());
  BoxCollider& doomed = Box("Doomed", {0, 8, 0});

  hidden.gameObject().SetActive(false);
  disabled.SetEnabled(false);
  // Switches off the child through its parent; the child's own state is not touched, so it is hit
  // again once the parent is active.
  parent.SetActive(false);
  // The object is ignored from this call on, without a frame having to pass first.
  platform::Destroy(doomed.gameObject());
  EXPECT_EQ(HitName(kDownFromAbove), "Ground");

  parent.SetActive(true);
  EXPECT_EQ(HitName(kDownFromAbove), "Child");
}

TEST_F(PhysicsRaycast, TriggersAreHitUnlessAskedNotTo) {
  Box("Ground", {0, 0, 0}, {10, 1, 10});
  Box("Trigger", {0, 3, 0}).isTrigger = true;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDownFromAbove, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Trigger");
  // The last argument leaves triggers out, and the ray goes on to what lies behind them.
  ASSERT_TRUE(Physics::Raycast(kDownFromAbove, hit, Physics::kInfinity, false));
  EXPECT_EQ(hit.gameObject()->name(), "Ground");
}

TEST_F(PhysicsRaycast, ARayStartingInsideABoxHitsOnlyWhatLiesBeyond) {
  Box("Ground", {0, 0, 0}, {10, 1, 10});
  // Spans y from 9 to 11, so the ray starts at its centre. The box is passed over rather than
  // reported at distance 0.
  Box("Around", {0, 10, 0}, {2, 2, 2});
  EXPECT_EQ(HitName(kDownFromAbove), "Ground");
}

TEST_F(PhysicsRaycast, ACameraRayThroughTheMiddleOfTheScreenHitsWhatItLooksAt) {
  Box("Below", {0, 0, 0}, {2, 1, 2});
  GameObject& eye = scene().CreateGameObject("Eye");
  eye.transform().SetPosition({0, 20, 0});
  // A quarter turn about x points the camera straight down.
  eye.transform().SetRotation(glm::angleAxis(glm::half_pi<float>(), Vector3(1, 0, 0)));  // looks down
  auto& camera = eye.AddComponent<platform::Camera>();

  const platform::Vector2 screen = platform::Camera::ScreenSize();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(camera, Vector3(screen.x / 2, screen.y / 2, 0), hit));
  EXPECT_EQ(hit.gameObject()->name(), "Below");
  // The camera is at y = 20 and the box's top at 0.5.
  EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(camera, Vector3(0, 0, 0), hit)) << "the corner looks past the box";
}

// Random boxes (turned, scaled, some under a turned and scaled parent that
// itself hangs under a moving one, some triggers, some switched off) and random
// rays: the grid's cast hits what testing every collider hits, also after boxes
// move, turn, grow, change parent, go and come between casts. Every other round
// only moves things (no object comes or goes), so the grid works from the
// scene's list of moved objects; the others take boxes away and add new ones at
// the end of the scene's order, and some add one in its middle.
TEST_F(PhysicsRaycast, TheGridHitsWhatTestingEveryColliderHitsAsBoxesMove) {
  // A fixed seed, so with the same standard library a failing round and ray come up again.
  std::mt19937 random(20);
  const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  const auto chance = [&](float share) { return uniform(0, 1) < share; };
  // Two levels above some boxes: moving the holder must reach them although neither they nor their
  // direct parent were changed.
  GameObject& holder = scene().CreateGameObject("Holder");
  GameObject& parent = scene().CreateGameObject("Parent", &holder.transform());
  parent.transform().SetLocalPosition({5, 1, -3});
  parent.transform().SetLocalRotation(glm::angleAxis(0.7f, glm::normalize(Vector3(0.2f, 1, 0.1f))));
  parent.transform().SetLocalScale({1.5f, 0.8f, 2.0f});
  std::vector<BoxCollider*> boxes;
  const auto place = [&](BoxCollider& box) {
    box.transform().SetLocalPosition({uniform(-60, 60), uniform(-1, 3), uniform(-60, 60)});
    box.transform().SetLocalRotation(glm::angleAxis(uniform(0, 6.3f), glm::normalize(Vector3(uniform(-1, 1), 1, uniform(-1, 1)))));
    box.transform().SetLocalScale(Vector3(uniform(0.5f, 3), uniform(0.5f, 2), uniform(0.5f, 3)));
    // An offset centre makes the box's rotation and scale move it as well, not only turn and
    // stretch it.
    box.center = {uniform(-1, 1), 0, uniform(-2, 2)};
  };
  // As the traffic moves a vehicle: a world pose, a short way on.
  const auto nudge = [&](BoxCollider& box) {
    platform::Transform& transform = box.transform();
    transform.SetPosition(transform.position() + Vector3(uniform(-9, 9), 0, uniform(-9, 9)));
    transform.SetRotation(AboutY(uniform(0, 360)) * transform.rotation());
  };
  // About one box in five hangs under the turned and scaled parent, one in ten is a trigger and
  // one in twenty is switched off. The scene owns the boxes; the list only points at them.
  const auto add = [&] {
    BoxCollider& box = Box("Box" + std::to_string(boxes.size()), {0, 0, 0}, {uniform(0.5f, 12), 1.5f, uniform(0.5f, 5)},
                           chance(0.2f) ? &parent.transform() : nullptr);
    place(box);
    box.isTrigger = chance(0.1f);
    box.SetEnabled(!chance(0.05f));
    boxes.push_back(&box);
  };
  for (int i = 0; i < 300; ++i) add();

  int hits = 0, casts = 0;
  for (int round = 0; round < 12; ++round) {
    for (int ray = 0; ray < 400; ++ray, ++casts) {
      const Vector3 origin(uniform(-90, 90), uniform(0, 60), uniform(-90, 90));
      const Vector3 direction = chance(0.5f) ? Vector3(uniform(-0.5f, 0.5f), -1, uniform(-0.5f, 0.5f))  // as a camera looks
                                             : Vector3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
      const float reach = chance(0.3f) ? uniform(1, 80) : Physics::kInfinity;
      const bool triggers = chance(0.8f);
      RaycastHit throughGrid, everyCollider;
      const bool hit = Physics::Raycast(Ray{origin, direction}, throughGrid, reach, triggers);
      // Both casts get the same ray, reach and trigger setting, and must first agree on whether
      // anything is hit at all.
      ASSERT_EQ(hit, Physics::RaycastEveryCollider(Ray{origin, direction}, everyCollider, reach, triggers))
          << "round " << round << " ray " << ray;
      if (!hit) continue;
      ++hits;
      // Also covers ties: at equal distance both casts must pick the same box.
      ASSERT_EQ(throughGrid.collider, everyCollider.collider) << "round " << round << " ray " << ray;
      // Compared exactly, without a tolerance, so both casts have to compute the distance to a box
      // in the same way.
      ASSERT_EQ(throughGrid.distance, everyCollider.distance);
      // Reached only by rays that hit something, at most ten times a round. The very next cast
      // must already see the box in its new place.
      if (ray % 40 == 0) nudge(*boxes[random() % boxes.size()]);  // one box moves between two casts
    }
    for (BoxCollider* box : boxes) {
      if (chance(0.3f)) place(*box);
      else if (chance(0.3f)) nudge(*box);
    }
    // The picks are random and may repeat, so up to ten boxes change parent, some perhaps to the
    // one they had.
    for (int k = 0; k < 10; ++k) boxes[random() % boxes.size()]->transform().SetParent(chance(0.5f) ? &parent.transform() : nullptr);
    // Even rounds take objects away and add new ones; odd rounds leave the set of objects as it
    // is.
    if (round % 2 == 0) {
      for (int k = 0; k < 10; ++k) {
        GameObject& gone = boxes[random() % boxes.size()]->gameObject();
        // One object can hold two colliders, since some rounds add a second. All its pointers have
        // to leave the list before the object is destroyed, or later picks would use dead ones.
        std::erase_if(boxes, [&](BoxCollider* box) { return &box->gameObject() == &gone; });
        scene().DestroyImmediate(gone);
        add();
      }
    }
    if (round % 4 == 2) {  // a second box on an object made long ago: it comes in the middle of the scene's order
      // Picks from the first half of the list, where the older boxes are.
      BoxCollider& second = boxes[random() % (boxes.size() / 2)]->gameObject().AddComponent<BoxCollider>();
      second.size = {uniform(0.5f, 4), 3, uniform(0.5f, 4)};
      boxes.push_back(&second);
    }
    // The holder moves in every third round and the inner parent in the others.
    GameObject& moving = round % 3 == 0 ? holder : parent;
    moving.transform().SetLocalPosition(moving.transform().localPosition() + Vector3(uniform(-5, 5), 0, uniform(-5, 5)));
    if (round % 4 == 1) holder.transform().SetLocalScale(Vector3(uniform(0.5f, 2)));
  }
  // There are 12 * 400 = 4800 casts, so more than 960 must hit.
  EXPECT_GT(hits, casts / 5) << "the rays should mostly meet boxes, or the comparison says little";
}

}  // namespace
