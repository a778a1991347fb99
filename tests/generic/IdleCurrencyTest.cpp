/*
 * Checks a number held as a double, Value, times ten to the power of an int, Exp, which reaches
 * far beyond the range of double. Three forms matter throughout: the pair exactly as given, the
 * normal form with a mantissa from 0.1 up to but not including 1, and the display form made by
 * Format. Construction and arithmetic are tested first, then display, comparison, equality and
 * hash, conversion to built-in types, and finally JSON and scene content. Since one amount can be
 * held as several pairs, many tests look at the raw fields and not only at the amount.
 */
#include "generic/IdleCurrency.h"

#include <gtest/gtest.h>

#include <any>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "generic/Utility.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/SceneFile.h"
#include "support/EngineFixture.h"

namespace {

using IC = IdleCurrency;

// Prints the pair as held, without normalising it, so that a failure shows which form was
// produced.
std::string Show(const IC& c) { return "(" + std::to_string(c.Value) + ", " + std::to_string(c.Exp) + ")"; }

// A tolerance of 0 asks for exact equality, which also works for infinities. It cannot be used for
// NaN, which is unequal to itself. The exponent is compared exactly in either case.
void ExpectFields(const IC& actual, double value, int exp, double tolerance = 0) {
  if (tolerance == 0) {
    EXPECT_EQ(actual.Value, value) << Show(actual);
  } else {
    EXPECT_NEAR(actual.Value, value, tolerance) << Show(actual);
  }
  EXPECT_EQ(actual.Exp, exp) << Show(actual);
}

// Checks the type through the catch clause and then the whole message. The message matters because
// the exponent overflow and the conversion overflow are both std::overflow_error and differ only
// in their text.
template <class E>
void ExpectThrowWithMessage(const std::function<void()>& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "nothing was thrown";
  } catch (const E& e) {
    EXPECT_EQ(std::string(e.what()), message);
  } catch (...) {
    ADD_FAILURE() << "another error was thrown";
  }
}

// The text raised by conversions to built-in types; an exponent that leaves its range has another
// one.
const char* const kOverflow = "Arithmetic operation resulted in an overflow.";

// The actual value is computed while the table is being built, so an exception thrown by one row
// ends the test before any row is checked.
struct FieldCase {
  const char* name;
  IC actual;
  double value;
  int exp;
  double tolerance;
};

void CheckAll(const std::vector<FieldCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFields(c.actual, c.value, c.exp, c.tolerance);
  }
}

TEST(IdleCurrencyConstruction, NumbersOfAtLeastOneAreScaledToNormalFormAndSmallerOnesKeptAsTheyAre) {
  CheckAll({
      {"0", IC(0), 0, 0, 0},
      {"1", IC(1), 0.1, 1, 0},
      {"999", IC(999), 0.999, 3, 1e-15},
      {"1000", IC(1000), 0.1, 4, 1e-15},
      {"123456789", IC(123456789), 0.123456789, 9, 1e-15},
      {"0.05", IC(0.05), 0.05, 0, 0},
      {"-7", IC(-7), -7, 0, 0},
      {"true", IC(true), 1, 0, 0},
      {"false", IC(false), 0, 0, 0},
      {"float 2.5", IC(2.5f), 0.25, 1, 0},
      {"byte 200", IC(std::uint8_t{200}), 0.2, 3, 1e-15},
      {"sbyte -5", IC(std::int8_t{-5}), -5, 0, 0},
      {"short 300", IC(std::int16_t{300}), 0.3, 3, 1e-15},
      {"ushort 65535", IC(std::uint16_t{65535}), 0.65535, 5, 1e-15},
      {"char 'A'", IC(u'A'), 0.65, 2, 1e-15},
      {"uint 4000000000", IC(4000000000u), 0.4, 10, 1e-15},
      {"long -5000000", IC(std::int64_t{-5000000}), -5000000, 0, 0},
      {"ulong 10^19", IC(std::uint64_t{10000000000000000000ULL}), 0.1, 20, 1e-15},
      {"decimal 12.5", IC(Generic::Decimal(125, 0, 0, false, 1)), 0.125, 2, 1e-15},
      {"pair taken as given", IC(12.0, -4), 12, -4, 0},
  });
}

// Gives false instead of a compile error when the sum does not exist, so a missing operator can be
// asserted.
template <class T>
concept AddsToIdleCurrency = requires(IC c, T t) { c + t; };

// Integers and booleans may be passed wherever an amount is expected; floating-point numbers and
// decimals must be converted by name. The negative cases are static assertions, since code that
// used them would not compile.
TEST(IdleCurrencyConstruction, ImplicitConversionsExistForIntegersAndBooleansOnly) {
  IC fromInt = 5;
  IC fromBool = true;
  IC fromLong = std::int64_t{5};
  ExpectFields(fromInt, 0.5, 1);
  ExpectFields(fromBool, 1, 0);
  ExpectFields(fromLong, 0.5, 1);
  static_assert(!std::is_convertible_v<double, IC> && std::is_constructible_v<IC, double>);
  static_assert(!std::is_convertible_v<float, IC> && std::is_constructible_v<IC, float>);
  static_assert(std::is_constructible_v<IC, Generic::Decimal> && !std::is_convertible_v<Generic::Decimal, IC>);
  // A pointer is not a bool here: "12345" is no amount, and 10 + "5" is no sum.
  static_assert(!std::is_convertible_v<const char*, IC> && !std::is_constructible_v<IC, const char*>);
  static_assert(!std::is_convertible_v<const void*, IC> && !std::is_convertible_v<std::nullptr_t, IC>);
  static_assert(!AddsToIdleCurrency<const char*>);
  // Plain characters are not numbers either; char16_t is a 16-bit code.
  static_assert(!std::is_convertible_v<char, IC> && std::is_convertible_v<char16_t, IC>);
}

