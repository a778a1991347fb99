/*
 * Compares vectors axis by axis, so a failure names the component.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/core/math/Math.h"

namespace testing_support {

// The tolerance bounds each axis, so by default points 1.7e-4 apart can pass.
inline void ExpectNear(const platform::Vector3& actual, const platform::Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support
