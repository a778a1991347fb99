/*
 * Checks the JSON round trip of plain records through Utility, which learns a record's members
 * from its static DescribeFields. Writing follows the described order; reading starts from the
 * record's own defaults and replaces the members found in the text. Text that can't be read ends
 * in std::invalid_argument.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "generic/Utility.h"
#include "platform/content/FieldCodec.h"

namespace {

using Generic::Utility;

struct Badge {
  std::string label;
  int level = 0;
  static void DescribeFields(platform::FieldList<Badge>& fields) {
    fields.Field("label", &Badge::label).Field("level", &Badge::level);
  }
};

struct Profile {
  std::string name = "nobody";
  int coins = 0;
  float speed = 0;
  std::vector<int> scores;
  Badge badge;
  platform::Ref<platform::GameObject> home;  // no lasting identity in a plain record
  int scratch = 99;                          // not described: never serialized
  static void DescribeFields(platform::FieldList<Profile>& fields) {
    // The order of these calls is the member order of the JSON, so moving one changes the written
    // text.
    fields.Field("name", &Profile::name)
        .Field("coins", &Profile::coins)
        .Field("speed", &Profile::speed)
        .Field("scores", &Profile::scores)
        .Field("badge", &Profile::badge)
        .Field("home", &Profile::home);
  }
};

TEST(JsonHelpers, WriteCompactJsonOfTheDescribedFieldsInOrder) {
  Profile profile;
  profile.name = "Ann";
  profile.coins = -3;
  profile.speed = 1.25f;
  profile.scores = {4, 7};
  profile.badge = {"gold", 2};
  // Differs from the default of 99, so its absence from the text comes from not being described,
  // not from being unchanged.
  profile.scratch = 5;
  EXPECT_EQ(Utility::ClassToJson(profile),
            R"({"name":"Ann","coins":-3,"speed":1.25,"scores":[4,7],"badge":{"label":"gold","level":2},"home":null})");
}

TEST(JsonHelpers, ReadANewRecordBackAndKeepDefaultsOfAbsentFields) {
  Profile original;
  original.name = "Bo";
  original.scores = {1, 2, 3};
  original.badge = {"tin", 1};
  const Profile copy = Utility::JsonToClass<Profile>(Utility::ClassToJson(original));
  EXPECT_EQ(copy.name, "Bo");
  EXPECT_EQ(copy.scores, original.scores);
  EXPECT_EQ(copy.badge.label, "tin");

  const Profile partial = Utility::JsonToClass<Profile>(R"({"coins":12})");
  EXPECT_EQ(partial.coins, 12);
  EXPECT_EQ(partial.name, "nobody");
  EXPECT_EQ(partial.scratch, 99);
}

TEST(JsonHelpers, RejectBadTextWithOneClearArgumentError) {
  struct Case {
    const char* text;
    const char* messagePart;
  };
  // The first two cases fix just the prefix and leave the wording of syntax errors open. The last
  // two show that home, which is written as null, can't be filled from a text naming an object or
  // a template.
  const Case cases[] = {
      {"{\"coins\": ", "JSON text: "},
      {"", "JSON text: "},
      {R"({"coins":"many"})", "JSON text: expected a whole number, found \"many\""},
      {R"([1,2])", "JSON text: expected an object"},
      {R"({"home":"#obj1"})", "a plain record holds no references, found #obj1"},
      {R"({"home":"@templates/car"})", "a plain record holds no references, found @templates/car"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Utility::JsonToClass<Profile>(c.text);
      ADD_FAILURE() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
    }
  }
}

}  // namespace
