/*
 * Measures whether occluders on the shipped town turn see-through in time to keep vehicles
 * visible. A test places the camera with LookFrom, lets the fade finish with Settle, then has
 * HiddenVehicles cast nine sight lines to the roof of each vehicle in view, with Blocks testing
 * them against the boxes of each occluder. The same count with the occluders forced opaque shows
 * that the measurement can find hidden vehicles at all.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "ShippedTown.h"
#include "level/SeeThrough.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/ShapeRenderer.h"

namespace {

using level_test::ShippedTown;
using platform::Vector3;

// Counts, on the shipped town, the vehicles that an opaque building, tree or
// balloon hides: a sight line from the camera to a point of the vehicle's roof
// passes through a solid of an occluder drawn opaque.
class SeeThroughTown : public ShippedTown {
 protected:
  // A pan of the camera rig over the ground and a zoom; the height is not part of it.
  struct View {
    float x, z, fieldOfView;
  };

  void LookFrom(const View& view) {
    // The pan goes to the camera's parent, so the camera keeps its own offset and tilt, and the
    // rig keeps its height.
    platform::Transform& rig = *camera().transform().parent();
    rig.SetPosition({view.x, rig.position().y, view.z});
    camera().fieldOfView = view.fieldOfView;
  }
  // The fade is short: a second of frames settles it.
  void Settle() {
    for (int frame = 0; frame < 60; ++frame) Step();
  }

  // Slab test in the box's own space, where it spans -0.5 to 0.5 on each axis. The position t
  // along the line runs from 0 at `from` to 1 at `to`. From y = 2 to y = -2, d is -4, so the line
  // is inside between t = 0.375 and 0.625.
  static bool RayHitsUnitBox(const glm::mat4& boxToWorld, Vector3 from, Vector3 to) {
    const glm::mat4 toBox = glm::inverse(boxToWorld);
    const Vector3 a = Vector3(toBox * glm::vec4(from, 1));
    const Vector3 b = Vector3(toBox * glm::vec4(to, 1));
    // Starting from 0 and 1 limits the test to the stretch between the two points: a box beyond
    // the vehicle does not count.
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
      const float d = b[axis] - a[axis];
      // The line runs parallel to these two faces: dividing by d would be meaningless, and it
      // misses if it starts outside them.
      if (std::abs(d) < 1e-7f) {
        if (std::abs(a[axis]) > 0.5f) return false;
        continue;
      }
      float t0 = (-0.5f - a[axis]) / d, t1 = (0.5f - a[axis]) / d;
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0), leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    return true;
  }
  static bool Blocks(const SeeThrough& occluder, Vector3 eye, Vector3 target) {
    const auto& renderer = *occluder.GetComponent<platform::ShapeRenderer>();
    // An occluder that has begun to fade no longer counts as hiding, however slightly.
    if (renderer.opacity < 1.0f) return false;
    const glm::mat4 toWorld = occluder.transform().localToWorldMatrix();
    for (const platform::Shape& shape : renderer.shapes) {
      // Read from the right: the unit box is scaled to the shape's size, turned, moved to its
      // centre and then placed with the object.
      const glm::mat4 boxToWorld = toWorld * glm::translate(glm::mat4(1), shape.center) *
                                   glm::mat4_cast(shape.rotation) * glm::scale(glm::mat4(1), shape.size);
      if (RayHitsUnitBox(boxToWorld, eye, target)) return true;
    }
    return false;
  }
  // Vehicles in view with a corner or the middle of their roof behind an opaque occluder.
  int HiddenVehicles(int& inView) {
    const Vector3 eye = camera().transform().position();
    const auto occluders = scene().FindObjectsOfType<SeeThrough>();
    int hidden = 0;
    inView = 0;
    for (const auto& item : game().vehicle_List) {
      if (!item || !item->gameObject().activeInHierarchy()) continue;
      const auto& box = *item->GetComponent<platform::BoxCollider>();
      // The middle of the roof alone decides whether the vehicle counts as in view.
      const Vector3 top = item->transform().TransformPoint(box.center + Vector3(0, box.size.y / 2, 0));
      const Vector3 onScreen = camera().WorldToScreenPoint(top);
      if (onScreen.x < 0 || onScreen.y < 0 || onScreen.x > 540 || onScreen.y > 960 || onScreen.z <= 0) continue;
      ++inView;
      bool behind = false;
      for (float x : {-0.4f, 0.0f, 0.4f})
        for (float z : {-0.4f, 0.0f, 0.4f}) {
          // The factor 0.4 stays a little inside the edge at 0.5: on a roof 2 wide, the outer
          // points lie 0.8 from the middle. The factor 0.5 for y is the top face.
          const Vector3 point = item->transform().TransformPoint(box.center + box.size * Vector3(x, 0.5f, z));
          for (const SeeThrough* occluder : occluders) behind = behind || Blocks(*occluder, eye, point);
        }
      hidden += behind;
    }
    return hidden;
  }
};

TEST_F(SeeThroughTown, NoVehicleIsHiddenAtAnyPanOrZoomAndTheCheckSeesHiddenOnesWithoutTheFade) {
  const View views[] = {{0, 0, 30}, {-40, -30, 30}, {45, 20, 18}, {-20, 40, 45}, {30, -50, 60}, {0, -20, 10}};
  int hiddenWithoutFade = 0, seen = 0;
  for (const View& view : views) {
    LookFrom(view);
    Settle();
    int inView = 0;
    EXPECT_EQ(HiddenVehicles(inView), 0) << "pan " << view.x << "," << view.z << " fov " << view.fieldOfView;
    seen += inView;
    // The same view with every occluder forced opaque.
    for (SeeThrough* occluder : scene().FindObjectsOfType<SeeThrough>()) {
      // Switched off so that the component leaves the forced opacity alone. No frame runs before
      // the second count, so both counts see the same vehicles in the same places.
      occluder->SetEnabled(false);
      occluder->GetComponent<platform::ShapeRenderer>()->opacity = 1;
    }
    hiddenWithoutFade += HiddenVehicles(inView);
    // The next view's Settle gives the fade time to take hold again from full opacity.
    for (SeeThrough* occluder : scene().FindObjectsOfType<SeeThrough>()) occluder->SetEnabled(true);
  }
  EXPECT_GT(seen, 20);
  EXPECT_GT(hiddenWithoutFade, 0) << "the town hides nothing even when opaque: the check proves nothing";
}

TEST_F(SeeThroughTown, AnOccluderFadesOverAFewFramesAndComesBackOnceNothingIsBehindIt) {
  LookFrom({0, 0, 30});
  Settle();
  SeeThrough* faded = nullptr;
  for (SeeThrough* occluder : scene().FindObjectsOfType<SeeThrough>())
    if (occluder->coversAVehicle()) faded = occluder;
  ASSERT_NE(faded, nullptr);
  auto& renderer = *faded->GetComponent<platform::ShapeRenderer>();
  EXPECT_FLOAT_EQ(renderer.opacity, faded->fadedOpacity);
  for (const auto& item : game().vehicle_List)
    if (item) item->transform().SetPosition(Vector3(5000, 0, 5000));
  // One frame only: after a full Settle the opacity would already be 1 and the gradual return
  // could not be seen.
  Step();
  EXPECT_GT(renderer.opacity, faded->fadedOpacity);  // on its way back, not at once
  EXPECT_LT(renderer.opacity, 1.0f);
  Settle();
  EXPECT_FLOAT_EQ(renderer.opacity, 1.0f);
}

}  // namespace
