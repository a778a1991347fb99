/*
 * Drives a camera shaker frame by frame through an engine fixture and checks how far the camera
 * strays and where it ends up. The fixture builds a moving rig with the tagged camera as its
 * child, so the tests can tell the shake's local offset from the rig's world movement. A typical
 * test starts a shake, steps a number of frames whose sum is an exact time, then compares the
 * local pose with the rest pose for exact equality. The last tests go through the static facade,
 * which has to find the camera itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/scene/CameraShake.h"
#include "platform/scene/CameraShaker.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using platform::CameraShaker;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

namespace {

constexpr float kFrame = 1.0f / 64;  // exact in binary, so fade ends fall on frames

// A drag-camera rig with the main camera as its child, tilted down on the town.
class CameraShakeTest : public testing_support::EngineFixture {
 protected:
  CameraShakeTest() {
    EmptyScene();
    rig_ = &scene().CreateGameObject("Rig");
    rig_->transform().SetPosition(Vector3(3, 0, -2));
    camera_ = &scene().CreateGameObject("Main Camera", &rig_->transform());
    camera_->SetTag("MainCamera");
    camera_->AddComponent<platform::Camera>();
    camera_->transform().SetLocalPosition(kRestPosition);
    camera_->transform().SetLocalRotation(kRestRotation);
  }
  // Reuses a shaker that is already on the camera, so calling this twice in a test does not stack
  // two of them on one transform.
  CameraShaker& Shaker() {
    CameraShaker* existing = camera_->GetComponent<CameraShaker>();
    return existing ? *existing : camera_->AddComponent<CameraShaker>();
  }
  // Measured in the camera's local space, so panning the rig does not show up as shake.
  Vector3 Offset() const { return camera_->transform().localPosition() - kRestPosition; }
  // Compares exactly, without tolerance: a shake that has ended must leave no rounding residue in
  // the pose.
  bool AtRest() const {
    return camera_->transform().localPosition() == kRestPosition &&
           camera_->transform().localRotation() == kRestRotation;
  }

  const Vector3 kRestPosition{0, 12, -6};
  const Quaternion kRestRotation = platform::EulerDegrees(Vector3(60, 0, 0));
  GameObject* rig_ = nullptr;
  GameObject* camera_ = nullptr;
};

// Strength of a shake from 0 to 1 at time t. The fade-out starts as soon as the fade-in ends, with
// no plateau: with 0.5 and 0.5, t = 0.25 gives 0.5, t = 0.5 gives 1, t = 0.75 gives 0.5, and from
// t = 1 on the clamp holds it at 0.
float Envelope(float t, float fadeIn, float fadeOut) {
  return t < fadeIn ? t / fadeIn : std::max(0.0f, 1 - (t - fadeIn) / fadeOut);
}

TEST_F(CameraShakeTest, AShakeStaysInsideItsEnvelopeAndEndsExactlyAtTheRestPose) {
  CameraShaker& shaker = Shaker();
  // With no shake started, merely having a shaker must not move the camera.
  Step(10, kFrame);
  EXPECT_TRUE(AtRest());

  shaker.ShakeOnce(5, 1, 0.5f, 0.5f);  // the wrong-tap shake
  float largest = 0;
  // Stops at frame 63, since frame 64 is the exact end and is checked for rest below.
  for (int frame = 1; frame < 64; ++frame) {
    Step(1, kFrame);
    // At frame 16, t is 0.25 and the envelope 0.5, so the limit is 2.5: at most 0.375 per axis in
    // position and 2.5 in rotation, after the default influences of 0.15 and 1. The small addition
    // absorbs float rounding.
    const float limit = Envelope(frame * kFrame, 0.5f, 0.5f) * 5 + 1e-4f;
    const Vector3 position = Offset(), rotation = shaker.rotationOffset();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(std::abs(position[axis]), limit * 0.15f) << "frame " << frame;
      EXPECT_LE(std::abs(rotation[axis]), limit * 1.0f) << "frame " << frame;
      largest = std::max(largest, std::abs(position[axis]));
    }
  }
  // The upper bounds alone would also hold for a camera that stands still.
  EXPECT_GT(largest, 0.05f) << "the camera barely moved";
  Step(1, kFrame);  // one second after the shake began
  EXPECT_TRUE(AtRest());
  EXPECT_EQ(shaker.activeShakeCount(), 0u);
}

TEST_F(CameraShakeTest, TwoShakesAddUp) {
  // Shake noise depends on the order of shakes on a shaker, so the lone shakes are
  // made on shakers of their own, the second behind a silent first.
  CameraShaker& both = Shaker();
  auto& firstAlone = scene().CreateGameObject("A").AddComponent<CameraShaker>();
  auto& secondAlone = scene().CreateGameObject("B").AddComponent<CameraShaker>();
  both.ShakeOnce(5, 1, 0.5f, 0.5f);
  both.ShakeOnce(2, 4, 0.1f, 1.0f, Vector3(1, 0, 0.5f), Vector3(0, 2, 0));
  firstAlone.ShakeOnce(5, 1, 0.5f, 0.5f);
  secondAlone.ShakeOnce(0, 1, 1, 1);
  secondAlone.ShakeOnce(2, 4, 0.1f, 1.0f, Vector3(1, 0, 0.5f), Vector3(0, 2, 0));
  // 80 frames are 1.25 s, past the ends at 1.0 s and 1.1 s, so the sums are also compared after
  // one and then both shakes have run out.
  for (int frame = 0; frame < 80; ++frame) {
    Step(1, kFrame);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(both.positionOffset()[axis],
                  firstAlone.positionOffset()[axis] + secondAlone.positionOffset()[axis], 1e-5f);
      EXPECT_NEAR(both.rotationOffset()[axis],
                  firstAlone.rotationOffset()[axis] + secondAlone.rotationOffset()[axis], 1e-5f);
    }
  }
}

TEST_F(CameraShakeTest, TheRigMovesFreelyAndALocalMoveMidShakeBecomesTheNewRest) {
  CameraShaker& shaker = Shaker();
  shaker.ShakeOnce(5, 1, 0.5f, 0.5f);
  Step(20, kFrame);
  rig_->transform().SetPosition(Vector3(-4, 0, 7));  // a drag pans the rig
  Step(5, kFrame);
  // Moving the parent changes the camera's world position but not its local one, so it must not be
  // taken for a new rest.
  EXPECT_EQ(shaker.restPosition(), kRestPosition);

  const Vector3 zoomed(0, 9, -4);
  camera_->transform().SetLocalPosition(zoomed);  // someone else owns the camera's local pose for a moment
  // Together with the 25 frames before, this makes 89 frames or about 1.39 s, well past the
  // shake's end at 1 s. Only the position was overwritten, so the rotation must return to the old
  // rest.
  Step(64, kFrame);
  EXPECT_EQ(camera_->transform().localPosition(), zoomed);
  EXPECT_EQ(camera_->transform().localRotation(), kRestRotation);
  EXPECT_EQ(rig_->transform().position(), Vector3(-4, 0, 7));
}

TEST_F(CameraShakeTest, AShakeSettlesWhileGameTimeIsFrozen) {
  CameraShaker& shaker = Shaker();
  shaker.ShakeOnce(5, 1, 0.5f, 0.5f);
  Step(16, kFrame);
  platform::Time::SetTimeScale(0);  // the level was completed mid-shake
  // 16 and 48 frames make exactly 1 s, the whole length of the shake. With the time scale at 0 it
  // can finish only if the shaker runs on unscaled time.
  Step(48, kFrame);
  EXPECT_TRUE(AtRest());
}

TEST_F(CameraShakeTest, DisablingTheShakerMidShakePutsTheCameraBackAtRest) {
  CameraShaker& shaker = Shaker();
  shaker.ShakeOnce(5, 1, 0.5f, 0.5f);
  // Half a second in, the envelope is at its peak; the assertion makes sure there is an offset to
  // undo.
  Step(32, kFrame);
  ASSERT_FALSE(AtRest());
  shaker.SetEnabled(false);
  // No frame is stepped in between, so the pose has to be restored by the disabling itself.
  EXPECT_TRUE(AtRest());
}

TEST_F(CameraShakeTest, TheFacadeShakesTheMainCameraGivingItAShakerWithDefaultInfluence) {
  ASSERT_EQ(camera_->GetComponent<CameraShaker>(), nullptr);
  platform::CameraShake::ShakeOnce(5, 1, 0.5f, 0.5f);
  CameraShaker* shaker = camera_->GetComponent<CameraShaker>();
  ASSERT_NE(shaker, nullptr);
  EXPECT_EQ(shaker->activeShakeCount(), 1u);
  EXPECT_EQ(shaker->defaultPosInfluence, Vector3(0.15f, 0.15f, 0.15f));
  EXPECT_EQ(shaker->defaultRotInfluence, Vector3(1, 1, 1));
  EXPECT_EQ(shaker->restPosition(), kRestPosition);

  // A second call must find the shaker the first one added; its own shake joins the one still
  // running.
  platform::CameraShake::ShakeOnce(1, 1, 0.1f, 0.1f);
  EXPECT_EQ(camera_->GetComponents<CameraShaker>().size(), 1u);
  EXPECT_EQ(shaker->activeShakeCount(), 2u);
}

TEST_F(CameraShakeTest, WithoutAMainCameraTheFacadeDoesNothing) {
  // The camera component stays in place, so this also shows that the facade goes by the tag.
  camera_->SetTag("Untagged");
  platform::CameraShake::ShakeOnce(5, 1, 0.5f, 0.5f);
  EXPECT_EQ(camera_->GetComponent<CameraShaker>(), nullptr);
}

}  // namespace
