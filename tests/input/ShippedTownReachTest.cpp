#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "input/DragCamera2D.h"
#include "level/GameManager.h"
#include "level/NavigationPath.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/SceneFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/ServiceLocator.h"
#include "platform/core/Time.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/scene/Camera.h"
#include "platform/store/PlayerPrefsService.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/InputFrameSystem.h"

namespace {

using platform::InputEvent;
using platform::Vector2;
using platform::Vector3;

constexpr Vector2 kView{540, 960};
// Where a player can see and tap a vehicle: clear of the view's edges and the HUD on top.
constexpr float kLeft = 0.08f * kView.x, kRight = 0.92f * kView.x, kBottom = 0.05f * kView.y,
                kTop = 0.72f * kView.y;
const Vector2 kPress{kView.x / 2, kView.y * 0.4f};

// The shipped town, played headless through the real input path: events queued
// into the input service, the UI event system, the touch hub and the cameras.
// Without a navigation service the vehicles stand where they were spawned.
class ShippedTownReach : public ::testing::Test {
 protected:
  ShippedTownReach()
      : store_(platform::CreateMemoryPreferenceStore()),
        storeScope_(*store_),
        assets_(TOWNSPOT_DEFAULT_ASSETS),
        assetsScope_(assets_),
        inputScope_(input_),
        engine_([this](int, platform::Scene& scene) {
          platform::SceneFile::LoadScene(assets_.root() / "scenes/main.json", scene, assets_);
        }, 1) {
    platform::Time::Reset();
    platform::Random::Seed(1);
    platform::Camera::SetScreenSize(kView);
    inputTick_ = engine_.AddSystem(platform::FramePhase::Input, inputFrame_);
    tweensTick_ = engine_.AddSystem(platform::FramePhase::Animation, tweens_);
    engine_.LoadSceneNow(0);
    Frame();
  }

  void Frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& event : events) input_.Queue(event);
    engine_.RunFrame(1.0f / 60);
  }
  void Wheel(float notches) {
    Frame({InputEvent::PointerMove(kPress)});
    Frame({InputEvent::Wheel(notches)});
  }
  // Press, eight moves a frame apart, held still (so nothing flings), release.
  void Drag(Vector2 from, Vector2 to) {
    Frame({InputEvent::PointerDown(from)});
    for (int step = 1; step <= 8; ++step) Frame({InputEvent::PointerMove(from + (to - from) * (step / 8.0f))});
    for (int hold = 0; hold < 8; ++hold) Frame();
    Frame({InputEvent::PointerUp(to)});
  }

  platform::Camera& camera() { return *platform::Camera::main(); }
  DragCamera2D& drag() { return *engine_.activeScene().FindObjectOfType<DragCamera2D>(); }
  Vector2 SeenAt(const Vector3& world) { return Vector2(camera().WorldToScreenPoint(world)); }
  bool InUsableView(const Vector3& world) {
    const Vector3 screen = camera().WorldToScreenPoint(world);
    return screen.z > 0 && screen.x > kLeft && screen.x < kRight && screen.y > kBottom && screen.y < kTop;
  }

  // Drags, as a player would, until the point is in the usable view; false if it never gets there.
  bool BringIntoView(const Vector3& point) {
    for (int attempt = 0; attempt < 60; ++attempt) {
      if (InUsableView(point)) return true;
      const Vector2 stroke = kPress - SeenAt(point);  // the point's ground follows the finger
      const float longest = 0.4f * kView.x;
      Drag(kPress, kPress + stroke * std::min(1.0f, longest / glm::length(stroke)));
    }
    return InUsableView(point);
  }

  // Where vehicles stand: every parking spot and road path point, and the level's wanted vehicles.
  std::vector<Vector3> VehicleSpots() {
    std::vector<Vector3> spots;
    platform::Scene& scene = engine_.activeScene();
    auto* game = scene.FindObjectOfType<GameManager>();
    for (const auto& parking : game->parkings)
      if (parking) spots.push_back(parking->transform().position());
    for (NavigationPath* path : scene.FindObjectsOfType<NavigationPath>())
      for (const auto& point : path->pathPoints)
        if (point) spots.push_back(point->transform().position());
    for (const Items_data& entry : game->_currentLvl.items)
      for (const auto& item : entry.item_list)
        if (item) spots.push_back(item->transform().position());
    return spots;
  }

  // The view is a convex footprint moved about a rectangle of limits, so the
  // spots farthest out in eight directions stand for all of them.
  std::vector<Vector3> OutermostSpots() {
    const std::vector<Vector3> spots = VehicleSpots();
    std::vector<Vector3> outermost;
    for (Vector2 direction : {Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), Vector2(0, -1), Vector2(1, 1),
                              Vector2(1, -1), Vector2(-1, 1), Vector2(-1, -1)})
      outermost.push_back(*std::max_element(spots.begin(), spots.end(), [&](const Vector3& a, const Vector3& b) {
        return glm::dot(Vector2(a.x, a.z), direction) < glm::dot(Vector2(b.x, b.z), direction);
      }));
    return outermost;
  }

  std::unique_ptr<platform::PlayerPrefsService> store_;
  platform::ScopedService<platform::PlayerPrefsService> storeScope_;
  platform::AssetLibrary assets_;
  platform::ScopedService<platform::AssetLibrary> assetsScope_;
  platform::HeadlessInput input_;
  platform::ScopedService<platform::InputService> inputScope_;
  platform::TweenSystem tweens_;
  platform::ScopedService<platform::TweenService> tweenScope_{tweens_};
  platform::RecordingHaptics haptics_;
  platform::ScopedService<platform::HapticsService> hapticsScope_{haptics_};
  platform::InputFrameSystem inputFrame_;
  platform::Engine engine_;  // it goes first, while the services it ticks still stand
  platform::SystemRegistration inputTick_;
  platform::SystemRegistration tweensTick_;
};