// On a given platform std::int64_t is only one of long and long long, and the other is a distinct
// type of its own. Both have to be accepted, or the same call would compile on one platform and
// fail on another.
TEST(IdleCurrencyConstruction, EveryIntegerTypeConvertsAsASixtyFourBitInteger) {
  static_assert(std::is_convertible_v<long long, IC> && std::is_convertible_v<unsigned long long, IC>);
  static_assert(std::is_convertible_v<long, IC> && std::is_convertible_v<unsigned long, IC>);
  CheckAll({
      {"long long 5", IC(5LL), 0.5, 1, 0},
      {"unsigned long long 5", IC(5ULL), 0.5, 1, 0},
      {"long long min", IC(std::numeric_limits<long long>::min()), -9223372036854775808.0, 0, 0},
      {"unsigned long long max", IC(std::numeric_limits<unsigned long long>::max()), 0.18446744073709552, 20,
       1e-16},
      {"long long on the right of + is rounded to single precision", IC(0) + 123456789LL, 0.123456792, 9, 1e-15},
  });
  EXPECT_TRUE(IC(5LL).Equals(IC(std::int64_t{5})));
  EXPECT_TRUE(IC(5ULL).Equals(IC(std::uint64_t{5})));
  // std::any keeps the exact type it was given, so long long has to be recognised there separately
  // from std::int64_t where the two differ.
  EXPECT_EQ(IC::Compare(IC(5), std::any(5LL)), 0);
  EXPECT_EQ(IC::Compare(IC(5), std::any(6ULL)), -1);
}

// The old exponent must not leak into the result: (3, 9) set from 50 becomes (0.5, 2), and set
// from -2 it goes back to exponent 0.
TEST(IdleCurrencyConstruction, ConvertFromDoubleSetsAnExistingValueInPlace) {
  IC c(3.0, 9);
  c.ConvertFromDouble(50);
  ExpectFields(c, 0.5, 2);
  c.ConvertFromDouble(-2);
  ExpectFields(c, -2, 0);
}

TEST(IdleCurrencyConstruction, NotANumberIsKeptWithExponentZero) {
  IC c(std::nan(""));
  // NaN compares unequal to everything, so it is tested with isnan and not through ExpectFields.
  EXPECT_TRUE(std::isnan(c.Value));
  EXPECT_EQ(c.Exp, 0);
}

// The largest double, about 1.797e308, is 0.1797 with exponent 309. 1e308 has that same exponent
// with mantissa 0.1, so it still compares as smaller. Negative infinity is below one and is kept
// like the other negative numbers.
TEST(IdleCurrencyConstruction, PositiveInfinityBecomesTheLargestDoubleAndNegativeInfinityIsKept) {
  IC big(INFINITY);
  ExpectFields(big, 0.17976931348623157, 309, 1e-16);
  EXPECT_EQ(big.RealValue(), DBL_MAX);
  EXPECT_GT(big, IC(1e308));
  IC low(-INFINITY);
  ExpectFields(low, -INFINITY, 0);
  EXPECT_LT(low, IC(-1e308, 0));
}

// A result at or below zero becomes (0, 0), whatever the operands were; negative operands are
// still used as they are, so -2 times -3 gives 6. Unlike construction, arithmetic also normalises
// small results: 1 / 30 is 0.0333 and comes out as 0.333 with exponent -1.
TEST(IdleCurrencyArithmetic, ResultsComeOutInNormalFormAndNeverBelowZero) {
  CheckAll({
      {"1 + 2", IC::Add(1, 2), 0.3, 1, 1e-15},
      {"5 - 7", IC::Subtract(5, 7), 0, 0, 0},
      {"7 - 5", IC::Subtract(7, 5), 0.2, 1, 1e-15},
      {"2 x -3", IC::Multiply(2, -3), 0, 0, 0},
      {"-2 x -3", IC::Multiply(-2, -3), 0.6, 1, 1e-15},
      {"2 x 0", IC::Multiply(2, 0), 0, 0, 0},
      {"1 / 3", IC::Divide(1, 3), 0.333333333333333, 0, 1e-15},
      {"1 / 30", IC::Divide(1, 30), 0.333333333333333, -1, 1e-15},
      {"5 / -1", IC::Divide(5, -1), 0, 0, 0},
      {"500 x 4000", IC::Multiply(500, 4000), 0.2, 7, 1e-15},
      {"(-3, 2) + (5, 2) normalised", IC::Add(IC(-3.0, 2), IC(5.0, 2)), 0.2, 3, 1e-15},
      {"(0.001, 5) + 0", IC::Add(IC(0.001, 5), IC(0.0, 5)), 0.1, 3, 1e-15},
  });
}

