#include <gtest/gtest.h>

#include "platform/scene/Camera.h"
#include "platform/scene/ViewFrustum.h"
#include "support/EngineFixture.h"

using platform::Vector3;

namespace {

// A camera at the origin looking along +z: 60 degrees of vertical view on a
// 540 x 960 screen, so at 10 m ahead the view reaches 5.77 m up and 3.25 m aside.
class ViewFrustumTest : public testing_support::EngineFixture {
 protected:
  ViewFrustumTest() : camera_(EmptyScene().CreateGameObject("Camera").AddComponent<platform::Camera>()) {
    platform::Camera::SetScreenSize({540, 960});
  }
  platform::Camera& camera_;
};

TEST_F(ViewFrustumTest, SpheresInsideOrReachingIntoTheViewTouchItAndOthersDoNot) {
  const platform::ViewFrustum view(camera_);
  struct Case {
    Vector3 centre;
    float radius;
    bool touches;
  };
  const Case cases[] = {
      {{0, 0, 10}, 0, true},        // straight ahead
      {{3, 0, 10}, 0, true},        // near the right edge
      {{-3.5f, 0, 10}, 0, false},   // just beyond the left edge
      {{-3.5f, 0, 10}, 0.5f, true}, // ... but a sphere around it reaches in
      {{0, 5, 10}, 0, true},        // near the top
      {{0, -6, 10}, 0, false},      // below the bottom
      {{0, 0, -1}, 0, false},       // behind the camera
      {{0, 0, -1}, 1.5f, true},     // reaching past the near plane
      {{0, 0, 0.1f}, 0, false},     // closer than the near plane
      {{0, 0, 1001}, 0, false},     // beyond the far plane
  };
  for (const Case& c : cases)
    EXPECT_EQ(view.Touches(c.centre, c.radius), c.touches)
        << "(" << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << ") radius " << c.radius;
}

TEST_F(ViewFrustumTest, TheViewFollowsTheCameraPose) {
  camera_.transform().SetPosition({100, 0, 0});
  camera_.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));  // looks along +x
  const platform::ViewFrustum view(camera_);
  EXPECT_TRUE(view.Touches({110, 0, 0}, 0));
  EXPECT_FALSE(view.Touches({0, 0, 10}, 0));
  EXPECT_FALSE(view.Touches({100, 0, 10}, 0));
}

}  // namespace