TEST_F(ShippedTownReach, ADragMovesTheGroundUnderTheFingerAsFarAsTheFingerAtTwoZooms) {
  for (float notches : {0.0f, 6.0f}) {  // as the level opens, then zoomed in
    Wheel(notches);
    SCOPED_TRACE("field of view " + std::to_string(camera().fieldOfView));
    for (Vector2 stroke : {Vector2(150, 0), Vector2(-220, 0), Vector2(0, -200), Vector2(120, 160)}) {
      Vector3 pressed;
      ASSERT_TRUE(drag().GroundUnder(Vector3(kPress, 0), pressed));
      Drag(kPress, kPress + stroke);
      const Vector2 moved = SeenAt(pressed) - kPress;
      EXPECT_NEAR(moved.x, stroke.x, 0.02f * glm::length(stroke));
      EXPECT_NEAR(moved.y, stroke.y, 0.02f * glm::length(stroke));
    }
  }
}

TEST_F(ShippedTownReach, EverySpotAVehicleCanStandOnCanBeDraggedIntoViewFullyZoomedOutAsOpenedAndFullyZoomedIn) {
  const std::vector<Vector3> spots = OutermostSpots();
  ASSERT_EQ(spots.size(), 8u);
  for (float notches : {-30.0f, 0.0f, 30.0f}) {
    Wheel(notches);
    for (const Vector3& spot : spots)
      EXPECT_TRUE(BringIntoView(spot)) << "at " << spot.x << ", " << spot.z << " with a field of view of "
                                       << camera().fieldOfView << "; the view stopped at " << drag().transform().position().x
                                       << ", " << drag().transform().position().z;
  }
}

TEST_F(ShippedTownReach, TheZoomSpansAtLeastThreeTimesTheView) {
  Wheel(-30);
  const float widest = std::tan(glm::radians(camera().fieldOfView) / 2);
  Wheel(30);
  const float closest = std::tan(glm::radians(camera().fieldOfView) / 2);
  EXPECT_GE(widest / closest, 3.0f);
}

}  // namespace
