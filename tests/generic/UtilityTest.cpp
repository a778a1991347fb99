/*
 * Tests the static helpers of Generic::Utility: time formatting, splitting a total into random
 * parts or index ranges, random numbers, the log switch and random points on a plane. For the
 * number helpers the tests seed platform::Random, then either replay the same draws by hand or
 * check limits that must hold for every draw. The point tests use EngineFixture, because a plane
 * is a game object whose transform places the points in the world.
 */
#include "generic/Utility.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/MeshFilter.h"
#include "platform/core/Random.h"
#include "support/EngineFixture.h"

namespace {

using Generic::Utility;
using Range = Utility::IndexRange;

TEST(UtilityFormatTime, WritesTwoDigitMinutesAndSecondsOrSecondsAlone) {
  struct Case {
    float time;
    int returnType;
    const char* text;
  };
  // Fractions are cut off, not rounded, so 75.9 gives 01:15. Return type 0 writes minutes and
  // seconds; 1 and 7 write seconds alone. Division truncates towards zero, so -65 splits into -1
  // and -5, each with its own sign. NaN counts as zero, and the clamped 2147483647 is 35791394 *
  // 60 + 7.
  const Case cases[] = {
      {75.9f, 0, "01:15"},   {75.9f, 1, "15"},     {5, 0, "00:05"},    {6005, 0, "100:05"},
      {-65, 0, "-01:-05"},   {-65, 7, "-05"},      {59.99f, 0, "00:59"}, {0, 0, "00:00"},
      {std::nanf(""), 0, "00:00"}, {1e20f, 0, "35791394:07"},  // clamped to the largest int
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + " / " + std::to_string(c.returnType));
    EXPECT_EQ(Utility::FormatTime(c.time, c.returnType), c.text);
  }
}

TEST(UtilityMagicNumberGenerate, FixedCasesGiveTheirOnlyPossibleParts) {
  platform::Random::Seed(5);
  // The last part is at least 5, which leaves the first no more than 7 - 5 = 2, also its minimum.
  // Every draw must therefore agree.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Utility::MagicNumberGenerate(7, 2), (std::vector<int>{2, 5}));
  for (int total : {1, 9, -4}) EXPECT_EQ(Utility::MagicNumberGenerate(total, 1), std::vector<int>{total});
  // A total of zero gives zero parts, so the minimum of 2 does not hold here.
  EXPECT_EQ(Utility::MagicNumberGenerate(0, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(Utility::MagicNumberGenerate(12, 0).empty());
  EXPECT_TRUE(Utility::MagicNumberGenerate(12, -3).empty());
}

TEST(UtilityMagicNumberGenerate, PartsOfAHundredStayInTheirRangesAndReachTheirEnds) {
  platform::Random::Seed(77);
  // Both start outside the possible range of 2 to 32, so the first draw replaces them.
  int lowestFirst = 1000, highestFirst = 0;
  for (int draw = 0; draw < 3000; ++draw) {
    const std::vector<int> r = Utility::MagicNumberGenerate(100, 4);
    ASSERT_EQ(r.size(), 4u);
    ASSERT_GE(r[0], 2);
    ASSERT_LE(r[0], 32);
    ASSERT_GE(r[1], 2);
    // 93 is 100 - 2 - 5, which leaves room for a third part of at least 2 and a last of at least
    // 5. For the third part only the last is still to come, hence 95.
    ASSERT_LE(r[1], std::min(93 - r[0], 49));
    ASSERT_GE(r[2], 2);
    ASSERT_LE(r[2], 95 - r[0] - r[1]);
    ASSERT_GE(r[3], 5);
    ASSERT_EQ(r[0] + r[1] + r[2] + r[3], 100);
    lowestFirst = std::min(lowestFirst, r[0]);
    highestFirst = std::max(highestFirst, r[0]);
  }
  // The first range is 2 to 33 with 33 excluded: both ends occur, nothing beyond.
  EXPECT_EQ(lowestFirst, 2);
  EXPECT_EQ(highestFirst, 32);
}

TEST(UtilityMagicNumberGenerate, EveryPartIsAtLeastTwoAndThePartsAddUpWithinTheBound) {
  platform::Random::Seed(3);
  // Each total exceeds what the smallest parts need, 2 * (count - 1) + 5: 20 in 5 needs 13 and
  // 1000 in 30 needs 63.
  const std::pair<int, int> cases[] = {{10, 2}, {20, 5}, {50, 3}, {1000, 30}, {2000000, 7}};
  for (auto [total, count] : cases) {
    SCOPED_TRACE(std::to_string(total) + " in " + std::to_string(count));
    for (int draw = 0; draw < 200; ++draw) {
      const std::vector<int> parts = Utility::MagicNumberGenerate(total, count);
      long long sum = 0;
      for (int part : parts) {
        ASSERT_GE(part, 2);
        sum += part;
      }
      ASSERT_EQ(sum, total);
    }
  }
}

TEST(UtilityGetPartitionIndexRange, CutsZeroToTotalIntoConsecutiveRanges) {
  platform::Random::Seed(9);
  // The ranges are running sums of the parts: 2 and 5 become 0 to 2 and 2 to 7.
  EXPECT_EQ(Utility::GetPartitionIndexRange(7, 2), (std::vector<Range>{{0, 2}, {2, 7}}));
  // Below the bound the parts come from empty ranges (2 each) and the last takes the rest.
  EXPECT_EQ(Utility::GetPartitionIndexRange(5, 3), (std::vector<Range>{{0, 2}, {2, 4}, {4, 5}}));
  EXPECT_TRUE(Utility::GetPartitionIndexRange(5, 0).empty());
  for (int draw = 0; draw < 100; ++draw) {
    const std::vector<Range> ranges = Utility::GetPartitionIndexRange(100, 4);
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges.front().x, 0);
    EXPECT_EQ(ranges.back().y, 100);
    for (std::size_t i = 0; i + 1 < ranges.size(); ++i) EXPECT_EQ(ranges[i].y, ranges[i + 1].x);
  }
}

TEST(UtilityGetRandom, DrawsFromTheSharedRandomSource) {
  platform::Random::Seed(21);
  std::vector<float> fromUtility;
  for (int i = 0; i < 20; ++i) {
    // Each call moves the shared generator on, so the replay below must alternate int and float
    // draws in the same order. The small ints convert to float exactly, which allows comparison
    // with EXPECT_EQ.
    fromUtility.push_back(static_cast<float>(Utility::GetRandom(-3, 4)));
    fromUtility.push_back(Utility::GetRandom(1.5f, 2.5f));
  }
  platform::Random::Seed(21);
  for (std::size_t i = 0; i < fromUtility.size(); i += 2) {
    EXPECT_EQ(fromUtility[i], static_cast<float>(platform::Random::Range(-3, 4)));
    EXPECT_EQ(fromUtility[i + 1], platform::Random::Range(1.5f, 2.5f));
  }
  // An empty range gives back its lower end.
  EXPECT_EQ(Utility::GetRandom(6, 6), 6);
}

TEST(UtilityDebugSwitch, TurnsTheWholeLogOffAndOnAgain) {
  platform::LogCapture capture;
  Utility::Enable_Disable_Debug(false);
  platform::Log::Error("dropped");
  // The switch acts on the whole log, so leaving it off would also silence the tests that run
  // later.
  Utility::Enable_Disable_Debug(true);
  platform::Log::Info("kept");
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].text, "kept");
}

