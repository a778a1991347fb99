/*
 * Checks the daily town's calendar and streak rules and how a level's best result is kept. Dates
 * go from text to a day number, with 1970-01-01 as day 0, and back to text. The streak and
 * best-result tests gather their writes in a PreferenceBatch and commit it with WriteBatch before
 * asking for the answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "level/DailyTown.h"
#include "level/LevelResults.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineFixture;

TEST(DailyTownDates, ReadsRealDatesOnlyAndWritesThemBack) {
  EXPECT_EQ(DailyTown::ParseDate("1970-01-01"), 0);
  EXPECT_EQ(DailyTown::ParseDate("1970-01-02"), 1);
  // 2024 is a leap year, so 29 February lies between the two dates and they are 2 days apart; in
  // 2023 they are neighbours.
  EXPECT_EQ(DailyTown::ParseDate("2024-03-01").value() - DailyTown::ParseDate("2024-02-28").value(), 2);
  EXPECT_EQ(DailyTown::ParseDate("2023-03-01").value() - DailyTown::ParseDate("2023-02-28").value(), 1);
  for (const char* bad : {"", "2026-02-30", "2026-13-01", "2026-1-01", "26-01-01", "2026/01/01", "2026-01-01x",
                          "2026-01-0a", "today"})
    EXPECT_EQ(DailyTown::ParseDate(bad), std::nullopt) << bad;
  // 1969-12-31 is day -1, so a negative day number is a real date and not a sign of failure.
  for (const char* date : {"1970-01-01", "2000-02-29", "2026-12-23", "1969-12-31"})
    EXPECT_EQ(DailyTown::DateText(DailyTown::ParseDate(date).value()), date);
}

class DailyStreak : public EngineFixture {
 protected:
  void Play(std::int32_t day) {
    platform::PreferenceBatch batch;
    DailyTown::RecordPlayed(day, batch);
    platform::PlayerPrefs::WriteBatch(batch);
  }
};

TEST_F(DailyStreak, CountsDaysInARowAndStartsAgainAfterAGap) {
  struct Case {
    std::vector<std::int32_t> played;
    std::int32_t today;
    std::int32_t streak;
  };
  // A day not yet played doesn't break the streak: {100} still gives 1 on day 101 but 0 on 102.
  // Playing 99 three times counts once.
  for (const Case& c : {Case{{}, 100, 0}, Case{{100}, 100, 1}, Case{{100}, 101, 1}, Case{{100}, 102, 0},
                        Case{{98, 99, 100}, 100, 3}, Case{{98, 99, 100}, 101, 3}, Case{{98, 99, 99, 99, 100}, 100, 3},
                        Case{{98, 99, 101, 102}, 102, 2}, Case{{98, 99, 100}, 110, 0}}) {
    // The cases share one fixture, so days left by the case before would add to this streak.
    platform::PlayerPrefs::DeleteAll();
    for (std::int32_t day : c.played) Play(day);
    std::string days;
    for (std::int32_t day : c.played) days += std::to_string(day) + " ";
    EXPECT_EQ(DailyTown::Streak(c.today), c.streak) << "played " << days << "asked on " << c.today;
  }
}

class BestResults : public EngineFixture {};

TEST_F(BestResults, KeepTheMostStarsThenTheQuickestThenTheFewestWrongTaps) {
  const std::string key = LevelResults::CatalogueKey(3);
  EXPECT_FALSE(LevelResults::Best(key));
  struct Case {
    LevelResult play;
    bool newBest;
    LevelResult bestAfter;
  };
  auto record = [&](const LevelResult& play) {
    platform::PreferenceBatch batch;
    const auto recorded = LevelResults::Record(key, play, batch);
    platform::PlayerPrefs::WriteBatch(batch);
    return recorded;
  };
  // With nothing to beat, a first play becomes the stored best without being reported as a new
  // one.
  const auto first = record({2, 50'000, 4});
  EXPECT_FALSE(first.earlierBest);
  EXPECT_FALSE(first.newBest);
  // Order matters, as each play meets the best left by those before it. 60'000 ms loses to 50'000
  // despite no wrong taps, and three stars win even at 90'000.
  for (const Case& c : {Case{{2, 60'000, 0}, false, {2, 50'000, 4}}, Case{{2, 40'000, 5}, true, {2, 40'000, 5}},
                        Case{{2, 40'000, 3}, true, {2, 40'000, 3}}, Case{{3, 90'000, 0}, true, {3, 90'000, 0}},
                        Case{{1, 10'000, 0}, false, {3, 90'000, 0}}}) {
    const auto recorded = record(c.play);
    EXPECT_TRUE(recorded.earlierBest);
    EXPECT_EQ(recorded.newBest, c.newBest) << c.play.milliseconds;
    const auto best = LevelResults::Best(key).value();
    EXPECT_EQ(std::tuple(best.stars, best.milliseconds, best.wrongTaps),
              std::tuple(c.bestAfter.stars, c.bestAfter.milliseconds, c.bestAfter.wrongTaps));
  }
  EXPECT_FALSE(LevelResults::Best(LevelResults::CatalogueKey(4))) << "each level keeps its own";
}

}  // namespace
