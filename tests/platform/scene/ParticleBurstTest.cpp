/*
 * Steps a particle burst through its life and reads the result from the shapes it writes into the
 * renderer on the same object. Times are counted in frames of 1/60 s, and the checkpoints lie on
 * either side of the burst's 0.8 s lifetime.
 */
#include <gtest/gtest.h>

#include "platform/scene/ParticleBurst.h"
#include "platform/scene/ShapeRenderer.h"
#include "support/EngineFixture.h"

namespace {

class ParticleBurstTest : public testing_support::EngineFixture {};

TEST_F(ParticleBurstTest, ABurstFliesOutAndUpThenFallsShrinksAndIsGoneAfterItsLifetime) {
  platform::GameObject& object = EmptyScene().CreateGameObject("Burst");
  auto& burst = object.AddComponent<platform::ParticleBurst>();
  // Held by reference, so each later read sees the shapes as the latest frame left them.
  const auto& shapes = object.GetComponent<platform::ShapeRenderer>()->shapes;
  ASSERT_EQ(shapes.size(), 16u);
  for (const platform::Shape& shape : shapes) EXPECT_EQ(shape.center, platform::Vector3(0));

  Step(12);  // 0.2 s
  // Starts far above and at zero, so the first particle replaces both.
  float lowestEarly = 1e9f;
  float widest = 0;
  for (const platform::Shape& shape : shapes) {
    lowestEarly = std::min(lowestEarly, shape.center.y);
    widest = std::max(widest, glm::length(glm::vec2(shape.center.x, shape.center.z)));
    EXPECT_LT(shape.size.x, burst.particleSize);
    EXPECT_LT(shape.color.a, 1);
  }
  EXPECT_GT(lowestEarly, 0) << "every particle rises at first";
  EXPECT_GT(widest, 0.5f) << "and spreads out";

  const float heightEarly = shapes[0].center.y;
  // 12 and 33 frames make 45, or 0.75 s, just before the end; four more reach 49, about 0.82 s.
  Step(33);  // 0.75 s: gravity has brought them down again
  EXPECT_LT(shapes[0].center.y, heightEarly);
  Step(4);  // past 0.8 s
  EXPECT_TRUE(burst.finished());
  EXPECT_TRUE(shapes.empty());
}

TEST_F(ParticleBurstTest, EnablingAgainStartsANewBurst) {
  platform::GameObject& object = EmptyScene().CreateGameObject("Burst");
  auto& burst = object.AddComponent<platform::ParticleBurst>();
  Step(60);
  ASSERT_TRUE(burst.finished());
  object.SetActive(false);
  object.SetActive(true);
  // Checked without a step, so the restart must happen on activation and not on the next frame.
  EXPECT_FALSE(burst.finished());
  EXPECT_EQ(object.GetComponent<platform::ShapeRenderer>()->shapes.size(), 16u);
}

}  // namespace