// 1 is held as (0.1, 1), so it is 16 powers below 1e16 at (0.1, 17). Its share of the mantissa is
// 0.1 / 1e16 = 1e-17, just enough to move 0.1 to the next double. One power further away, the
// smaller operand is dropped.
TEST(IdleCurrencyArithmetic, AnOperandSixteenPowersSmallerStillCountsButSeventeenIsIgnored) {
  const IC e16(1e16);  // (0.1, 17)
  const IC sum16 = e16 + IC(1);
  EXPECT_EQ(sum16.Exp, 17);
  EXPECT_NE(sum16.Value, e16.Value);
  EXPECT_EQ(sum16.Value, 0.1 + 0.1 / 1e16);

  const IC e17(1e17);  // (0.1, 18)
  const IC sum17 = e17 + IC(1);
  EXPECT_TRUE(sum17.Equals(e17));
  // The far operand is returned unchanged, sign and form kept, from either side.
  EXPECT_TRUE(IC::Add(IC(-5.0, 40), IC(1)).Equals(IC(-5.0, 40)));
  EXPECT_TRUE(IC::Add(IC(1), IC(50.0, 40)).Equals(IC(50.0, 40)));
}

// Adding mantissas can miss by the last bit: 0.1 + 0.2 in doubles is 0.30000000000000004.
// Whole-number results must not show this, as prices and balances compared with == would then
// disagree with the same number written directly.
TEST(IdleCurrencyArithmetic, WholeNumbersAddSubtractMultiplyAndDivideToExactlyWhatConstructionGives) {
  int wrong = 0;
  for (int a = 1; a <= 300; ++a) {
    for (int b = 1; b <= 300; ++b) {
      const IC sum = IC(a) + IC(b);
      const bool ok = sum == IC(a + b) && sum.Equals(IC(a + b)) && IC(a + b) - IC(b) == IC(a) &&
                      IC(a) * IC(b) == IC(a * b) && IC(a * b) / IC(b) == IC(a) && IC(a) + b == IC(a + b);
      // Counts all wrong pairs but prints only the first five, so that a general failure does not
      // flood the log.
      if (!ok && ++wrong <= 5) ADD_FAILURE() << a << " and " << b << ": sum " << Show(sum);
    }
  }
  EXPECT_EQ(wrong, 0) << "of 90,000 pairs";

  IC counted(0);
  // An error in a single step would add up over a thousand increments.
  for (int i = 0; i < 1000; ++i) ++counted;
  EXPECT_TRUE(counted.Equals(IC(1000)));
  // Operands of up to 14 digits, negatives and plain mantissas included; results
  // up to 2^53; results at or below zero are zero as ever.
  EXPECT_TRUE((IC(99999999999999LL) + IC(1)).Equals(IC(100000000000000LL)));
  EXPECT_TRUE((IC(99999999999999LL) * IC(90)).Equals(IC(8999999999999910LL)));
  EXPECT_TRUE((IC(10) + IC(std::int64_t{-7})).Equals(IC(3)));
  EXPECT_TRUE((IC(5000.0, 0) + IC(1)).Equals(IC(5001)));
  EXPECT_TRUE(IC::Subtract(IC(3), IC(5)).Equals(IC(0.0, 0)));
  EXPECT_TRUE(IC::Multiply(IC(4), IC(-2)).Equals(IC(0.0, 0)));
  // Results that are not whole keep the mantissa algorithms.
  EXPECT_EQ((IC(1) / IC(3)).Value, 0.1 / 0.3);
  // 0.7 / 0.2 is 3.5, which is not below 1, so normalising divides it by 10 once more. The
  // expected value repeats these steps to match to the last bit.
  EXPECT_EQ((IC(7) / IC(2)).Value, 0.7 / 0.2 / 10);
}

// The exponent is a 32-bit integer, and passing either end must raise an error instead of wrapping
// round. Normalising counts too: (5, kMax) needs exponent kMax + 1 for its mantissa of 0.5, so
// even comparing it fails.
TEST(IdleCurrencyArithmetic, AnExponentLeavingTheThirtyTwoBitRangeRaisesTheOverflowError) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"huge squared", [] { (void)(IC(0.5, kMax - 1) * IC(0.5, kMax - 1)); }},
      {"huge / tiny", [] { (void)(IC(0.5, kMax - 1) / IC(0.5, kMin + 1)); }},
      {"tiny x tiny", [] { (void)(IC(0.5, kMin + 1) * IC(0.5, kMin + 1)); }},
      {"tiny / huge", [] { (void)(IC(0.5, kMin + 1) / IC(0.5, kMax - 1)); }},
      {"sum carried past the top", [] { (void)(IC(0.9, kMax) + IC(0.9, kMax)); }},
      {"normalising past the top", [] { IC(5.0, kMax).Simplify(); }},
      {"normalising past the bottom", [] { IC(0.05, kMin).Simplify(); }},
      {"display form past the top", [] { (void)IC::Format(IC(5000.0, kMax)); }},
      {"comparing a value beyond the top", [] { (void)IC::Compare(IC(5.0, kMax), IC(1)); }},
  };
  for (const auto& [name, f] : cases) {
    SCOPED_TRACE(name);
    ExpectThrowWithMessage<std::overflow_error>(f, "IdleCurrency exponent beyond the 32-bit range.");
  }
  // Within the range up to the last step, even when a step on the way was beyond it.
  ExpectFields(IC(0.5, kMax - 1) * IC(0.5, 1), 0.25, kMax, 0);
  // 5 times 0.01 is 0.05 at kMax, which normalises down to 0.5 at kMax - 1. Normalising the
  // operand 5 first would have needed kMax + 1, so only the final exponent may be judged.
  ExpectFields(IC(5.0, kMax) * IC(0.01, 0), 0.5, kMax - 1, 1e-15);
  // 0.5 / 0.5 is 1 at exponent kMin, and normalising lifts it to 0.1 at kMin + 1.
  ExpectFields(IC(0.5, kMin + 1) / IC(0.5, 1), 0.1, kMin + 1, 1e-15);
  EXPECT_TRUE(IC(0.0, kMax) * IC(0.0, kMax) == IC(0)) << "a zero product has no exponent to overflow";
}

