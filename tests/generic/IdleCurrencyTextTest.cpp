/*
 * Pins the display texts of an IdleCurrency amount and its two stored texts, comma-joined for
 * saves and hyphen-joined for preferences, which must give both fields back. Display methods pick
 * a unit from the exponent, round the mantissa and leave the object rewritten in display form, so
 * their loops work on copies; the save text changes nothing. Storage tests create a
 * TestPreferenceStore first, then check the raw PlayerPrefs text or read an amount back from it.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "generic/IdleCurrency.h"
#include "generic/TestPreferenceStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using IC = IdleCurrency;

// Setting the fields directly reaches exponents no double can hold: Pow10(1000) is 0.1 with
// exponent 1001.
IC Pow10(int n) { return IC(0.1, n + 1); }  // 10^n in normal form

struct TextCase {
  const char* name;
  IC value;
  std::string expected;
};

TEST(IdleCurrencyText, LongStringUsesTwoDecimalsAndTheEnglishNames) {
  // The unit is chosen before rounding, so 999,999 gives 1000 Thousand, not 1 Million. 0.0005
  // counts as zero and gives 0, but 0.004 passes that test and rounds to an empty text. Past the
  // last name the exponent appears in steps of three: 10^1000 is 10 times 10^999.
  const std::vector<TextCase> cases = {
      {"zero", IC(0), "0"},
      {"0.0005", IC(0.0005), "0"},
      {"0.004", IC(0.004), ""},
      {"0.5", IC(0.5), ".5"},
      {"12", IC(12), "12"},
      {"12.5", IC(12.5), "12.5"},
      {"999", IC(999), "999"},
      {"999.999", IC(999.999), "1000"},
      {"1000", IC(1000), "1 Thousand"},
      {"1500", IC(1500), "1.5 Thousand"},
      {"999,999", IC(999999), "1000 Thousand"},
      {"1,234,567", IC(1234567), "1.23 Million"},
      {"5e9", IC(5e9), "5 Billion"},
      {"5e12", IC(5e12), "5 Trillion"},
      {"5e15", IC(5e15), "5 Quadrillion"},
      {"1e63", Pow10(63), "1 Vigintillion"},
      {"1e93", Pow10(93), "1 Trigintillion"},
      {"1e240", Pow10(240), "1 Novemseptuagintillion"},
      {"1e243", Pow10(243), "1+e243"},
      {"1e1000", Pow10(1000), "10+e999"},
      {"negative with exponent 0", IC(-7), "0"},
      {"negative in normal form above 1000", -IC(5000000), "-5000 Thousand"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.ToLongString(), c.expected);
  }
}

TEST(IdleCurrencyText, ShortStringUsesUnitLettersThenLetterPairsThenTheExponent) {
  // Letter pairs start at 10^15 and advance every three powers of ten, so a first letter covers 26
  // * 3 = 78 powers: aa at 15, ba at 93, ca at 171, ending with fz at 480.
  const std::vector<TextCase> cases = {
      {"zero", IC(0), "0"},
      {"0.0005", IC(0.0005), "0"},
      {"0.5", IC(0.5), ".5"},
      {"999", IC(999), "999"},
      {"1000", IC(1000), "1K"},
      {"1500", IC(1500), "1.5K"},
      {"2.5e6", IC(2.5e6), "2.5M"},
      {"7e9", IC(7e9), "7B"},
      {"1.23e12", IC(1.23e12), "1.23T"},
      {"1e15", Pow10(15), "1aa"},
      {"1e18", Pow10(18), "1ab"},
      {"1e90", Pow10(90), "1az"},
      {"1e93", Pow10(93), "1ba"},
      {"1e168", Pow10(168), "1bz"},
      {"1e171", Pow10(171), "1ca"},
      {"1e249", Pow10(249), "1da"},
      {"1e327", Pow10(327), "1ea"},
      {"1e405", Pow10(405), "1fa"},
      {"1e480", Pow10(480), "1fz"},
      {"1e483", Pow10(483), "1+e483"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.ToShortString("#.##"), c.expected);
  }
}

TEST(IdleCurrencyText, ShortStringWritesTheMantissaInTheCallersFormat) {
  struct Case {
    IC value;
    const char* format;
    std::string expected;
  };
  // Scaling to the unit comes first, then the format: 999999 is 999.999 thousand, which #,##0
  // rounds to 1,000 before K is added.
  const std::vector<Case> cases = {
      {IC(1234.5678), "", "1.2345678K"},
      {IC(1234.5678), "G", "1.2345678K"},
      {IC(1234.5678), "0.0", "1.2K"},
      {IC(1500), "0.00", "1.50K"},
      {IC(0.5), "0.##", "0.5"},
      {IC(999.5), "0", "1000"},
      {IC(1.2345e6), "F1", "1.2M"},
      {IC(1.2345e6), "F", "1.23M"},
      {IC(123456), "N0", "123K"},
      {IC(999999), "#,##0", "1,000K"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(c.value.ToShortString(c.format), c.expected);
  }
}

TEST(IdleCurrencyText, AnUnsupportedShortFormatRaisesTheFormatError) {
  for (const char* format : {"C2", "#.##%", "x", "0.0.0", "F99"}) {
    SCOPED_TRACE(format);
    IC c(1500);
    EXPECT_THROW((void)c.ToShortString(format), std::invalid_argument);
  }
}

TEST(IdleCurrencyText, ShortSuffixIsTheUnitAloneWithoutTheZeroTest) {
  // The exponent alone decides: zero held with exponent 5 still gives K. The argument isn't read
  // as a number format, since a plain word raises no error.
  const std::vector<TextCase> cases = {
      {"zero", IC(0), ""},
      {"0.0005", IC(0.0005), ""},
      {"999", IC(999), ""},
      {"1000", IC(1000), "K"},
      {"5e6", IC(5e6), "M"},
      {"1e15", Pow10(15), "aa"},
      {"1e93", Pow10(93), "ba"},
      {"1e480", Pow10(480), "fz"},
      {"1e483", Pow10(483), "+e483"},
      {"zero held with exponent 5", IC(0.0, 5), "K"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.GetShortStringSuffix("ignored"), c.expected);
  }
}

TEST(IdleCurrencyText, ExponentFormWritesPlusEAndTheDisplayExponent) {
  // The exponent is lowered to a multiple of three: 1.2345e7 becomes 12.345 times 10^6, and the
  // mantissa then rounds to 12.35.
  const std::vector<TextCase> cases = {
      {"zero", IC(0), "0"},
      {"0.0005", IC(0.0005), "0"},
      {"0.004", IC(0.004), ""},
      {"500", IC(500), "500"},
      {"5000", IC(5000), "5+e3"},
      {"1.2345e7", IC(1.2345e7), "12.35+e6"},
      {"1e600", Pow10(600), "1+e600"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.ToExponentForm(), c.expected);
  }
}

TEST(IdleCurrencyText, EveryDisplayTextLeavesTheValueInDisplayForm) {
  // Each method gets its own object, since a shared one would already be in display form after the
  // first call and hide a method that changes nothing. 0.5 with exponent 4 and 5.0 with exponent 3
  // are both 5000.
  IC a(0.5, 4), b(0.5, 4), c(0.5, 4), d(0.5, 4);
  (void)a.ToShortString("#.##");
  (void)b.GetShortStringSuffix("");
  (void)c.ToLongString();
  (void)d.ToExponentForm();
  for (const IC& x : {a, b, c, d}) {
    EXPECT_TRUE(x.Equals(IC(5.0, 3))) << x.Value << " " << x.Exp;
  }
}

TEST(IdleCurrencyText, SaveTextHoldsBothFieldsWithACommaAndChangesNothing) {
  // The mantissa gets as many digits as an exact read back needs: 0.1 / 0.3 gives
  // 0.33333333333333337, which 15 digits would change. Nothing is normalised, so 50 with exponent
  // 2 stays 50,2 rather than 0.5,4.
  const std::vector<TextCase> cases = {
      {"5", IC(5), "0.5,1"},
      {"zero", IC(0), "0,0"},
      {"-7", IC(-7), "-7,0"},
      {"1/3, every digit that reads back", IC(1) / IC(3), "0.33333333333333337,0"},
      {"(0.5, -1)", IC(0.5, -1), "0.5,-1"},
      {"tiny mantissa", IC(0.00001, 2), "1E-05,2"},
      {"big mantissa", IC(1e15, 0), "1E+15,0"},
      {"unnormalised", IC(50.0, 2), "50,2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const IC before = c.value;
    EXPECT_EQ(c.value.GetStringForSave(), c.expected);
    EXPECT_TRUE(c.value.Equals(before));
  }
}

TEST(IdleCurrencyText, SaveTextReadsBackBothFieldsAsTheyAre) {
  struct Case {
    const char* text;
    double value;
    int exp;
  };
  const std::vector<Case> cases = {
      {"0.5,1", 0.5, 1},        {"7", 7, 0},          {"1,2,3", 1, 2},
      {" 2.5 , -4 ", 2.5, -4},  {"1E+15,0", 1e15, 0}, {"-7,0", -7, 0},
      {"+3e-2,+1", 0.03, 1},    {"50,2", 50, 2},      {"0.333333333333333,0", 0.333333333333333, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Both fields start at 9 so that one left untouched would show. The text 7 has no comma and
    // must reset the exponent to 0.
    IC x(9.0, 9);
    x.SetValueFromString(c.text);
    EXPECT_EQ(x.Value, c.value);
    EXPECT_EQ(x.Exp, c.exp);
  }
}

TEST(IdleCurrencyText, AnUnreadableSaveTextRaisesTheFormatErrorAfterSettingTheMantissa) {
  IC x(9.0, 9);
  try {
    // The mantissa is stored before the exponent is read, so a failure in the second piece leaves
    // 2.5 beside the old exponent 9. Code that catches the error can't count on the old amount.
    x.SetValueFromString("2.5,abc");
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Input string was not in a correct format.");
  }
  EXPECT_EQ(x.Value, 2.5);
  EXPECT_EQ(x.Exp, 9);
  // A comma makes the exponent piece compulsory, so "1," fails although 7 alone is accepted. The
  // exponent must also be whole and fit 32 bits, which 99999999999 does not.
  for (const char* bad : {"", "abc", "1.2.3", ",1", "1,", "1,2.5", "1,99999999999"}) {
    SCOPED_TRACE(bad);
    IC y;
    EXPECT_THROW(y.SetValueFromString(bad), std::invalid_argument);
  }
}

// Values whose fields a stored text must carry exactly, edges of both fields included.
std::vector<IC> AwkwardValues() {
  // 4.9e-324 is the smallest positive double, and nextafter gives the double directly above 0.3,
  // which 15 digits can't tell from 0.3. The lowest int is written as -2147483647 - 1 because
  // 2147483648 doesn't fit an int before the minus applies.
  return {IC(1) / IC(3),       IC(0.5, -1),         IC(-7),
          IC(0.1, -4),         IC(-3.25, 700),      IC(0.1, 2147483647),
          IC(1e-300, -5),      IC(0.5, -2147483647 - 1), IC(4.9e-324, 0),
          IC(DBL_MAX, 3),      IC(-0.123456789012345678, -3), IC(std::nextafter(0.3, 1.0), 1),
          IC(INFINITY, 2),     IC(-INFINITY, 0)};
}

TEST(IdleCurrencyText, BothStoredTextsReadBackToTheSameFieldsWhileDisplayTextsKeepFifteenDigits) {
  generic_test::TestPreferenceStore store;
  int wrong = 0;
  for (int n = 1; n <= 100000; ++n) {
    const IC v(n);
    IC saved;
    saved.SetValueFromString(v.GetStringForSave());
    IC::SetIdleCurrency("amount", v);
    const IC stored = IC::GetIdleCurrency("amount");
    // The short circuit raises the count only on a mismatch. At most five numbers are reported,
    // while the loop goes on counting the rest.
    if ((!saved.Equals(v) || !stored.Equals(v) || saved != v) && ++wrong <= 5) ADD_FAILURE() << n;
  }
  EXPECT_EQ(wrong, 0) << "of the integers 1 to 100,000";
  for (const IC& v : AwkwardValues()) {
    SCOPED_TRACE(v.GetStringForSave());
    IC saved;
    saved.SetValueFromString(v.GetStringForSave());
    EXPECT_TRUE(saved.Equals(v));
    IC::SetIdleCurrency("amount", v);
    EXPECT_TRUE(IC::GetIdleCurrency("amount").Equals(v)) << platform::PlayerPrefs::GetString("amount");
  }
  IC third = IC(1) / IC(3);
  EXPECT_EQ(third.ToShortString(""), "0.333333333333333");
}

TEST(IdleCurrencyText, GetFloatIsTheNumberInSinglePrecision) {
  // 5e40 is above the largest float, about 3.4e38, and 5e-61 further down is below the smallest,
  // about 1.4e-45. Zero with exponent 400 must stay 0: multiplying 0 by an infinite power of ten
  // would give NaN.
  EXPECT_EQ(IC(5e40).GetFloat(), INFINITY);
  EXPECT_FLOAT_EQ(IC(0.5, -1).GetFloat(), 0.05f);
  EXPECT_FLOAT_EQ(IC(1500).GetFloat(), 1500.0f);
  EXPECT_EQ(IC(0.5, -60).GetFloat(), 0.0f);
  EXPECT_EQ(IC(0.0, 400).GetFloat(), 0.0f);
  EXPECT_EQ(IC(-0.5, 400).GetFloat(), -INFINITY);
}

TEST(IdleCurrencyStorage, APreferenceTextHoldsBothFieldsWithAHyphen) {
  generic_test::TestPreferenceStore store;
  IC::SetIdleCurrency("coins", IC(5));
  EXPECT_EQ(platform::PlayerPrefs::GetString("coins"), "0.5-1");
  IC::SetIdleCurrency("big", Pow10(500));
  EXPECT_EQ(platform::PlayerPrefs::GetString("big"), "0.1-501");
  IC::SetIdleCurrency("zero", IC(0));
  EXPECT_EQ(platform::PlayerPrefs::GetString("zero"), "0-0");
}

TEST(IdleCurrencyStorage, GetIdleCurrencyReadsTheStoredFieldsOrGivesTheDefault) {
  generic_test::TestPreferenceStore store;
  platform::PlayerPrefs::SetString("half", "0.5-1");
  platform::PlayerPrefs::SetString("plain", "5");
  platform::PlayerPrefs::SetString("empty", "");
  platform::PlayerPrefs::SetString("three", "2-3-4");
  platform::PlayerPrefs::SetString("unnormalised", "50-2");
  // No stored entry holds 7 with exponent 7, so getting it shows the default was used. A text
  // without a separator gives the default here, whereas SetValueFromString takes it as a mantissa.
  const IC fallback(7.0, 7);
  struct Case {
    const char* key;
    double value;
    int exp;
  };
  for (const Case& c : std::vector<Case>{{"half", 0.5, 1},
                                         {"plain", 7, 7},
                                         {"empty", 7, 7},
                                         {"missing", 7, 7},
                                         {"three", 2, 3},
                                         {"unnormalised", 50, 2}}) {
    SCOPED_TRACE(c.key);
    const IC got = IC::GetIdleCurrency(c.key, fallback);
    EXPECT_EQ(got.Value, c.value);
    EXPECT_EQ(got.Exp, c.exp);
  }
  EXPECT_TRUE(IC::GetIdleCurrency("missing").Equals(IC(0.0, 0)));
  EXPECT_TRUE(IC::GetIdleCurrency("missing", 2.5f).Equals(IC(0.25, 1)));
  EXPECT_TRUE(IC::GetIdleCurrency("missing", 0.5f).Equals(IC(0.5, 0)));
  EXPECT_TRUE(IC::GetIdleCurrency("half", 2.5f).Equals(IC(0.5, 1)));
}

TEST(IdleCurrencyStorage, AStoredTextThatDoesNotReadRaisesTheFormatError) {
  generic_test::TestPreferenceStore store;
  // Once a separator is found, both pieces must read: "0.5-" has an empty exponent and raises the
  // error, while a text with no separator falls back to the default.
  for (const char* text : {"abc-1", "0.5-", "0.5-x", "--5-1", "0.5--"}) {
    SCOPED_TRACE(text);
    platform::PlayerPrefs::SetString("bad", text);
    EXPECT_THROW((void)IC::GetIdleCurrency("bad"), std::invalid_argument);
  }
}

TEST(IdleCurrencyStorage, SignsOfEitherFieldReadBackAndTextsWrittenBeforeStillRead) {
  generic_test::TestPreferenceStore store;
  struct Case {
    const char* text;
    double value;
    int exp;
  };
  // The separator is the first hyphen that can't belong to the mantissa. A leading one is its sign
  // and one right after E is part of its exponent, so 1E-05-3 splits into 1E-05 and 3. A hyphen
  // directly after the separator is the exponent's sign.
  const std::vector<Case> cases = {
      {"0.5--1", 0.5, -1},             // an amount below a tenth
      {"-7-0", -7, 0},                 // a negative amount
      {"-0.5--3", -0.5, -3},           // both
      {"1E-05-3", 1e-05, 3},           // a mantissa with an exponent part
      {" -2.5 - -4 ", -2.5, -4},       // blanks around the pieces
      {"0.5--4-9", 0.5, -4},           // what follows the exponent is ignored
      {"0.05-0", 0.05, 0},             // earlier form of amounts below a tenth
      {"0.333333333333333-0", 0.333333333333333, 0},  // earlier 15-digit mantissa
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::PlayerPrefs::SetString("k", c.text);
    const IC got = IC::GetIdleCurrency("k", IC(9.0, 9));
    EXPECT_EQ(got.Value, c.value);
    EXPECT_EQ(got.Exp, c.exp);
  }
  platform::PlayerPrefs::SetString("k", "-5");
  EXPECT_TRUE(IC::GetIdleCurrency("k", IC(9.0, 9)).Equals(IC(9.0, 9))) << "a sign alone is no separator";
  IC::SetIdleCurrency("small", IC(0.5, -1));
  EXPECT_EQ(platform::PlayerPrefs::GetString("small"), "0.5--1");
}

}  // namespace
