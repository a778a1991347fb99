#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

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

const Ray kDownFromAbove{{0, 10, 0}, {0, -1, 0}};

Quaternion AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0)); }

class PhysicsRaycast : public testing_support::EngineFixture {
 protected:
  PhysicsRaycast() { EmptyScene(); }

  BoxCollider& Box(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1},
                   platform::Transform* parent = nullptr) {
    GameObject& object = scene().CreateGameObject(name, parent);
    object.transform().SetLocalPosition(position);
    auto& collider = object.AddComponent<BoxCollider>();
    collider.size = size;
    return collider;
  }
  static std::string HitName(const Ray& ray, float maxDistance = Physics::kInfinity) {
    RaycastHit hit;
    return Physics::Raycast(ray, hit, maxDistance) ? hit.gameObject()->name() : "";
  }
};

TEST_F(PhysicsRaycast, TheNearestBoxAlongTheRayIsHitWhateverTheCreationOrder) {
  Box("Low", {0, 0, 0});
  BoxCollider& high = Box("High", {0, 3, 0}, {2, 1, 2});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDownFromAbove, hit));
  EXPECT_EQ(hit.collider, &high);
  EXPECT_EQ(hit.transform(), &high.transform());
  EXPECT_FLOAT_EQ(hit.distance, 6.5f);
  EXPECT_EQ(hit.point, Vector3(0, 3.5f, 0));
  EXPECT_EQ(hit.normal, Vector3(0, 1, 0));
}

TEST_F(PhysicsRaycast, RaysThatPassBesidePointAwayOrStopShortMiss) {
  Box("Target", {0, 0, 0}, {2, 2, 2});
  RaycastHit hit;
  hit.distance = -7;
  EXPECT_FALSE(Physics::Raycast(Ray{{1.1f, 10, 0}, {0, -1, 0}}, hit)) << "beside";
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 10, 0}, {0, 1, 0}}, hit)) << "away";
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 10, 0}, {0, 0, 0}}, hit)) << "no direction";
  EXPECT_EQ(hit.distance, -7) << "a miss leaves the hit alone";

  EXPECT_EQ(HitName(kDownFromAbove, 8.9f), "");
  EXPECT_EQ(HitName(kDownFromAbove, 9.0f), "Target");
  EXPECT_EQ(HitName(Ray{{0, 10, 0}, {0, -5, 0}}, 9.0f), "Target") << "direction need not be unit length";
}

TEST_F(PhysicsRaycast, RotatedAndScaledBoxesAreHitWhereTheyAre) {
  // A plank 1 x 1 x 4 turned a quarter about y lies along x.
  BoxCollider& plank = Box("Plank", {0, 0, 0}, {1, 1, 4});
  plank.transform().SetLocalRotation(AboutY(90));
  // A unit box under a parent stretched 3 times along z, offset so the parent's scale moves it too.
  GameObject& stretch = scene().CreateGameObject("Stretch");
  stretch.transform().SetLocalPosition({0, 0, 20});
  stretch.transform().SetLocalScale({1, 1, 3});
  Box("Stretched", {0, 0, 1}, {1, 1, 1}, &stretch.transform());  // world z from 21.5 to 24.5

  struct Case {
    Vector3 origin;
    std::string expected;
  };
  const Case cases[] = {
      {{1.8f, 10, 0}, "Plank"}, {{0, 10, 1.5f}, ""},  {{0, 10, 21.6f}, "Stretched"},
      {{0, 10, 24.4f}, "Stretched"}, {{0, 10, 21.4f}, ""}, {{0, 10, 24.6f}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HitName(Ray{c.origin, {0, -1, 0}}), c.expected) << c.origin.x << "," << c.origin.z;

  // Sideways into the plank's long face: the normal turns with the box.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 5}, {0, 0, -1}}, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, 1.0f, 1e-5f);
}

TEST_F(PhysicsRaycast, InactiveObjectsDisabledCollidersAndDoomedObjectsAreIgnored) {
  Box("Ground", {0, 0, 0}, {10, 1, 10});
  BoxCollider& hidden = Box("Hidden", {0, 2, 0});
  BoxCollider& disabled = Box("Disabled", {0, 4, 0});
  GameObject& parent = scene().CreateGameObject("Parent");
  Box("Child", {0, 6, 0}, {1, 1, 1}, &parent.transform());
  BoxCollider& doomed = Box("Doomed", {0, 8, 0});

  hidden.gameObject().SetActive(false);
  disabled.SetEnabled(false);
  parent.SetActive(false);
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
  ASSERT_TRUE(Physics::Raycast(kDownFromAbove, hit, Physics::kInfinity, false));
  EXPECT_EQ(hit.gameObject()->name(), "Ground");
}

TEST_F(PhysicsRaycast, ARayStartingInsideABoxHitsOnlyWhatLiesBeyond) {
  Box("Ground", {0, 0, 0}, {10, 1, 10});
  Box("Around", {0, 10, 0}, {2, 2, 2});
  EXPECT_EQ(HitName(kDownFromAbove), "Ground");
}

TEST_F(PhysicsRaycast, ACameraRayThroughTheMiddleOfTheScreenHitsWhatItLooksAt) {
  Box("Below", {0, 0, 0}, {2, 1, 2});
  GameObject& eye = scene().CreateGameObject("Eye");
  eye.transform().SetPosition({0, 20, 0});
  eye.transform().SetRotation(glm::angleAxis(glm::half_pi<float>(), Vector3(1, 0, 0)));  // looks down
  auto& camera = eye.AddComponent<platform::Camera>();

  const platform::Vector2 screen = platform::Camera::ScreenSize();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(camera, Vector3(screen.x / 2, screen.y / 2, 0), hit));
  EXPECT_EQ(hit.gameObject()->name(), "Below");
  EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(camera, Vector3(0, 0, 0), hit)) << "the corner looks past the box";
}

}  // namespace
