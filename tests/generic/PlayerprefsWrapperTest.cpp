/*
 * Checks the preference helpers of Playerprefs_wrapper. Amounts are written in the same hyphen
 * text as IdleCurrency::SetIdleCurrency uses, but read leniently: a text that doesn't parse, a
 * missing entry or no store at all gives the caller's default instead of an exception. Booleans
 * are stored as the integers 1 and 0, and existence depends on the key, not the value.
 */
#include "generic/Playerprefs_wrapper.h"

#include <gtest/gtest.h>

#include <vector>

#include "generic/TestPreferenceStore.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using Generic::Playerprefs_wrapper;

TEST(PlayerprefsWrapper, ReadsAStoredIdleCurrencyLenientlyGivingTheDefaultOnAnyFailure) {
  generic_test::TestPreferenceStore store;
  platform::PlayerPrefs::SetString("half", "0.5-1");
  platform::PlayerPrefs::SetString("plain", "7");
  platform::PlayerPrefs::SetString("word", "abc");
  platform::PlayerPrefs::SetString("empty", "");
  platform::PlayerPrefs::SetString("negative", "-5-1");
  platform::PlayerPrefs::SetString("badExp", "0.5-x");
  platform::PlayerPrefs::SetString("three", "2-3-4");
  platform::PlayerPrefs::SetString("small", "0.5--1");
  platform::PlayerPrefs::SetString("signOnly", "-5");
  platform::PlayerPrefs::SetInt("number", 5);
  // No entry holds 9 with exponent 9, so that result shows the default was used.
  const IdleCurrency fallback(9.0, 9);
  struct Case {
    const char* key;
    double value;
    int exp;
  };
  // A text without a separator is a mantissa with exponent 0, so 7 and -5 are read here, while
  // IdleCurrency::GetIdleCurrency gives its default for such texts. An entry stored as an integer
  // doesn't count as a text and gives the default.
  for (const Case& c : std::vector<Case>{{"half", 0.5, 1},
                                         {"plain", 7, 0},
                                         {"word", 9, 9},
                                         {"empty", 9, 9},
                                         {"missing", 9, 9},
                                         {"negative", -5, 1},
                                         {"badExp", 9, 9},
                                         {"three", 2, 3},
                                         {"small", 0.5, -1},
                                         {"signOnly", -5, 0},
                                         {"number", 9, 9}}) {
    SCOPED_TRACE(c.key);
    const IdleCurrency got = Playerprefs_wrapper::GetIdleCurrency(c.key, fallback);
    EXPECT_EQ(got.Value, c.value);
    EXPECT_EQ(got.Exp, c.exp);
  }
  EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("missing").Equals(IdleCurrency(0.0, 0)));
}

TEST(PlayerprefsWrapper, ReadingWithoutAnyStoreGivesTheDefault) {
  // The check below means something only if no store is registered, so the test stops here
  // otherwise.
  ASSERT_EQ(platform::ServiceLocator<platform::PlayerPrefsService>::TryGet(), nullptr);
  EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("k", IdleCurrency(3)).Equals(IdleCurrency(3)));
}

TEST(PlayerprefsWrapper, WritesTheSameTextAsIdleCurrencyItself) {
  generic_test::TestPreferenceStore store;
  // 0.1 with exponent 900 is beyond the range of a double, so it can only come back by way of the
  // separate fields.
  for (const IdleCurrency& v : {IdleCurrency(5), IdleCurrency(0), IdleCurrency(0.5, -1), IdleCurrency(0.1, 900)}) {
    Playerprefs_wrapper::SetIdleCurrency("a", v);
    IdleCurrency::SetIdleCurrency("b", v);
    EXPECT_EQ(platform::PlayerPrefs::GetString("a"), platform::PlayerPrefs::GetString("b"));
    EXPECT_TRUE(Playerprefs_wrapper::GetIdleCurrency("a") == v);
  }
  Playerprefs_wrapper::SetIdleCurrency("five", IdleCurrency(5));
  EXPECT_EQ(platform::PlayerPrefs::GetString("five"), "0.5-1");
}

TEST(PlayerprefsWrapper, BooleansAreIntegerEntriesAndAnyNonZeroIntegerReadsTrue) {
  generic_test::TestPreferenceStore store;
  Playerprefs_wrapper prefs;
  prefs.SetBool("on", true);
  prefs.SetBool("off", false);
  // Written as a plain integer, since SetBool produces nothing but 1 and 0.
  platform::PlayerPrefs::SetInt("five", 5);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("on"), 1);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("off"), 0);
  EXPECT_TRUE(prefs.GetBool("on"));
  EXPECT_FALSE(prefs.GetBool("off"));
  EXPECT_TRUE(prefs.GetBool("five"));
  EXPECT_FALSE(prefs.GetBool("missing"));
  EXPECT_EQ(prefs.boolToInt(true), 1);
  EXPECT_EQ(prefs.boolToInt(false), 0);
  EXPECT_TRUE(prefs.intToBool(-3));
  EXPECT_FALSE(prefs.intToBool(0));
}

TEST(PlayerprefsWrapper, IsExistIsTrueForAnEntryOfAnyKind) {
  generic_test::TestPreferenceStore store;
  // 0 and an empty text are used because a check by value could mistake them for missing entries.
  platform::PlayerPrefs::SetInt("i", 0);
  platform::PlayerPrefs::SetString("s", "");
  Playerprefs_wrapper::SetIdleCurrency("c", IdleCurrency(1));
  EXPECT_TRUE(Playerprefs_wrapper::IsExist("i"));
  EXPECT_TRUE(Playerprefs_wrapper::IsExist("s"));
  EXPECT_TRUE(Playerprefs_wrapper::IsExist("c"));
  EXPECT_FALSE(Playerprefs_wrapper::IsExist("none"));
}

}  // namespace
