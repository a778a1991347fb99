/*
 * Runs the occluder fader in the shipped town and checks that buildings covering a vehicle fade
 * and later come back. Each test stands a vehicle behind a tall building, lets the fades finish,
 * and reads the fader's covering count, the opacity of the fade groups or a count of hidden
 * vehicles. The fader is ticked by the engine as a registered system, so nothing changes until
 * frames are stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ShippedTown.h"
#include "level/OccluderFader.h"
#include "level/VehicleSight.h"
#include "platform/scene/ShapeRenderer.h"

namespace {

using level_test::ShippedTown;
using platform::InputEvent;
using platform::Vector2;

// The shipped town with the occluder fader running as the game runs it; the
// camera moves only through drags and wheel turns.
class OccluderFading : public ShippedTown {
 protected:
  OccluderFading() { faderTick_ = engine_.AddSystem(platform::FramePhase::Navigation, fader_); }

  void Wheel(float notches) {
    // The pointer is put over the town a frame earlier, so the wheel turn has a position to act
    // on.
    input_.Queue(InputEvent::PointerMove(kPress));
    Step();
    input_.Queue(InputEvent::Wheel(notches));
    Step();
  }
  // Press, eight moves a frame apart, held still (so nothing flings), release.
  void Drag(Vector2 stroke) {
    input_.Queue(InputEvent::PointerDown(kPress));
    Step();
    for (int step = 1; step <= 8; ++step) {
      input_.Queue(InputEvent::PointerMove(kPress + stroke * (step / 8.0f)));
      Step();
    }
    Step(8);
    input_.Queue(InputEvent::PointerUp(kPress + stroke));
    Step();
  }
  // A test and a whole fade fit in well under a second.
  void Settle() { Step(45); }
  // Passing true counts the hidden vehicles as if no occluder had faded. That is the baseline
  // which shows the fader made the difference.
  VehicleSight::Counts Sight(bool everyOccluderOpaque = false) {
    return VehicleSight::Count(scene(), game(), camera(), everyOccluderOpaque);
  }
  // Stands `vehicle` on the ground just behind the tallest building in the middle
  // of the view, where an opaque town hides it.
  void HideBehindATower(Item& vehicle) {
    // Picks the highest roof whose screen point lies in the central window, aiming half a unit
    // below its top. The vehicle then goes further along the same line from the eye. With the eye
    // at height 50 and the point at 20, the factor is 50 / (50 - 20 + 2), about 1.56, so it stands
    // beyond the building and is covered by it.
    const platform::Vector3 eye = camera().transform().position();
    platform::Vector3 top{0, -1, 0};
    for (platform::ShapeRenderer* renderer : scene().FindObjectsOfType<platform::ShapeRenderer>())
      for (const platform::FadeGroup& group : renderer->fadeGroups) {
        const platform::Shape& body = renderer->shapes[static_cast<std::size_t>(group.first)];
        const platform::Vector3 point = renderer->transform().TransformPoint(body.center + platform::Vector3(0, body.size.y / 2 - 0.5f, 0));
        const Vector2 screen = ScreenPointOf(point);
        if (screen.x > 135 && screen.x < 405 && screen.y > 240 && screen.y < 720 && point.y > top.y) top = point;
      }
    ASSERT_GT(top.y, 0) << "no building in the middle of the view";
    const platform::Vector3 ground = eye + (top - eye) * (eye.y / (eye.y - top.y + 2.0f));
    vehicle.transform().SetPosition(ground);
  }
  // Returns the first group that is not fully opaque, or null. The pointer leads into the
  // renderer's own list, so it is good only while that renderer exists and its groups stay in
  // place.
  platform::FadeGroup* FadedGroup() {
    for (platform::ShapeRenderer* renderer : scene().FindObjectsOfType<platform::ShapeRenderer>())
      for (platform::FadeGroup& group : renderer->fadeGroups)
        if (group.opacity < 1) return &group;
    return nullptr;
  }

  static constexpr Vector2 kPress{270, 400};
  // Declared before the registration, so C++ destroys it after the registration and the engine
  // never holds a tick for a dead fader.
  OccluderFader fader_{engine_};
  platform::SystemRegistration faderTick_;
};

TEST_F(OccluderFading, NoVehicleInViewIsHiddenAtAnyPanOrZoomWhileTheOpaqueTownWouldHideSome) {
  struct Move {
    Vector2 drag;
    float wheel;
  };
  // The moves add up, as the camera is not put back between them; each starts from the pan and
  // zoom the last one left.
  const Move moves[] = {{{0, 0}, 0},      {{120, 90}, 0},   {{-160, -120}, 3}, {{0, 160}, -3},
                        {{-140, 40}, -2}, {{150, -130}, 4}, {{-60, 100}, -2}};
  int seen = 0, hiddenIfOpaque = 0;
  for (const Move& move : moves) {
    if (move.drag != Vector2(0, 0)) Drag(move.drag);
    if (move.wheel != 0) Wheel(move.wheel);
    // Repeated after every move, because another building may now be the tallest in the middle of
    // the view.
    HideBehindATower(*game().vehicle_List.front());
    Settle();
    const VehicleSight::Counts sight = Sight();
    EXPECT_EQ(sight.hidden, 0) << "after a drag of " << move.drag.x << "," << move.drag.y << " and " << move.wheel
                               << " wheel notches; camera fov " << camera().fieldOfView;
    seen += sight.inView;
    hiddenIfOpaque += Sight(true).hidden;
  }
  EXPECT_GT(seen, 30);
  // Over the seven moves an opaque town must hide at least seven vehicles in total; otherwise the
  // zeros above could come from views with nothing to hide.
  EXPECT_GE(hiddenIfOpaque, static_cast<int>(std::size(moves))) << "the town hides nothing even when opaque: the check proves nothing";
}

TEST_F(OccluderFading, AnOccluderFadesOverSeveralFramesWhileItCoversAVehicleAndComesBackOnceNothingIsBehindIt) {
  HideBehindATower(*game().vehicle_List.front());
  Settle();
  ASSERT_GT(fader_.coveringCount(), 0);
  platform::FadeGroup* faded = FadedGroup();
  ASSERT_NE(faded, nullptr);
  EXPECT_FLOAT_EQ(faded->opacity, OccluderFader::kFadedOpacity);
  // With every vehicle far outside the town nothing is left to cover, so the fade back starts.
  // Empty entries in the list are skipped.
  for (const auto& item : game().vehicle_List)
    if (item) item->transform().SetPosition(platform::Vector3(5000, 0, 5000));
  std::vector<float> seen;
  for (int frame = 0; frame < 45; ++frame) {
    Step();
    seen.push_back(faded->opacity);
  }
  // Opacity may hold or rise from frame to frame but never dip, so the return has no flicker.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // As the values are in order, equal ones are neighbours and unique counts the distinct steps; a
  // jump straight back to opaque would give only one or two.
  const auto distinct = std::unique(seen.begin(), seen.end()) - seen.begin();
  EXPECT_GT(distinct, 8) << "the way back is a jump, not a fade";
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(fader_.coveringCount(), 0);
  EXPECT_EQ(FadedGroup(), nullptr);
}

TEST_F(OccluderFading, ABlockRemovedWhileItsOccluderIsFadedIsLetGo) {
  HideBehindATower(*game().vehicle_List.front());
  Settle();
  ASSERT_GT(fader_.coveringCount(), 0);
  // Unlike in the test above, the vehicle is not moved away: the occluders themselves go while
  // faded, and the fader has to drop them from its count without touching destroyed renderers.
  for (platform::ShapeRenderer* renderer : scene().FindObjectsOfType<platform::ShapeRenderer>())
    if (!renderer->fadeGroups.empty()) platform::Destroy(renderer->gameObject());
  Step(20);
  EXPECT_EQ(fader_.coveringCount(), 0);
}

}  // namespace