// Dividing doubles by zero usually gives infinity and throws nothing, so the divisor has to be
// tested. Only the mantissa decides: zeros with exponent 5 or -3, a negative zero, and a plain 0
// or 0.0f are all refused.
TEST(IdleCurrencyArithmetic, DividingByZeroRaisesTheDivideByZeroErrorWhateverTheExponent) {
  for (const IC& zero : {IC(0), IC(0.0, 5), IC(-0.0, -3)}) {
    SCOPED_TRACE(Show(zero));
    ExpectThrowWithMessage<std::domain_error>([&] { (void)IC::Divide(IC(5), zero); }, "Attempted to divide by zero.");
    ExpectThrowWithMessage<std::domain_error>([&] { (void)(IC(5) / zero); }, "Attempted to divide by zero.");
  }
  ExpectThrowWithMessage<std::domain_error>([] { (void)(IC(5) / 0); }, "Attempted to divide by zero.");
  ExpectThrowWithMessage<std::domain_error>([] { (void)(IC(5) / 0.0f); }, "Attempted to divide by zero.");
}

TEST(IdleCurrencyArithmetic, OperandsAreNotChanged) {
  // The first operand is deliberately outside normal form, so a function that normalised its
  // argument in place would leave (0.5, 3) here.
  const IC a(5.0, 2), b(0.5, 1);
  (void)IC::Add(a, b);
  (void)IC::Multiply(a, b);
  (void)IC::Divide(a, b);
  (void)IC::Compare(a, b);
  ExpectFields(a, 5, 2);
  ExpectFields(b, 0.5, 1);
}

// The built-in operand is turned into an amount on whichever side it stands, and order still
// matters: 10 - 4 is 6, but 2.5 - 10 stops at zero. Unary minus keeps the exponent, so -IC(5) is
// (-0.5, 1), a different pair from IC(-5), which is (-5, 0).
TEST(IdleCurrencyOperators, BuiltInOperandsAreScaledInOnEitherSide) {
  CheckAll({
      {"ic + int", IC(10) + 5, 0.15, 2, 1e-15},
      {"int + ic", 5 + IC(10), 0.15, 2, 1e-15},
      {"ic + float", IC(10) + 0.5f, 0.105, 2, 1e-15},
      {"float + ic", 0.5f + IC(10), 0.105, 2, 1e-15},
      {"ic - int", IC(10) - 4, 0.6, 1, 1e-15},
      {"int - ic", 10 - IC(4), 0.6, 1, 1e-15},
      {"ic - float", IC(10) - 2.5f, 0.75, 1, 1e-15},
      {"float - ic", 2.5f - IC(10), 0, 0, 0},
      {"ic * int", IC(10) * 3, 0.3, 2, 1e-15},
      {"int * ic", 3 * IC(10), 0.3, 2, 1e-15},
      {"ic * float", IC(10) * 0.5f, 0.5, 1, 1e-15},
      {"float * ic", 0.5f * IC(10), 0.5, 1, 1e-15},
      {"ic / int", IC(10) / 4, 0.25, 1, 1e-15},
      {"int / ic", 10 / IC(4), 0.25, 1, 1e-15},
      {"ic / float", IC(10) / 0.5f, 0.2, 2, 1e-15},
      {"float / ic", 1.0f / IC(4), 0.25, 0, 1e-15},
      {"ic - ic", IC(10) - IC(3), 0.7, 1, 1e-15},
      {"ic * ic", IC(10) * IC(3), 0.3, 2, 1e-15},
      {"ic / ic", IC(10) / IC(3), 0.333333333333333, 1, 1e-15},
      {"unary minus", -IC(5), -0.5, 1, 0},
      {"unary plus", +IC(5), 0.5, 1, 0},
  });
}

// A float has 24 significant bits, so near this size its neighbours are 8 apart and 123456789
// becomes 123456792. Calling Add with an amount built from the integer avoids the rounding, which
// is why the two results differ.
TEST(IdleCurrencyOperators, ALongOnTheRightOfPlusIsRoundedToSinglePrecisionFirst) {
  const std::int64_t big = 123456789;  // float keeps 123456792
  const IC viaLong = IC(0) + big;
  const IC viaFloat = IC(0) + static_cast<float>(big);
  EXPECT_TRUE(viaLong.Equals(viaFloat));
  EXPECT_FALSE(viaLong.Equals(IC::Add(IC(0), IC(big))));
  EXPECT_NEAR(viaLong.Value, 0.123456792, 1e-15);
}

// The postfix forms return the amount from before the change. Decrementing 0.5 would give -0.5 and
// therefore ends at (0, 0).
TEST(IdleCurrencyOperators, IncrementAddsOneAndDecrementSubtractsOne) {
  IC a(500);
  ++a;
  EXPECT_NEAR(a.Value, 0.501, 1e-15);
  EXPECT_EQ(a.Exp, 3);
  IC b(500);
  const IC old = b++;
  ExpectFields(old, 0.5, 3);
  EXPECT_EQ(b.Exp, 3);
  IC c(0.5);
  --c;
  ExpectFields(c, 0, 0);
  IC d(3);
  const IC before = d--;
  ExpectFields(before, 0.3, 1, 1e-15);
  ExpectFields(d, 0.2, 1, 1e-15);
  IC e(0.5, 1);
  ++e;
  ExpectFields(e, 0.6, 1, 1e-15);
}

