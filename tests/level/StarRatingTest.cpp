/*
 * Checks a table of times, wrong taps and finds needed against the stars they earn.
 */
#include <gtest/gtest.h>

#include "level/StarRating.h"

namespace {

TEST(StarRating, OneForFinishingOneWithinParAndOneForFewWrongTaps) {
  // At nine finds, 123 s with two wrong taps keeps three stars; 123.5 s or a third wrong tap costs
  // one.
  struct Case {
    float seconds;
    int wrongTaps, findsNeeded, stars;
  };
  // Par for nine finds: 15 + 12 * 9 = 123 s.
  for (const Case& c : {Case{60, 0, 9, 3}, Case{123, 2, 9, 3}, Case{123.5f, 0, 9, 2}, Case{60, 3, 9, 2},
                        Case{400, 10, 9, 1}, Case{0, 0, 0, 3}, Case{16, 0, 0, 2}, Case{20, 0, -4, 2}}) {
    EXPECT_EQ(StarRating::Earned(c.seconds, c.wrongTaps, c.findsNeeded), c.stars)
        << c.seconds << " s, " << c.wrongTaps << " wrong, " << c.findsNeeded << " finds";
  }
}

}  // namespace