class UtilityRandomPoint : public testing_support::EngineFixture {
 protected:
  // The returned object belongs to the scene, so the reference must not be used after that scene
  // is replaced.
  platform::GameObject& Plane(std::vector<platform::Vector3> vertices) {
    platform::GameObject& object = EmptyScene().CreateGameObject("Floor");
    object.AddComponent<platform::MeshFilter>().vertices = std::move(vertices);
    return object;
  }
};

TEST_F(UtilityRandomPoint, SpreadsPointsOverTheWholePlaneInWorldSpace) {
  platform::GameObject& plane = Plane(platform::MeshFilter::PlaneVertices());
  plane.transform().SetLocalPosition({10, 2, 0});
  plane.transform().SetLocalScale({2, 1, 3});  // 20 x 30 metres, centred on (10, 2, 0)
  int quadrants[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4000; ++i) {
    const platform::Vector3 p = Utility::GetRandomPointOnPlane(plane);
    ASSERT_NEAR(p.y, 2.0f, 1e-5f);
    ASSERT_GE(p.x, 0.0f - 1e-4f);
    ASSERT_LE(p.x, 20.0f + 1e-4f);
    ASSERT_GE(p.z, -15.0f - 1e-4f);
    ASSERT_LE(p.z, 15.0f + 1e-4f);
    // Adding 1 for the right half and 2 for the far half numbers the quarters 0 to 3: x = 15, z =
    // -3 counts in 1, and x = 15, z = 3 in 3.
    ++quadrants[(p.x > 10 ? 1 : 0) + (p.z > 0 ? 2 : 0)];
  }
  // An even spread puts 1000 points in each quarter with a standard deviation of about 27. This
  // test sets no seed, so the margin of 150 has to absorb chance.
  for (int count : quadrants) EXPECT_NEAR(count, 1000, 150);
}

TEST_F(UtilityRandomPoint, NeedsAMeshOfAtLeast121Vertices) {
  platform::GameObject& bare = EmptyScene().CreateGameObject("Bare");
  // A missing mesh is an invalid argument, while a mesh that is too small is an index error, as
  // checked below.
  EXPECT_THROW(Utility::GetRandomPointOnPlane(bare), std::invalid_argument);
  std::vector<platform::Vector3> tooFew = platform::MeshFilter::PlaneVertices();
  // Drops one of the 121 vertices, which gives 120, the largest count that is still refused.
  tooFew.pop_back();
  platform::GameObject& small = Plane(tooFew);
  try {
    Utility::GetRandomPointOnPlane(small);
    FAIL() << "expected std::out_of_range";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "the mesh of 'Floor' has 120 vertices; a plane of 11 x 11 (121) is needed");
  }
}

TEST(UtilityRandomPointOfAnyValue, IsNotImplemented) {
  // The static type std::any selects this overload rather than the one for game objects. Empty,
  // int and string contents must all give the same error.
  for (const std::any& value : {std::any(), std::any(3), std::any(std::string("room"))}) {
    try {
      Utility::GetRandomPointOnPlane(value);
      FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), "The method or operation is not implemented.");
    }
  }
}

}  // namespace
