/*
 * Builds convex hulls from loose points and checks the distance from a point to the hull: zero
 * inside or on an edge, otherwise the gap to the nearest edge or corner. Hulls with too few
 * corners for an area are covered too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/math/ConvexPolygon.h"

namespace {

using platform::ConvexPolygon;
using platform::Vector2;

struct DistanceCase {
  const char* name;
  Vector2 point;
  float distance;
};

class DistanceToASquare : public ::testing::TestWithParam<DistanceCase> {};

// A 10 x 10 square given as a box's projected corners would be: repeated, with
// inner points, in no order.
TEST_P(DistanceToASquare, IsZeroInsideAndTheGapToTheNearestEdgeOrCornerOutside) {
  const ConvexPolygon square = ConvexPolygon::HullOf(
      {{10, 0}, {0, 0}, {5, 5}, {0, 10}, {10, 10}, {0, 0}, {3, 7}, {10, 0}});
  ASSERT_EQ(square.corners().size(), 4u);
  EXPECT_NEAR(square.DistanceTo(GetParam().point), GetParam().distance, 1e-4f);
}

// OffACorner is 3 across and 4 up from the corner (10, 10), which makes 5.
INSTANTIATE_TEST_SUITE_P(Cases, DistanceToASquare, ::testing::Values(
    DistanceCase{"Inside", {4, 6}, 0},
    DistanceCase{"OnAnEdge", {10, 5}, 0},
    DistanceCase{"BesideAnEdge", {13, 5}, 3},
    DistanceCase{"BelowAnEdge", {5, -2}, 2},
    DistanceCase{"OffACorner", {13, 14}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvexPolygon, DegenerateHullsStillMeasure) {
  // With no points there is nothing to be near, so the distance is infinite.
  EXPECT_TRUE(std::isinf(ConvexPolygon::HullOf({}).DistanceTo({0, 0})));
  // Two equal points act as one: from (1, 1) to (4, 5) is 3 across and 4 up, so 5.
  EXPECT_NEAR(ConvexPolygon::HullOf({{1, 1}, {1, 1}}).DistanceTo({4, 5}), 5, 1e-4f);
  EXPECT_NEAR(ConvexPolygon::HullOf({{0, 0}, {10, 0}}).DistanceTo({5, 3}), 3, 1e-4f) << "a segment";
}

}  // namespace
