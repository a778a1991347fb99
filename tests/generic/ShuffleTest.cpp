/*
 * Tests the shuffles and random picks for fairness, for keeping their elements and for the number
 * of draws they take. ShuffleForm puts different containers and generators behind one pair of
 * functions, so the same statistical checks run over every form: seed, shuffle three ints, inspect
 * the order. CustomUtlity draws from the shared platform::Random, which the tests reseed to replay
 * a sequence, while Utility::Shuffle has a generator of its own that needs a separate way in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "generic/CustomUtlity.h"
#include "generic/Utility.h"
#include "platform/core/Random.h"

namespace Generic {
// Lets the tests seed the template's own generator, which a run seeds from the clock.
struct UtilityTestAccess {
  static void SeedRng(std::mt19937::result_type seed) { Utility::rng().seed(seed); }
};
}  // namespace Generic

namespace {

using Three = std::array<int, 3>;

// The seed function must reset the generator that the shuffle beside it draws from, or the results
// would not be repeatable.
struct ShuffleForm {
  const char* name;
  std::function<void(unsigned seed)> seed;
  std::function<Three(Three)> shuffle;
};

void SeedShared(unsigned seed) { platform::Random::Seed(seed); }

// Each lambda gets its Three by value, so shuffling in place leaves the caller's array alone.
std::vector<ShuffleForm> Forms() {
  return {
      {"CustomUtlity list", SeedShared,
       [](Three in) {
         std::vector<int> list(in.begin(), in.end());
         CustomUtlity::Shuffle(list);
         return Three{list[0], list[1], list[2]};
       }},
      {"CustomUtlity std::array", SeedShared,
       [](Three in) {
         CustomUtlity::Shuffle(in);
         return in;
       }},
      {"CustomUtlity built-in array", SeedShared,
       [](Three in) {
         int array[3] = {in[0], in[1], in[2]};
         CustomUtlity::Shuffle(array);
         return Three{array[0], array[1], array[2]};
       }},
      {"Utility list", Generic::UtilityTestAccess::SeedRng,
       [](Three in) {
         std::vector<int> list(in.begin(), in.end());
         Generic::Utility::Shuffle(list);
         return Three{list[0], list[1], list[2]};
       }},
  };
}

// Pearson's statistic over the six orders of three elements.
double ChiSquareOfOrders(const ShuffleForm& form, int shuffles) {
  form.seed(2024);
  std::map<Three, int> seen;
  // Each shuffle starts from 0, 1, 2, so the result itself names the permutation and can serve as
  // the map key.
  for (int i = 0; i < shuffles; ++i) ++seen[form.shuffle({0, 1, 2})];
  EXPECT_EQ(seen.size(), 6u) << form.name;
  // For 12000 shuffles this is 2000 per order; an order seen 2100 times adds 100 * 100 / 2000 = 5
  // to the statistic.
  const double expected = shuffles / 6.0;
  double chiSquare = 0;
  for (const auto& [order, count] : seen) chiSquare += (count - expected) * (count - expected) / expected;
  // An order that never came up has no map entry. Its term, (0 - expected) squared over expected,
  // equals expected and is added here.
  return chiSquare + (6 - static_cast<double>(seen.size())) * expected;
}

TEST(Shuffle, EveryOrderOfThreeIsEquallyLikely) {
  // Seeded, so never flaky; 20.5 is the 0.1 % point of chi-square with 5 degrees
  // of freedom. Swapping with any index (the classic biased shuffle) scores about 150 here.
  for (const ShuffleForm& form : Forms()) {
    SCOPED_TRACE(form.name);
    EXPECT_LT(ChiSquareOfOrders(form, 12000), 20.5);
  }
}

TEST(Shuffle, KeepsEveryElement) {
  for (const ShuffleForm& form : Forms()) {
    SCOPED_TRACE(form.name);
    form.seed(8);
    Three out = form.shuffle({4, 9, 6});
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (Three{4, 6, 9}));
  }
}

TEST(CustomUtlityShuffle, TwoElementsDrawOnceAndSwapHalfTheTime) {
  platform::Random::Seed(31);
  std::vector<char> pair = {'a', 'b'};
  CustomUtlity::Shuffle(pair);
  // The bits drawn next show how far the shuffle moved the generator. Reseeding and making one
  // Range(0, 2) draw by hand must lead to the same bits, so exactly one draw was taken.
  const std::uint64_t afterShuffle = platform::Random::NextBits();
  platform::Random::Seed(31);
  const bool swapped = platform::Random::Range(0, 2) == 0;
  EXPECT_EQ(afterShuffle, platform::Random::NextBits());
  EXPECT_EQ(pair, swapped ? (std::vector<char>{'b', 'a'}) : (std::vector<char>{'a', 'b'}));

  int swaps = 0;
  for (int i = 0; i < 4000; ++i) {
    std::vector<char> again = {'a', 'b'};
    CustomUtlity::Shuffle(again);
    swaps += again[0] == 'b';
  }
  // A fair coin over 4000 trials has a standard deviation of about 32, so 150 allows more than
  // four of them.
  EXPECT_NEAR(swaps, 2000, 150);
}

TEST(CustomUtlityShuffle, FewerThanTwoElementsDrawNothing) {
  platform::Random::Seed(12);
  const std::uint64_t first = platform::Random::NextBits();
  platform::Random::Seed(12);
  std::vector<int> empty;
  std::vector<int> one = {5};
  std::array<int, 1> single = {6};
  CustomUtlity::Shuffle(empty);
  CustomUtlity::Shuffle(one);
  CustomUtlity::Shuffle(single);
  // Getting the first value of seed 12 here shows that none of the three shuffles advanced the
  // generator.
  EXPECT_EQ(platform::Random::NextBits(), first);
  EXPECT_EQ(one, std::vector<int>{5});
}

TEST(CustomUtlityRandom, PicksTheElementAtASharedSourceDraw) {
  const std::vector<int> list = {10, 20, 30, 40};
  const std::array<int, 4> array = {1, 2, 3, 4};
  platform::Random::Seed(44);
  std::vector<int> picks;
  for (int i = 0; i < 10; ++i) picks.push_back(CustomUtlity::Random(list) + CustomUtlity::Random(array));
  platform::Random::Seed(44);
  for (int pick : picks) {
    const int fromList = list[static_cast<std::size_t>(platform::Random::Range(0, 4))];
    EXPECT_EQ(pick, fromList + array[static_cast<std::size_t>(platform::Random::Range(0, 4))]);
  }
}

TEST(CustomUtlityRandom, AnEmptyCollectionIsAnIndexError) {
  std::vector<std::string> list;
  std::array<int, 0> array{};
  try {
    CustomUtlity::Random(list);
    // ADD_FAILURE does not leave the test, so the array case below still runs if the list case
    // fails.
    ADD_FAILURE() << "expected std::out_of_range";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(),
                 "Index was out of range. Must be non-negative and less than the size of the collection.");
  }
  try {
    CustomUtlity::Random(array);
    ADD_FAILURE() << "expected std::out_of_range";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Index was outside the bounds of the array.");
  }
}

}  // namespace