// ToAbs and Abs return new amounts and leave the original negative; otherwise Negate would give -5
// at the end. Neither of them normalises the mantissa of 5.
TEST(IdleCurrencyValue, NegateAndAbsoluteValueOnlyChangeTheMantissaSign) {
  IC a(-5.0, 7);
  ExpectFields(a.ToAbs(), 5, 7);
  ExpectFields(IC::Abs(a), 5, 7);
  a.Negate();
  ExpectFields(a, 5, 7);
}

// 50 takes two steps down and becomes (0.5, 2), while (0.005, 3) takes two steps up and becomes
// (0.5, 1). The lower limit 0.1 belongs to normal form, so (0.1, -2) stays. Negative amounts
// become zero here, which is why they must not be simplified if their value is still needed.
TEST(IdleCurrencyValue, SimplifyBringsAnyMantissaToNormalFormOrZero) {
  struct Case {
    IC in;
    double value;
    int exp;
  };
  for (const Case& c : std::vector<Case>{{IC(50.0, 0), 0.5, 2},
                                         {IC(0.005, 3), 0.5, 1},
                                         {IC(0.5, 3), 0.5, 3},
                                         {IC(-5.0, 3), 0, 0},
                                         {IC(0.0, 9), 0, 0},
                                         {IC(0.1, -2), 0.1, -2}}) {
    SCOPED_TRACE(Show(c.in));
    IC s = c.in;
    s.Simplify();
    ExpectFields(s, c.value, c.exp, 1e-15);
  }
}

// For positive amounts from a thousand up, the mantissa ends between 1 and 1000: 50,000 is held as
// (0.5, 5) and shown as 50 with exponent 3. Negative amounts follow the pair they are held in, so
// -5,000,000 gives (-5000, 3) from normal form but stays at exponent 0 when held as a plain
// mantissa.
TEST(IdleCurrencyDisplayForm, FormatGivesExponentZeroBelowAThousandAndMultiplesOfThreeAbove) {
  struct Case {
    const char* name;
    IC in;
    double value;
    int exp;
  };
  const std::vector<Case> cases = {
      {"0.5", IC(0.5), 0.5, 0},
      {"500", IC(500), 500, 0},
      {"5,000", IC(5000), 5, 3},
      {"50,000", IC(50000), 50, 3},
      {"5,000,000", IC(5000000), 5, 6},
      {"1.23e9", IC(1.23e9), 1.23, 9},
      {"999,999", IC(999999), 999.999, 3},
      {"0.05 (0.5, -1)", IC(0.5, -1), 0.05, 0},
      {"zero", IC(0), 0, 0},
      {"zero held with exponent 3", IC(0.0, 3), 0, 0},
      {"zero held with exponent 5", IC(0.0, 5), 0, 3},
      {"zero held with a huge exponent", IC(0.0, 2000000000), 0, 3},
      {"-5,000,000 in normal form", -IC(5000000), -5000, 3},
      {"-5 in normal form", -IC(5), -5, 0},
      {"-5,000,000 held as a plain mantissa", IC(std::int64_t{-5000000}), -5000000, 0},
      {"unnormalised 5000 (50, 2)", IC(50.0, 2), 5, 3},
      {"unnormalised (2000, 0)", IC(2000.0, 0), 2, 3},
      {"unnormalised (5, 7)", IC(5.0, 7), 50, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const IC d = IC::Format(c.in);
    // The tolerance grows with the expected value, so where zero is expected the result must be
    // exactly zero.
    EXPECT_NEAR(d.Value, c.value, std::fabs(c.value) * 1e-14) << Show(d);
    EXPECT_EQ(d.Exp, c.exp) << Show(d);
    IC inPlace = c.in;
    // The static Format returns a new amount and the member changes its own; both must give the
    // same pair.
    inPlace.Format();
    EXPECT_TRUE(inPlace.Equals(d));
  }
}

// The expected sign is checked against Compare, CompareTo and all six operators, so these cannot
// drift apart. (0.1, 400) is above (0.9, 399) because it equals 1 at exponent 399; both are beyond
// double, so comparing RealValue could not tell them apart. There is no tolerance: one bit in the
// mantissa makes an amount smaller.
TEST(IdleCurrencyComparison, OrdersNegativeBelowZeroBelowPositiveAndMagnitudesByDisplayForm) {
  struct Case {
    const char* name;
    IC left;
    IC right;
    int expected;
  };
  const std::vector<Case> cases = {
      {"5000 > 5", IC(5000), IC(5), 1},
      {"5 < 5000", IC(5), IC(5000), -1},
      {"-5000 < -5", -IC(5000), -IC(5), -1},
      {"-5 > -5000", -IC(5), -IC(5000), 1},
      {"long -5,000,000 == -(5,000,000)", IC(std::int64_t{-5000000}), -IC(5000000), 0},
      {"zero < positive", IC(0), IC(0.5, -300), -1},
      {"zero held with exponent 5 < 1", IC(0.0, 5), IC(1), -1},
      {"zeros with any exponents are equal", IC(0.0, 5), IC(-0.0, -7), 0},
      {"negative < zero", IC(-1e-300, 0), IC(0), -1},
      {"negative < positive", IC(-9.0, 400), IC(0.1, -400), -1},
      {"(0.1, 1) == (1, 0)", IC(0.1, 1), IC(1.0, 0), 0},
      {"unnormalised 5000 == 5000", IC(50.0, 2), IC(5000), 0},
      {"last bit of the mantissa counts", IC(0.5, 3), IC(std::nextafter(0.5, 1.0), 3), -1},
      {"far exponents", IC(0.1, 400), IC(0.9, 399), 1},
      {"display exponent decides before mantissa", IC(999), IC(1000), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IC::Compare(c.left, c.right), c.expected);
    EXPECT_EQ(c.left.CompareTo(c.right), c.expected);
    EXPECT_EQ(c.left == c.right, c.expected == 0);
    EXPECT_EQ(c.left != c.right, c.expected != 0);
    EXPECT_EQ(c.left < c.right, c.expected < 0);
    EXPECT_EQ(c.left > c.right, c.expected > 0);
    EXPECT_EQ(c.left <= c.right, c.expected <= 0);
    EXPECT_EQ(c.left >= c.right, c.expected >= 0);
  }
}

// Both operands are outside normal form, so normalising either of them in place would be noticed.
TEST(IdleCurrencyComparison, CompareLeavesBothArgumentsUnchanged) {
  const IC left(50.0, 2), right(-3.0, 9);
  (void)IC::Compare(left, right);
  EXPECT_TRUE(left.Equals(IC(50.0, 2)));
  EXPECT_TRUE(right.Equals(IC(-3.0, 9)));
}

// The type inside the std::any has to match exactly, so each supported type needs its own branch
// and its own row. The two bool rows compare 5 with 1 and with 0, hence the result 1.
TEST(IdleCurrencyComparison, AnyOperandIsConvertedFromEverySupportedType) {
  const IC five(5);
  struct Case {
    const char* name;
    std::any right;
    int expected;
  };
  const std::vector<Case> cases = {
      {"IdleCurrency", std::any(IC(5)), 0},
      {"bool true", std::any(true), 1},
      {"bool false vs 0", std::any(false), 1},
      {"byte", std::any(std::uint8_t{5}), 0},
      {"char", std::any(char16_t{5}), 0},
      {"decimal", std::any(Generic::Decimal(std::int32_t{5})), 0},
      {"double", std::any(5.0), 0},
      {"short", std::any(std::int16_t{6}), -1},
      {"int", std::any(5), 0},
      {"long", std::any(std::int64_t{4}), 1},
      {"sbyte", std::any(std::int8_t{-5}), 1},
      {"float", std::any(5.0f), 0},
      {"ushort", std::any(std::uint16_t{5}), 0},
      {"uint", std::any(5u), 0},
      {"ulong", std::any(std::uint64_t{500}), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IC::Compare(five, c.right), c.expected);
  }
  // bool true is (1, 0), equal to the integer 1 in normal form.
  EXPECT_EQ(IC::Compare(IC(1), std::any(true)), 0);
}

// A plain char, a long double and both kinds of text are refused, although each of them could be
// read as 5. An empty std::any fails with the same error.
TEST(IdleCurrencyComparison, AnyOperandThatIsEmptyOrOfAnotherTypeRaisesTheArgumentError) {
  const std::vector<std::any> bad = {std::any(), std::any(std::string("5")), std::any('5'), std::any(5.0L),
                                     std::any(static_cast<const char*>("5"))};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.has_value() ? b.type().name() : "empty");
    ExpectThrowWithMessage<std::invalid_argument>([&] { (void)IC::Compare(IC(5), b); },
                                                  "Value does not fall within the expected range.");
  }
}

