#include <gtest/gtest.h>

#include <cmath>

#include "platform/traffic/Footprint.h"

namespace {

using platform::Footprint;

constexpr float kQuarterTurn = 1.5707963f;
constexpr float kEighthTurn = 0.7853982f;

// A 4 x 2 car at the origin facing +z against another body.
struct OverlapCase {
  const char* name;
  Footprint other;
  bool overlaps;
};

class FootprintOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(FootprintOverlap, MatchesTheBoxesSeenFromAbove) {
  const Footprint car{0, 0, 0, 2.0f, 1.0f};
  EXPECT_EQ(car.Overlaps(GetParam().other), GetParam().overlaps);
  EXPECT_EQ(GetParam().other.Overlaps(car), GetParam().overlaps) << "either way round";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FootprintOverlap,
    ::testing::Values(
        OverlapCase{"BehindWithAGap", {0, -4.5f, 0, 2.0f, 1.0f}, false},
        OverlapCase{"NoseIntoTail", {0, -3.9f, 0, 2.0f, 1.0f}, true},
        OverlapCase{"TouchingEdgesOnly", {0, -4.0f, 0, 2.0f, 1.0f}, false},
        OverlapCase{"InTheNextLane", {3.5f, 0, 0, 2.0f, 1.0f}, false},
        OverlapCase{"CrossingJustInFront", {0, 3.1f, kQuarterTurn, 2.0f, 1.0f}, false},
        OverlapCase{"CrossingIntoTheNose", {0, 2.8f, kQuarterTurn, 2.0f, 1.0f}, true},
        // Circles around the boxes meet, the boxes do not: the separating axis is a diagonal one.
        OverlapCase{"DiagonalCornerApart", {2.6f, 3.4f, kEighthTurn, 2.0f, 1.0f}, false},
        OverlapCase{"DiagonalCornerIn", {1.6f, 2.6f, kEighthTurn, 2.0f, 1.0f}, true},
        OverlapCase{"LongTruckAlongside", {2.2f, 1.0f, 0, 6.0f, 1.25f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FootprintSeparation, IsTheGapBetweenTheBoxesAndNegativeWhenTheyOverlap) {
  const Footprint car{0, 0, 0, 2.0f, 1.0f};
  EXPECT_NEAR(car.Separation({0, -4.5f, 0, 2.0f, 1.0f}), 0.5f, 1e-5f);   // behind, half a metre back
  EXPECT_NEAR(car.Separation({3.5f, 0, 0, 2.0f, 1.0f}), 1.5f, 1e-5f);    // in the next lane
  EXPECT_NEAR(car.Separation({0, -3.9f, 0, 2.0f, 1.0f}), -0.1f, 1e-5f);  // nose into tail
  EXPECT_LT(car.Separation({0, 2.8f, kQuarterTurn, 2.0f, 1.0f}), 0.0f);
  EXPECT_GT(car.Separation({2.6f, 3.4f, kEighthTurn, 2.0f, 1.0f}), 0.0f);
}

// A long body beside a car that turns while it moves off swings its tail in:
// the centres part, the gap shrinks. Keeping bodies apart must go by the gap.
TEST(FootprintSeparation, ShrinksAsATurningTruckSwingsItsTailInWhileItsCentreMovesOff) {
  const Footprint car{0, 0, 0, 2.0f, 1.0f};
  const Footprint before{3.0f, 5.0f, 0, 4.0f, 1.0f}, after{3.05f, 5.05f, 0.15f, 4.0f, 1.0f};
  EXPECT_GT(std::hypot(after.x, after.z), std::hypot(before.x, before.z));
  EXPECT_NEAR(car.Separation(before), 1.0f, 1e-5f);
  EXPECT_LT(car.Separation(after), 0.6f);
  EXPECT_GT(car.Separation(after), 0.0f);
}

}  // namespace
