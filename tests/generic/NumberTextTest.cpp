/*
 * Checks how NumberText writes doubles, in a general form of up to 15 digits and a short form of
 * up to two decimals, and how it reads doubles and 32-bit integers. Readers take the whole text or
 * raise std::invalid_argument. The last test repeats a few checks under a German locale, where the
 * C library's own conversions would use a decimal comma.
 */
#include "generic/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/StringTable.h"

namespace {

using Generic::NumberText;

struct Case {
  double value;
  std::string expected;
};

TEST(NumberText, GeneralTextRoundsTo15DigitsAndSwitchesToExponentsOutsideMinus4To14) {
  // Rounding to 15 digits comes before the choice of form: 999999999999999.9 is below 1e15 but
  // rounds up to 1E+15. The same rounding turns 0.1 + 0.2, held as 0.30000000000000004, into 0.3.
  const std::vector<Case> cases = {
      {0, "0"},
      {-0.0, "0"},
      {5, "5"},
      {0.5, "0.5"},
      {-7, "-7"},
      {0.123456789, "0.123456789"},
      {0.00001, "1E-05"},
      {0.0001, "0.0001"},
      {1e15, "1E+15"},
      {1e14, "100000000000000"},
      {123456789012345678.0, "1.23456789012346E+17"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {999999999999999.9, "1E+15"},
      {1.5e-300, "1.5E-300"},
      {1.7976931348623157e308, "1.79769313486232E+308"},
      {INFINITY, "Infinity"},
      {-INFINITY, "-Infinity"},
      {std::nan(""), "NaN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(NumberText::General(c.value), c.expected);
  }
}

TEST(NumberText, TwoDecimalTextRoundsHalfAwayFromZeroAndDropsZeros) {
  // Rounding works on the decimal digits, not the exact binary value: 1.005 is held slightly below
  // 1.005 and still gives 1.01. A result of zero leaves an empty text without a sign.
  const std::vector<Case> cases = {
      {0, ""},      {0.5, ".5"},       {12, "12"},     {12.5, "12.5"},     {999.999, "1000"},
      {0.004, ""},  {0.005, ".01"},    {1.005, "1.01"}, {2.675, "2.68"},   {-1.5, "-1.5"},
      {-0.001, ""}, {123.456, "123.46"}, {1e20, "100000000000000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(NumberText::TwoDecimal(c.value), c.expected);
  }
}

TEST(NumberText, ReadersAcceptWhiteSpaceSignsThousandsAndExponents) {
  EXPECT_EQ(NumberText::ParseDouble(" 1,234.5 "), 1234.5);
  EXPECT_EQ(NumberText::ParseDouble("-2e3"), -2000);
  EXPECT_EQ(NumberText::ParseDouble("+.5"), 0.5);
  EXPECT_EQ(NumberText::ParseDouble("1E+15"), 1e15);
  EXPECT_EQ(NumberText::ParseDouble("1e400"), INFINITY);
  EXPECT_EQ(NumberText::ParseDouble("-1e400"), -INFINITY);
  EXPECT_EQ(NumberText::ParseDouble("1e-400"), 0.0);
  EXPECT_EQ(NumberText::ParseDouble("Infinity"), INFINITY);
  EXPECT_TRUE(std::isnan(NumberText::ParseDouble("NaN")));
  EXPECT_EQ(NumberText::ParseInt32(" -42 "), -42);
  EXPECT_EQ(NumberText::ParseInt32("+2147483647"), 2147483647);
  // A double too large becomes infinity, but an integer out of range is an error. Hex and inf,
  // which strtod would take, are refused.
  for (const char* bad : {"", " ", "abc", "1.2.3", "1e", "0x10", ",5", "1 2", "inf"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW((void)NumberText::ParseDouble(bad), std::invalid_argument);
  }
  for (const char* bad : {"", "1.5", "2147483648", "-2147483649", "--1", "1e3"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW((void)NumberText::ParseInt32(bad), std::invalid_argument);
  }
}

TEST(NumberText, TextsUseADecimalPointWhateverTheLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string the pointer leads to.
  const std::string saved = previous ? previous : "C";
  const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  EXPECT_EQ(NumberText::General(2.5), "2.5");
  EXPECT_EQ(NumberText::TwoDecimal(2.5), "2.5");
  EXPECT_EQ(NumberText::ParseDouble("2.5"), 2.5);
  // The German texts take the game's numbers as they are: no decimal comma, no grouping.
  using platform::StringTable;
  StringTable::Clear();
  StringTable::LoadFolder(std::filesystem::path(TOWNSPOT_DEFAULT_ASSETS) / "strings");
  ASSERT_TRUE(StringTable::SetLanguage("de"));
  EXPECT_EQ(StringTable::Lookup("hud.level", {{"number", NumberText::General(2.5)}}), "Level 2.5");
  EXPECT_EQ(StringTable::Lookup("panel.summary", {{"time", "1:05"}, {"wrong", NumberText::Integer(1234)}}),
            "Zeit 1:05, 1234 Fehltipps");
  StringTable::Clear();
  // Restored before the skip, since GTEST_SKIP returns from the test and the locale is shared by
  // the whole process.
  std::setlocale(LC_ALL, saved.c_str());
  if (!switched) GTEST_SKIP() << "no German locale on this machine; checked in the default locale only";
}

}  // namespace
