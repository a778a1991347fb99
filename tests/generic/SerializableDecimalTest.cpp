/*
 * Checks that a decimal wrapped for storage survives the trip through JSON. Utility::ClassToJson
 * writes it as an object whose "data" string holds the digits, and Utility::JsonToClass parses
 * that string back. Text keeps trailing zeros and digits that a double would lose, while input
 * that cannot be parsed gives zero instead of an error.
 */
#include "generic/SerializableDecimal.h"

#include <gtest/gtest.h>

#include <string>

#include "generic/Utility.h"
#include "platform/content/FieldCodec.h"

namespace {

using Generic::Decimal;
using Generic::Utility;

struct PriceTag {
  SerializableDecimal price;
  int units = 0;
  static void DescribeFields(platform::FieldList<PriceTag>& fields) {
    fields.Field("price", &PriceTag::price).Field("units", &PriceTag::units);
  }
};

TEST(SerializableDecimal, IsStoredAsTheTextOfItsValueWithEveryDigitAndTheScale) {
  SerializableDecimal amount;
  amount.value = Decimal::Parse("-3.140");
  const std::string json = Utility::ClassToJson(amount);
  EXPECT_EQ(json, R"({"data":"-3.140"})");
  const SerializableDecimal back = Utility::JsonToClass<SerializableDecimal>(json);
  EXPECT_EQ(back.value.ToString(), "-3.140");
  // Numeric equality would miss a lost trailing zero: -3.14 and -3.140 are the same number, but
  // their scales are 2 and 3.
  EXPECT_EQ(back.value.Scale(), 3);
}

TEST(SerializableDecimal, ReadsTextBackAndFallsBackToZeroOnBadText) {
  struct Case {
    const char* json;
    const char* value;
  };
  // 79228162514264337593543950335 is 2^96 - 1 and must survive; one more falls back to zero.
  const Case cases[] = {
      {R"({"data":"12.50"})", "12.50"},
      {R"({"data":"79228162514264337593543950335"})", "79228162514264337593543950335"},
      {R"({"data":"0.0000000000000000000000000001"})", "0.0000000000000000000000000001"},
      {R"({"data":""})", "0"},
      {R"({"data":"abc"})", "0"},
      {R"({"data":"1,5"})", "0"},
      {R"({"data":"79228162514264337593543950336"})", "0"},  // beyond 96 bits
      {R"({"data":7})", "0"},
      {R"({})", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(Utility::JsonToClass<SerializableDecimal>(c.json).value.ToString(), c.value);
  }
}

TEST(SerializableDecimal, TravelsInsideOtherRecords) {
  PriceTag tag;
  tag.price.value = Decimal::Parse("1.50");
  tag.units = 2;
  const std::string json = Utility::ClassToJson(tag);
  EXPECT_EQ(json, R"({"price":{"data":"1.50"},"units":2})");
  EXPECT_EQ(Utility::JsonToClass<PriceTag>(json).price.value.ToString(), "1.50");
}

}  // namespace
