/*
 * Builds game objects from JSON text and checks the values, references and templates that result,
 * how enums are written back, and the messages for bad input. The fixture registers TestCargo and
 * its enum, then Build parses the text and hands it to SceneFile under the file name "town.json".
 * The parameterised cases look for that name in each error, next to a fragment of the message.
 * Files on disk come in with the templates and with the malformed scene, which goes through
 * LoadScene instead.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/FieldCodec.h"
#include "platform/content/SceneFile.h"
#include "support/EngineFixture.h"

using platform::Json;

namespace {

// A plain struct and not a component: it is read as an object nested in a TestCargo field. Its own
// DescribeFields lets a misspelt key inside it be refused, and the fixture does not register it.
struct TestSeal {
  int strength = 0;
  static void DescribeFields(platform::FieldList<TestSeal>& fields) { fields.Field("strength", &TestSeal::strength); }
};

// A component with fields of many kinds, so that one type serves both the reading tests and the
// error cases. The names given in DescribeFields are the keys used in the JSON, and a key that is
// not among them is an error.
class TestCargo : public platform::Component {
 public:
  // The gap between the values tells a number from a position: Large is the second entry but has
  // the number 4, so reading 4 as an index would fail.
  enum class Size { Small = 0, Large = 4 };
  Size size = Size::Small;
  // One byte wide, so the accepted range is 0 to 255 and -1 is refused without any limits being
  // given for the field.
  std::uint8_t shelf = 0;
  int crates = 0;  // sizes an allocation: at most 100
  TestSeal seal;
  // Not zero, so a test can tell a field that kept its default from one that was cleared.
  int count = 7;
  float weight = 0;
  bool fragile = false;
  std::string label = "default";
  platform::Vector3 offset{0, 0, 0};
  platform::Color tint;
  std::vector<int> codes;
  // Written as "#" and an id from the same file. For a reference to a component, as with partner,
  // the object with that id must also carry such a component.
  platform::Ref<platform::GameObject> next;
  platform::Ref<TestCargo> partner;
  // Written as "@" and a path in the content folder, so the object comes from a file of its own
  // and not from the scene.
  platform::Ref<platform::GameObject> model;  // a template

  static void DescribeFields(platform::FieldList<TestCargo>& fields) {
    // The two numbers after crates are limits on top of those of its type: 200000000 fits an int
    // but is refused as not from 0 to 100. Fields without them, such as count, are held to the
    // range of their type.
    fields.Field("size", &TestCargo::size)
        .Field("shelf", &TestCargo::shelf)
        .Field("crates", &TestCargo::crates, 0, 100)
        .Field("seal", &TestCargo::seal)
        .Field("count", &TestCargo::count)
        .Field("weight", &TestCargo::weight)
        .Field("fragile", &TestCargo::fragile)
        .Field("label", &TestCargo::label)
        .Field("offset", &TestCargo::offset)
        .Field("tint", &TestCargo::tint)
        .Field("codes", &TestCargo::codes)
        .Field("next", &TestCargo::next)
        .Field("partner", &TestCargo::partner)
        .Field("model", &TestCargo::model);
  }
};

class SceneFileTest : public testing_support::EngineFixture {
 protected:
  SceneFileTest() {
    // Has to happen before Build, which finds a component by its "type" name and reports an
    // unknown one as an error. The fixture is made anew for each test, so registering the same
    // name again must work.
    platform::RegisterType<TestCargo>("TestCargo");
    platform::RegisterEnum<TestCargo::Size>({{"Small", TestCargo::Size::Small}, {"Large", TestCargo::Size::Large}});
  }
  // Returns the top-level objects only; children are reached through their parent's transform. The
  // text must be valid JSON, because Json::parse runs before SceneFile and throws an error of its
  // own. Call EmptyScene() first, as the objects are built into scene().
  std::vector<platform::GameObject*> Build(const char* objects) {
    return platform::SceneFile::Build(Json::parse(objects), scene(), "town.json", assets_);
  }
};

TEST_F(SceneFileTest, EveryKindOfAuthoredValueIsReadAndReferencesResolveInTheFile) {
  EmptyScene();
  // Object a refers to "#b" before b appears in the text, so references can be resolved only once
  // the objects exist. The same "#b" gives next the object itself and partner the TestCargo on it.
  auto roots = Build(R"([
    {"id": "a", "name": "Crate", "tag": "Cargo", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "TestCargo", "count": 3, "weight": 2.5, "fragile": true, "label": "eggs",
                     "offset": [0, 1, 0], "tint": "#ff8000", "codes": [4, 5], "next": "#b", "partner": "#b"}],
     "children": [{"id": "b", "name": "Lid", "active": false, "components": [{"type": "TestCargo"}]}]}
  ])");
  ASSERT_EQ(roots.size(), 1u);
  auto& crate = *roots[0];
  auto* cargo = crate.GetComponent<TestCargo>();
  auto& lid = crate.transform().GetChild(0)->gameObject();
  EXPECT_EQ(crate.tag(), "Cargo");
  EXPECT_EQ(crate.transform().localPosition(), platform::Vector3(1, 2, 3));
  // Compared with a tolerance, as the angle may not come back exact after being stored as a
  // rotation.
  EXPECT_NEAR(crate.transform().eulerAngles().y, 90, 1e-3);
  EXPECT_EQ(cargo->count, 3);
  EXPECT_FLOAT_EQ(cargo->weight, 2.5f);
  EXPECT_TRUE(cargo->fragile);
  EXPECT_EQ(cargo->label, "eggs");
  // The middle pair of "#ff8000" is hexadecimal 80, which is 128 of 255, or about 0.502.
  EXPECT_FLOAT_EQ(cargo->tint.g, 128 / 255.0f);
  EXPECT_EQ(cargo->codes, (std::vector<int>{4, 5}));
  EXPECT_EQ(cargo->next.get(), &lid);
  EXPECT_EQ(cargo->partner.get(), lid.GetComponent<TestCargo>());
  EXPECT_FALSE(lid.activeSelf());
  EXPECT_EQ(lid.GetComponent<TestCargo>()->count, 7) << "fields left out keep their defaults";
}

TEST_F(SceneFileTest, EnumsAreReadByNameOrNumberAndWrittenByName) {
  EmptyScene();
  auto roots = Build(R"([{"id": "a", "components": [{"type": "TestCargo", "size": "Large"}]},
                         {"id": "b", "components": [{"type": "TestCargo", "size": 4}]}])");
  EXPECT_EQ(roots[0]->GetComponent<TestCargo>()->size, TestCargo::Size::Large);
  EXPECT_EQ(roots[1]->GetComponent<TestCargo>()->size, TestCargo::Size::Large);
  const Json written = platform::SceneFile::Write(roots, assets_);
  // Object b was read from the number 4, so finding "Large" here shows that the written form does
  // not depend on how the value was authored.
  EXPECT_EQ(written[1]["components"][0]["size"], "Large");
}

TEST_F(SceneFileTest, TemplatesAreLoadedOnceFromTheContentFolderAndCloneIntoTheScene) {
  EmptyScene();
  auto roots = Build(R"([{"id": "a", "components": [{"type": "TestCargo", "model": "@templates/crate"}]},
                         {"id": "b", "components": [{"type": "TestCargo", "model": "@templates/crate"}]}])");
  auto* first = roots[0]->GetComponent<TestCargo>();
  auto* second = roots[1]->GetComponent<TestCargo>();
  ASSERT_TRUE(first->model);
  // The same pointer from two objects shows that the second reference reused the template that the
  // first one loaded.
  EXPECT_EQ(first->model.get(), second->model.get());
  auto& clone = scene().Instantiate(*first->model);
  EXPECT_EQ(clone.name(), "Crate(Clone)");
  // 12 comes from the template's file; a clone that lost its fields would show the default of 7.
  EXPECT_EQ(clone.GetComponent<TestCargo>()->count, 12);
  EXPECT_EQ(&clone.scene(), &scene());
}

struct BadFile {
  const char* objects;
  const char* expected;  // must appear in the message
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one SceneFileTest already has.
class SceneFileErrors : public SceneFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SceneFileErrors, NameTheFileTheObjectAndTheField) {
  EmptyScene();
  try {
    Build(GetParam().objects);
    FAIL() << "expected a content error";
  } catch (const platform::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().expected), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("town.json"), std::string::npos) << error.what();
  }
}

// The misspelt keys are deliberate: an unknown key must be refused, not skipped. The large numbers
// are ones that a careless conversion would let through: cut to 32 bits, 4000000000 becomes
// -294967296 and 18446744073709551615 becomes -1, both valid ints. 1e300 is a finite double but
// lies beyond the range of a float.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadFile{R"([{"id": "x", "components": [{"type": "NoSuchThing"}]}])",
                "object 'x' (#x): component 'NoSuchThing': unknown component type"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "cuont": 1}]}])",
                "component 'TestCargo': field 'cuont': no such field"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "count": "three"}]}])",
                "field 'count': expected a whole number"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "offset": [1, 2]}]}])",
                "field 'offset': expected a list of 3 numbers"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "next": "#nowhere"}]}])",
                "field 'next': no object with id nowhere"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "next": "nowhere"}]}])",
                "field 'next': expected a reference"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "model": "@templates/missing"}]}])",
                "asset '@templates/missing' not found"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "model": "@../outside"}]}])",
                "not a path inside the content folder"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "tint": "orange"}]}])",
                "field 'tint': expected a colour"},
        BadFile{R"([{"id": "x"}, {"id": "x"}])", "the id #x is used twice"},
        BadFile{R"([{"id": "x", "position": [0, "up", 0]}])", "field 'position': expected a number"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "partner": "#y"}]}, {"id": "y"}])",
                "object #y has no TestCargo"},
        BadFile{R"([{"id": "x", "postion": [1, 2, 3]}])", "object 'x' (#x): unknown key \"postion\""},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "seal": {"strenght": 1}}]}])",
                "field 'seal': unknown key \"strenght\""},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "count": 4000000000}]}])",
                "field 'count': expected a whole number from -2147483648 to 2147483647, found 4000000000"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "shelf": -1}]}])",
                "field 'shelf': expected a whole number from 0 to 255"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "count": 18446744073709551615}]}])",
                "field 'count': expected a whole number from"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "weight": 1e300}]}])",
                "field 'weight': expected a finite number"},
        BadFile{R"([{"id": "x", "position": [1e300, 0, 0]}])", "field 'position': expected a finite number"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "size": 9}]}])",
                "field 'size': expected one of Small, Large (or their numbers), found 9"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "size": "Huge"}]}])",
                "field 'size': expected one of Small, Large"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "size": 1.5}]}])", "field 'size': expected one of"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "crates": 200000000}]}])",
                "field 'crates': must be from 0 to 100, found 200000000"},
        BadFile{R"([{"id": "x", "components": [{"type": "TestCargo", "enabled": "yes"}]}])",
                "field 'enabled': expected true or false"}));

// A bad value may be megabytes long; the message quotes only its start.
TEST_F(SceneFileTest, AnErrorQuotesOnlyAShortExcerptOfTheBadValue) {
  EmptyScene();
  const std::string longText(1'000'000, 'z');
  try {
    Build(("[{\"id\": \"x\", \"components\": [{\"type\": \"TestCargo\", \"count\": \"" + longText + "\"}]}]").c_str());
    FAIL() << "expected a content error";
  } catch (const platform::ContentError& error) {
    // The limit covers the whole message, with file, object and field names. The search below for
    // an opening quote and a few letters shows that the excerpt starts at the beginning of the
    // value.
    EXPECT_LT(std::string(error.what()).size(), 300u);
    EXPECT_NE(std::string(error.what()).find("\"zzzz"), std::string::npos) << error.what();
  }
}

TEST_F(SceneFileTest, AMalformedFileIsNamedWithItsParseError) {
  const auto path = std::filesystem::temp_directory_path() / "townspot-malformed.json";
  // The text ends inside the objects list, so the parser runs out of input.
  std::ofstream(path) << "{\"kind\": \"scene\", \"objects\": [";
  EmptyScene();
  try {
    // Build would not do here, since its own Json::parse would throw before SceneFile saw the
    // text. LoadScene reads the file itself and must turn the parse error into a ContentError that
    // gives the full path.
    platform::SceneFile::LoadScene(path, scene(), assets_);
    FAIL() << "expected a content error";
  } catch (const platform::ContentError& error) {
    EXPECT_NE(std::string(error.what()).find(path.string() + ": not valid JSON"), std::string::npos) << error.what();
  }
  std::filesystem::remove(path);
}

}  // namespace