// (0.1, 1) and (1, 0) are both the amount 1: == compares the amounts, Equals compares the two
// fields. An int inside a std::any is not converted as it is in Compare, so Equals returns false
// for it.
TEST(IdleCurrencyEquality, EqualsComparesBothFieldsExactlyAndOnlyWithIdleCurrency) {
  EXPECT_TRUE(IC(0.1, 1) == IC(1.0, 0));
  EXPECT_FALSE(IC(0.1, 1).Equals(IC(1.0, 0)));
  EXPECT_TRUE(IC(0.5, 1).Equals(IC(5)));
  EXPECT_FALSE(IC(0.5, 1).Equals(std::any(5)));
  EXPECT_FALSE(IC(0.5, 1).Equals(std::any()));
  EXPECT_FALSE(IC(std::nan(""), 0).Equals(IC(std::nan(""), 0)));
}

// The hash belongs to Equals and not to ==: equal pairs hash alike, but (0.1, 1) and (1, 0) do
// not. Negative zero needs care because its sign bit is set while it compares equal to zero;
// hashing its raw bits would separate the two.
TEST(IdleCurrencyEquality, HashIsTheDoubleHashXorTheExponentWithBothZerosAndAllNaNsAlike) {
  EXPECT_EQ(IC(0.0, 0).GetHashCode(), 0);
  EXPECT_EQ(IC(-0.0, 5).GetHashCode(), 5);
  EXPECT_EQ(IC(std::nan(""), 0).GetHashCode(), IC(-std::nan(""), 0).GetHashCode());
  EXPECT_EQ(IC(std::nan(""), 0).GetHashCode(), 0x7FF00000);
  // 1.0 is 0x3FF0000000000000: halves 0x3FF00000 and 0.
  EXPECT_EQ(IC(1.0, 0).GetHashCode(), 0x3FF00000);
  EXPECT_EQ(IC(1.0, 3).GetHashCode(), 0x3FF00000 ^ 3);
  EXPECT_EQ(IC(5).GetHashCode(), IC(0.5, 1).GetHashCode());
}

