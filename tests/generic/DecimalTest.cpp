/*
 * Checks a decimal number made of a sign, a 96-bit integer and a count of decimal places:
 * printing, conversion to and from double, parsing and equality. Most checks go through ToString,
 * which shows the stored scale as trailing zeros.
 */
#include "generic/Decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Generic::Decimal;

TEST(Decimal, HoldsASignA96BitIntegerAndAScale) {
  // The three words run from low to high; all bits set give 2^96 - 1, the largest magnitude.
  // Below, 150 with scale 2 prints as "1.50", a negative zero prints without its sign, and 28 is
  // the largest scale accepted.
  const Decimal d(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true, 0);
  EXPECT_EQ(d.ToString(), "-79228162514264337593543950335");
  EXPECT_EQ(Decimal(150, 0, 0, false, 2).ToString(), "1.50");
  EXPECT_EQ(Decimal(5, 0, 0, false, 28).ToString(), "0.0000000000000000000000000005");
  EXPECT_EQ(Decimal(std::int64_t{-42}).ToString(), "-42");
  EXPECT_EQ(Decimal(0, 0, 0, true, 1).ToString(), "0.0");
  EXPECT_THROW(Decimal(1, 0, 0, false, 29), std::out_of_range);
}

TEST(Decimal, ConvertsToTheNearestDouble) {
  EXPECT_EQ(Decimal(125, 0, 0, false, 1).ToDouble(), 12.5);
  EXPECT_EQ(Decimal(1, 0, 0, true, 1).ToDouble(), -0.1);
  // 2^64 - 1 has no exact double, and the nearest one is 2^64.
  EXPECT_EQ(Decimal(std::uint64_t{18446744073709551615ULL}).ToDouble(), 18446744073709551616.0);
  EXPECT_EQ(Decimal(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false, 0).ToDouble(), 79228162514264337593543950335.0);
}

TEST(Decimal, ParsesPlainDecimalTextAndRejectsTheRest) {
  EXPECT_EQ(Decimal::Parse(" -12.50 ").ToString(), "-12.50");
  // The text has 29 decimal places, one too many, so 1.5 units of the last place are rounded to 2.
  EXPECT_EQ(Decimal::Parse("0.00000000000000000000000000015").ToString(), "0.0000000000000000000000000002");
  EXPECT_EQ(Decimal::Parse("79228162514264337593543950335").ToString(), "79228162514264337593543950335");
  // One more than the largest value is an overflow, whereas malformed text is an invalid argument.
  EXPECT_THROW(Decimal::Parse("79228162514264337593543950336"), std::overflow_error);
  for (const char* bad : {"", "-", "1e5", "1.2.3", "abc"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Decimal::Parse(bad), std::invalid_argument);
  }
}

TEST(Decimal, FromDoubleKeepsFifteenSignificantDigits) {
  EXPECT_EQ(Decimal::FromDouble(0.1).ToString(), "0.1");
  EXPECT_EQ(Decimal::FromDouble(1.0 / 3).ToString(), "0.333333333333333");
  EXPECT_EQ(Decimal::FromDouble(-2.5e10).ToString(), "-25000000000");
  EXPECT_EQ(Decimal::FromDouble(0).ToString(), "0");
  EXPECT_THROW(Decimal::FromDouble(1e29), std::overflow_error);
  // NaN is reported with the same error as a number that is too large.
  EXPECT_THROW(Decimal::FromDouble(std::nan("")), std::overflow_error);
}

// 1.5 is held as 15 with scale 1 and 1.50 as 150 with scale 2, so comparing the stored parts would
// not be enough.
TEST(Decimal, EqualityIsNumeric) {
  EXPECT_EQ(Decimal::Parse("1.5"), Decimal::Parse("1.50"));
  EXPECT_EQ(Decimal::Parse("-0"), Decimal::Parse("0.000"));
  EXPECT_FALSE(Decimal::Parse("1.5") == Decimal::Parse("-1.5"));
  EXPECT_FALSE(Decimal::Parse("1.5") == Decimal::Parse("15"));
}

}  // namespace
