#include "games/sudoku/rules/daily_tasks.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>
#include <set>

#include "games/sudoku/rules/hints.h"
#include "games/sudoku/rules/hurdle_tick.h"
#include "games/sudoku/rules/progress.h"
#include "games/sudoku/rules/memory_stores.h"
#include "games/sudoku/rules/sudoku_keys.h"

namespace shudu {
namespace {

// Local noon of a calendar day, so that "the same day" does not depend on the time zone.
int64_t Noon(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

struct Fixture {
  MemoryKeyValueStore kv;
  MemoryKeyValueStore config;
  HurdleTickBook backup;
  CUserDefaultCfg cfg{kv, backup};
  std::mt19937 engine{1234};
  RandomRange random = [this](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(engine);
  };
};

TEST(SudokuTasks, DrawOncePerDayWithinTheOpenLevels) {
  Fixture f;
  f.cfg.SetFinish(2, 0, 40);  // beginner: 40 open; intermediate and master only the first nine
  const int64_t day1 = Noon(2026, 3, 10);
  ASSERT_TRUE(DrawDailyTasksIfDue(f.config, f.cfg, day1, f.random));
  EXPECT_EQ(f.config.GetInt(kKeyTaskTime, 0), static_cast<int>(day1));
  const int counts[] = {3, 2, 1};
  const int limits[] = {40, 9, 9};
  std::vector<int> first[3];
  for (int d = 0; d < 3; ++d) {
    first[d] = TaskLevels(f.config, d);
    ASSERT_EQ(first[d].size(), static_cast<size_t>(counts[d]));
    EXPECT_TRUE(std::is_sorted(first[d].begin(), first[d].end()));
    EXPECT_EQ(std::set<int>(first[d].begin(), first[d].end()).size(), first[d].size());
    for (int level : first[d]) {
      EXPECT_GE(level, 1);
      EXPECT_LE(level, limits[d]);
      EXPECT_FALSE(IsTaskLevelDone(f.config, d, level));
    }
    EXPECT_FALSE(TaskRewardClaimed(f.config, d));
  }
  // Later the same day: no new draw.
  EXPECT_FALSE(DrawDailyTasksIfDue(f.config, f.cfg, day1 + 3 * 3600, f.random));
  for (int d = 0; d < 3; ++d) EXPECT_EQ(TaskLevels(f.config, d), first[d]);
}

TEST(SudokuTasks, CreditClaimAndTheBox) {
  Fixture f;
  DrawDailyTasksIfDue(f.config, f.cfg, Noon(2026, 3, 10), f.random);
  const auto levels = TaskLevels(f.config, 1);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_FALSE(TaskBoxVisible(f.config));
  EXPECT_EQ(ClaimTaskReward(f.config, f.kv, 1), 0);  // not done yet
  EXPECT_EQ(FirstUndoneTaskLevel(f.config, 1), levels[0]);

  CreditTaskLevel(f.config, 3, 1, levels[0]);  // an X level does not count
  EXPECT_EQ(FirstUndoneTaskLevel(f.config, 1), levels[0]);
  CreditTaskLevel(f.config, 2, 1, levels[0]);
  EXPECT_EQ(FirstUndoneTaskLevel(f.config, 1), levels[1]);
  EXPECT_FALSE(AllTasksDone(f.config, 1));
  CreditTaskLevel(f.config, 2, 1, levels[1]);
  EXPECT_TRUE(AllTasksDone(f.config, 1));
  EXPECT_EQ(FirstUndoneTaskLevel(f.config, 1), 0);
  EXPECT_TRUE(TaskBoxVisible(f.config));

  EXPECT_EQ(ClaimTaskReward(f.config, f.kv, 1), 5);
  EXPECT_EQ(f.kv.GetInt(kKeyHintCount, 0), 3 + 5);
  EXPECT_TRUE(TaskRewardClaimed(f.config, 1));
  EXPECT_FALSE(TaskBoxVisible(f.config));
  EXPECT_EQ(ClaimTaskReward(f.config, f.kv, 1), 0);  // once only
  EXPECT_EQ(f.kv.GetInt(kKeyHintCount, 0), 8);
}

TEST(SudokuTasks, RewardsByDifficultyAndANewDayLosesUnclaimedRewards) {
  const int rewards[] = {3, 8};
  const int difficulties[] = {0, 2};
  for (int i = 0; i < 2; ++i) {
    Fixture f;
    f.kv.SetInt(kKeyHintCount, 0);
    const int d = difficulties[i];
    DrawDailyTasksIfDue(f.config, f.cfg, Noon(2026, 5, 1), f.random);
    for (int level : TaskLevels(f.config, d)) CreditTaskLevel(f.config, 2, d, level);
    EXPECT_EQ(ClaimTaskReward(f.config, f.kv, d), rewards[i]);
    EXPECT_EQ(f.kv.GetInt(kKeyHintCount, -1), rewards[i]);
  }

  Fixture f;
  DrawDailyTasksIfDue(f.config, f.cfg, Noon(2026, 5, 1), f.random);
  for (int level : TaskLevels(f.config, 0)) CreditTaskLevel(f.config, 2, 0, level);
  ASSERT_TRUE(TaskBoxVisible(f.config));
  ASSERT_TRUE(DrawDailyTasksIfDue(f.config, f.cfg, Noon(2026, 5, 2), f.random));
  EXPECT_FALSE(AllTasksDone(f.config, 0));
  EXPECT_FALSE(TaskBoxVisible(f.config));
  EXPECT_EQ(ClaimTaskReward(f.config, f.kv, 0), 0);
}

TEST(SudokuTasks, TheDrawFollowsTheRandomSource) {
  // t + 1 distinct levels are drawn one by one, each from 1..j for j = m - t .. m, and a level
  // drawn twice gives way to j; the first t of them, sorted, are the tasks. With a source that
  // always answers its upper bound the draw is m - t .. m.
  Fixture f;
  RandomRange top = [](int, int high) { return high; };
  DrawTasksFor(f.config, 0, 20, top);
  EXPECT_EQ(TaskLevels(f.config, 0), (std::vector<int>{17, 18, 19}));
  // Always the lower bound: 1, and then each j in turn.
  RandomRange bottom = [](int low, int) { return low; };
  DrawTasksFor(f.config, 1, 20, bottom);
  EXPECT_EQ(TaskLevels(f.config, 1), (std::vector<int>{1, 19}));
  EXPECT_EQ(TaskCountOf(3), 0);
  EXPECT_EQ(TaskRewardOf(2), 8);
}

// However large the open count, the draw asks the random source only a few times.
// Values a damaged store may hold, read back as what they can mean.
TEST(SudokuDamagedValues, HintCountsSaturateAndNeverGoBelowNone) {
  const struct {
    int stored, delta, after;
  } cases[] = {
      {2147483647, 3, 2147483647}, {2147483600, 100, 2147483647}, {-5, 0, 0},
      {-5, 3, 3}, {0, -1, 0}, {-2147483647 - 1, -1, 0}, {7, -1, 6},
  };
  for (const auto& c : cases) {
    MemoryKeyValueStore kv;
    kv.SetInt(kKeyHintCount, c.stored);
    EXPECT_EQ(TishiCb(kv, c.delta), c.after) << c.stored << " " << c.delta;
    EXPECT_EQ(GetHintCount(kv), c.after);
  }
  // The reward of a day's tasks on a count at the largest int.
  Fixture f;
  const int total = TotalLevelCount(2, 0, g_vctUpdateCount);
  for (int k = 0; k < 3; ++k) {
    f.config.SetInt(KeyTaskLevel(2, 0, k), k + 1);
    f.config.SetInt(KeyTaskFinished(2, 0, k + 1), 1);
  }
  ASSERT_GE(total, 3);
  f.kv.SetInt(kKeyHintCount, 2147483646);
  EXPECT_EQ(ClaimTaskReward(f.config, f.kv, 0), 3);
  EXPECT_EQ(GetHintCount(f.kv), 2147483647);
}

TEST(SudokuDamagedValues, TaskLevelsNoListHoldsAreNoTasks) {
  Fixture f;
  const int total = TotalLevelCount(2, 0, g_vctUpdateCount);
  f.config.SetInt(KeyTaskLevel(2, 0, 0), -4);
  f.config.SetInt(KeyTaskLevel(2, 0, 1), total + 1);
  f.config.SetInt(KeyTaskLevel(2, 0, 2), total);
  EXPECT_EQ(TaskLevels(f.config, 0), (std::vector<int>{0, 0, total}));
  EXPECT_EQ(FirstUndoneTaskLevel(f.config, 0), total);
  EXPECT_FALSE(AllTasksDone(f.config, 0)) << "damaged tasks cannot be done";
}

TEST(SudokuTasks, AHugeOpenCountCostsAFewDraws) {
  Fixture f;
  int asked = 0;
  RandomRange counted = [&](int low, int high) {
    ++asked;
    return std::uniform_int_distribution<int>(low, high)(f.engine);
  };
  DrawTasksFor(f.config, 0, 2147483647, counted);
  EXPECT_LE(asked, 4);
  const auto levels = TaskLevels(f.config, 0);
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
  EXPECT_EQ(std::set<int>(levels.begin(), levels.end()).size(), 3u);
  for (int level : levels) {
    EXPECT_GE(level, 1);
    EXPECT_LE(level, TotalLevelCount(2, 0, g_vctUpdateCount)) << "never a level that no list holds";
  }
}

// Every set of t + 1 levels is equally likely, as with a shuffle of the whole range.
TEST(SudokuTasks, EveryLevelIsEquallyLikelyToBeDrawn) {
  Fixture f;
  std::vector<int> seen(10, 0);
  for (int i = 0; i < 9000; ++i) {
    DrawTasksFor(f.config, 2, 9, f.random);  // master: one task, two drawn
    ++seen[f.config.GetInt(KeyTaskLevel(2, 2, 0), 0)];
  }
  // The smaller of two distinct levels of 1..9 is k with probability (9 - k) / 36.
  for (int k = 1; k <= 9; ++k) EXPECT_NEAR(seen[k], 9000.0 * (9 - k) / 36, 150) << k;
}

}  // namespace
}  // namespace shudu