TEST(IdleCurrencyValue, RealValueIsTheDoubleOrTheLargestDoubleAboveExponent307) {
  EXPECT_EQ(IC(0.5, 400).RealValue(), 1.7976931348623157e308);
  EXPECT_EQ(IC(-0.5, 400).RealValue(), 1.7976931348623157e308);
  EXPECT_DOUBLE_EQ(IC(0.5, -1).RealValue(), 0.05);
  EXPECT_DOUBLE_EQ(IC(0.5, 307).RealValue(), 5e306);
  // 123456789 is held with exponent 9 and is turned back into the ordinary number.
  EXPECT_DOUBLE_EQ(IC(123456789).RealValue(), 123456789);
}

// No normalising comes first, so the result depends on the mantissa alone and the exponent plays
// no part.
TEST(IdleCurrencyValue, SignReadsTheRawMantissa) {
  EXPECT_EQ(IC(0.0, 9).Sign(), 0);
  EXPECT_EQ(IC(50.0, -3).Sign(), 1);
  EXPECT_EQ(IC(-0.001, 2).Sign(), -1);
}

// The fraction is dropped towards zero, so 3.9 gives 3 and -3.9 gives -3. The range is tested
// first because a plain C++ cast of a double that does not fit is undefined.
TEST(IdleCurrencyConversion, IntegerTargetsTruncateAfterARangeTest) {
  EXPECT_EQ(static_cast<std::uint8_t>(IC(255)), 255);
  EXPECT_EQ(static_cast<std::uint8_t>(IC(0)), 0);
  EXPECT_EQ(static_cast<std::int32_t>(IC(3.9)), 3);
  EXPECT_EQ(static_cast<std::int32_t>(IC(-3.9)), -3);
  EXPECT_EQ(static_cast<char16_t>(IC(65)), u'A');
  EXPECT_EQ(static_cast<std::int16_t>(IC(std::int16_t{-32768})), -32768);
  EXPECT_EQ(static_cast<std::uint16_t>(IC(65535)), 65535);
  EXPECT_EQ(static_cast<std::int32_t>(IC(std::int32_t{-2147483647 - 1})), -2147483647 - 1);
  EXPECT_EQ(static_cast<std::uint32_t>(IC(4294967295u)), 4294967295u);
  // The largest int64_t, 2^63 - 1, has no exact double and rounds to 2^63. That value is therefore
  // let through and mapped to the largest integer; 2^64 is treated the same way for uint64_t
  // below.
  EXPECT_EQ(static_cast<std::int64_t>(IC(9223372036854775808.0, 0)), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(static_cast<std::int64_t>(IC(-9223372036854775808.0, 0)), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(static_cast<std::uint64_t>(IC(18446744073709551616.0, 0)), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(static_cast<std::uint64_t>(IC(123456789)), 123456789u);
  EXPECT_EQ(static_cast<std::uint64_t>(IC(0.0, 307)), 0u);
  EXPECT_TRUE(static_cast<bool>(IC(-0.1, 900)));
  EXPECT_FALSE(static_cast<bool>(IC(0.0, 900)));
  // A zero mantissa gives 0 before any test (but not for uint64_t).
  EXPECT_EQ(static_cast<std::uint8_t>(IC(0.0, 900)), 0);
  EXPECT_EQ(static_cast<float>(IC(0.0, 900)), 0.0f);
  EXPECT_EQ(static_cast<double>(IC(0.0, 900)), 0.0);
  EXPECT_EQ(static_cast<std::int32_t>(IC(std::nan(""), 0)), 0);
}

// The test comes before truncation, so 255.5 is refused for a byte although cutting off the
// fraction would give 255. For float and double the exponent alone is refused: (0.1, 38) is only
// 1e37, which a float could hold.
TEST(IdleCurrencyConversion, OutOfRangeValuesRaiseTheOverflowError) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"byte 256", [] { (void)static_cast<std::uint8_t>(IC(256)); }},
      {"byte -1", [] { (void)static_cast<std::uint8_t>(IC(-1)); }},
      {"byte 255.5", [] { (void)static_cast<std::uint8_t>(IC(255.5)); }},
      {"char -1", [] { (void)static_cast<char16_t>(IC(-1)); }},
      {"char 65536", [] { (void)static_cast<char16_t>(IC(65536)); }},
      {"short 32768", [] { (void)static_cast<std::int16_t>(IC(32768)); }},
      {"short -32769", [] { (void)static_cast<std::int16_t>(IC(-32769.0, 0)); }},
      {"ushort -1", [] { (void)static_cast<std::uint16_t>(IC(-1)); }},
      {"int 2^31", [] { (void)static_cast<std::int32_t>(IC(2147483648.0)); }},
      {"uint -1", [] { (void)static_cast<std::uint32_t>(IC(-1)); }},
      {"uint 2^32", [] { (void)static_cast<std::uint32_t>(IC(4294967296.0)); }},
      {"long above 2^63", [] { (void)static_cast<std::int64_t>(IC(1e19)); }},
      {"ulong -1", [] { (void)static_cast<std::uint64_t>(IC(-1)); }},
      {"ulong above 2^64", [] { (void)static_cast<std::uint64_t>(IC(1e20)); }},
      {"ulong zero mantissa above exponent 307", [] { (void)static_cast<std::uint64_t>(IC(0.0, 308)); }},
      {"int of a huge negative", [] { (void)static_cast<std::int32_t>(IC(-0.5, 400)); }},
      {"float exponent 38", [] { (void)static_cast<float>(IC(0.1, 38)); }},
      {"double exponent 308", [] { (void)static_cast<double>(IC(0.1, 308)); }},
  };
  for (const auto& [name, f] : cases) {
    SCOPED_TRACE(name);
    ExpectThrowWithMessage<std::overflow_error>(f, kOverflow);
  }
}

TEST(IdleCurrencyConversion, FloatAndDoubleTestOnlyTheExponent) {
  EXPECT_FLOAT_EQ(static_cast<float>(IC(0.5, 37)), 5e36f);
  EXPECT_DOUBLE_EQ(static_cast<double>(IC(0.5, 307)), 5e306);
  // Outside normal form the exponent test passes and the result is infinity.
  EXPECT_EQ(static_cast<float>(IC(1e10, 37)), INFINITY);
  EXPECT_EQ(static_cast<double>(IC(1e10, 307)), INFINITY);
}

// Holds an amount as one field among others, to show that it can be nested in a described struct.
struct Wallet {
  IC coins;
  int owner = 0;
  static void DescribeFields(platform::FieldList<Wallet>& fields) {
    fields.Field("coins", &Wallet::coins).Field("owner", &Wallet::owner);
  }
};

// The comparison uses Equals, so the text must carry enough digits to restore the same double for
// 1/3. (50, 2) must also come back as it was and not in normal form.
TEST(IdleCurrencySerializer, BothFieldsAreTheSerialisedFormAndReadBackExactly) {
  EXPECT_EQ(Generic::Utility::ClassToJson(IC(5)), R"({"Value":0.5,"Exp":1})");
  for (const IC& v : {IC(1) / IC(3), IC(-3.25, 700), IC(0.5, -2147483647 - 1), IC(50.0, 2)}) {
    SCOPED_TRACE(Show(v));
    EXPECT_TRUE(Generic::Utility::JsonToClass<IC>(Generic::Utility::ClassToJson(v)).Equals(v));
  }
  const Wallet wallet{IC(1) / IC(7), 3};
  const std::string json = Generic::Utility::ClassToJson(wallet);
  const Wallet back = Generic::Utility::JsonToClass<Wallet>(json);
  EXPECT_TRUE(back.coins.Equals(wallet.coins)) << json;
  EXPECT_EQ(back.owner, 3);
  // Only Exp is given, so Value stays 0 and the pair reads (0, 4).
  EXPECT_TRUE(Generic::Utility::JsonToClass<Wallet>(R"({"coins":{"Exp":4}})").coins.Equals(IC(0.0, 4)))
      << "a field left out keeps its default";
}

// The three texts are a string in place of a number, a fraction in place of a whole number, and an
// array in place of an object.
TEST(IdleCurrencySerializer, AFieldOfTheWrongKindIsRefusedWithOneClearError) {
  const char* const bad[] = {R"({"Value":"0.5","Exp":1})", R"({"Value":0.5,"Exp":1.5})", R"([0.5,1])"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_THROW((void)Generic::Utility::JsonToClass<IC>(text), std::invalid_argument);
  }
}

// A component with one amount, so that the field can be read from scene content and copied with
// its object.
class Treasury : public platform::Component {
 public:
  IC reserve;
  static void DescribeFields(platform::FieldList<Treasury>& fields) { fields.Field("reserve", &Treasury::reserve); }
};

class IdleCurrencyContentField : public testing_support::EngineFixture {
 protected:
  // The type has to be registered before Build meets its name in the text.
  IdleCurrencyContentField() { platform::RegisterType<Treasury>("Treasury"); }
  std::vector<platform::GameObject*> Build(const char* objects) {
    return platform::SceneFile::Build(platform::Json::parse(objects), scene(), "bank.json", assets_);
  }
};

// An exponent of 900 cannot be held by a double, so an amount that passed through a plain number
// on its way into the component or the clone would be lost.
TEST_F(IdleCurrencyContentField, IsAuthoredAsItsTwoFieldsAndCopiedIntoClones) {
  EmptyScene();
  auto roots = Build(R"([{"id": "bank", "components": [{"type": "Treasury", "reserve": {"Value": 0.25, "Exp": 900}}]}])");
  const IC& authored = roots[0]->GetComponent<Treasury>()->reserve;
  EXPECT_TRUE(authored.Equals(IC(0.25, 900))) << Show(authored);
  auto& clone = scene().Instantiate(*roots[0]);
  EXPECT_TRUE(clone.GetComponent<Treasury>()->reserve.Equals(IC(0.25, 900)));
}

TEST_F(IdleCurrencyContentField, AValueOfTheWrongKindNamesTheFileTheObjectAndTheField) {
  EmptyScene();
  try {
    // Value is valid here, so the error can only come from Exp. The file name is the one that
    // Build passes along.
    Build(R"([{"id": "bank", "components": [{"type": "Treasury", "reserve": {"Value": 1, "Exp": "many"}}]}])");
    FAIL() << "expected a content error";
  } catch (const platform::ContentError& error) {
    const std::string message = error.what();
    // Searches for parts of the message, which leaves the wording around them free to change.
    EXPECT_NE(message.find("bank.json"), std::string::npos) << message;
    EXPECT_NE(message.find("field 'reserve': expected a whole number, found \"many\""), std::string::npos) << message;
  }
}

}  // namespace
