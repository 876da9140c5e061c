// Grades, the result layer's progress and the player's records in the store.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "games/arithmetic/rules/grades.h"
#include "games/arithmetic/rules/records.h"
#include "games/arithmetic/rules/round.h"

namespace susuan {
namespace {

// Checks the scoring rules with plain expected numbers, from points in a round to totals, grades,
// the progress bar and best times. The grade and progress tests call pure functions, while the
// record tests run SSMyUserHelper over this in-memory store and then look at the raw keys. Each
// test builds its own store, so nothing carries over between tests.
class MemoryStore : public IIntStore {
 public:
  int GetInt(const std::string& key, int def) override {
    auto it = ints.find(key);
    // A missing key yields def without being inserted, so the map's size counts only what was
    // really written.
    return it == ints.end() ? def : it->second;
  }
  void SetInt(const std::string& key, int v) override { ints[key] = v; }
  bool GetBool(const std::string& key, bool def) override {
    auto it = ints.find(key);
    return it == ints.end() ? def : it->second != 0;
  }
  // Flags share the integer map as 0 or 1, which is why the first-run flag counts among the 13
  // entries.
  void SetBool(const std::string& key, bool v) override { ints[key] = v; }
  std::map<std::string, int> ints;
};

TEST(Grades, EachThresholdStartsItsGradeAndLowTotalsKeepTheStoredOne) {
  // Pairs sit on both sides of each threshold, such as 49 and 50, to catch a comparison that is
  // off by one.
  const std::pair<int, int> steps[] = {{49, 0},   {50, 1},   {199, 1},   {200, 2},   {499, 2},
                                       {500, 3},  {999, 3},  {1000, 4},  {1999, 4},  {2000, 5},
                                       {4999, 5}, {5000, 6}, {9999, 6},  {10000, 7}, {49999, 7},
                                       {50000, 8}, {900000, 8}};
  for (auto [total, grade] : steps) EXPECT_EQ(GradeForTotal(total, 0), grade) << total;
  // 10 is below the first threshold of 50, so the grade passed in comes back instead of 0.
  EXPECT_EQ(GradeForTotal(10, 3), 3);
  // The threshold of a grade is the total at which the next one starts.
  EXPECT_EQ(ThresholdOf(0), 50);
  EXPECT_EQ(ThresholdOf(7), 50000);
  EXPECT_EQ(std::string(LevelGradePicture(8)), "susuan_typeselect/professor.png");
  EXPECT_EQ(std::string(ResultGradePicture(0)), "susuanover/kindergarten.png");
}

TEST(Progress, RunsFromTheOldTotalAgainstTheThresholdOfTheGradeBefore) {
  // 40 + 18: against 50, the bar ends full, the grade goes to 1.
  Progress p = ProgressOf(40, 0, 18);
  EXPECT_EQ(p.counterStart, 40);
  EXPECT_EQ(p.newTotal, 58);
  EXPECT_EQ(p.threshold, 50);
  // 40/50 is 0.8; the end would be 58/50 = 1.16 and is capped at 1.
  EXPECT_FLOAT_EQ(p.barStart, 0.8f);
  EXPECT_FLOAT_EQ(p.barEnd, 1.0f);
  EXPECT_EQ(p.gradeAfter, 1);
  EXPECT_TRUE(p.gradeChanges());
  // The 1.5 seconds are shared among the 18 points, about 0.083 each.
  EXPECT_FLOAT_EQ(p.stepSeconds(), 1.5f / 18);
  // 190 + 18: grade 1 against 200, then grade 2.
  p = ProgressOf(190, 1, 18);
  EXPECT_EQ(p.threshold, 200);
  EXPECT_EQ(p.gradeAfter, 2);
  EXPECT_TRUE(p.gradeChanges());
  // A game that does not reach the threshold changes no grade.
  p = ProgressOf(60, 1, 4);
  EXPECT_FALSE(p.gradeChanges());
  EXPECT_FLOAT_EQ(p.barEnd, 64.f / 200);
}

TEST(Progress, AFirstGameCountsFromZero) {
  // With nothing stored the counter starts at 0, so a game worth 0 reads 0/50, not 1/50.
  Progress p = ProgressOf(0, 0, 0);
  EXPECT_EQ(p.counterStart, 0);
  EXPECT_FLOAT_EQ(p.barStart, 0.f);
  EXPECT_FLOAT_EQ(p.barEnd, 0.f);
  // With no points the step must be 0, not 1.5 divided by zero.
  EXPECT_FLOAT_EQ(p.stepSeconds(), 0.f);
  p = ProgressOf(0, 0, 4);
  EXPECT_EQ(p.counterStart, 0);
  EXPECT_FLOAT_EQ(p.barEnd, 4.f / 50);
}

TEST(Progress, AtTheTopGradeTheLastThresholdHoldsAndTheBarStaysFull) {
  Progress p = ProgressOf(60000, 8, 18);
  // No grade follows 8, so 50000 stays the divisor and 60000/50000 = 1.2 is capped to a full bar.
  EXPECT_EQ(p.threshold, 50000);
  EXPECT_FLOAT_EQ(p.barStart, 1.f);
  EXPECT_FLOAT_EQ(p.barEnd, 1.f);
  EXPECT_EQ(p.gradeAfter, 8);
  EXPECT_FALSE(p.gradeChanges());
}

TEST(Records, DefaultsAreWrittenOnceAndTotalsRaiseTheGrade) {
  MemoryStore store;
  {
    // The block ends this helper's life, so the second one can know the total only from the store.
    SSMyUserHelper helper(store);
    EXPECT_EQ(store.ints.size(), 13u);  // the flag, grade, total and ten best times
    for (int mode = 1; mode <= 10; ++mode) EXPECT_EQ(store.ints.count(BestTimeKey(mode)), 1u) << mode;
    helper.changeUserIntegral(58);
    EXPECT_EQ(helper.total(), 58);
    EXPECT_EQ(helper.grade(), 1);
  }
  SSMyUserHelper again(store);  // a later run keeps what was stored
  EXPECT_EQ(again.total(), 58);
  EXPECT_EQ(again.grade(), 1);
}

TEST(Records, BestTimeNeedsNineRightAndAStrictlyShorterTime) {
  // A stored time of 0 means none yet, so nine right answers set a record at once.
  EXPECT_TRUE(IsNewBestTime(9, 40, 0));
  EXPECT_TRUE(IsNewBestTime(9, 39, 40));
  EXPECT_FALSE(IsNewBestTime(9, 40, 40));
  EXPECT_FALSE(IsNewBestTime(8, 5, 40));
  EXPECT_FALSE(IsNewBestTime(8, 5, 0));

  MemoryStore store;
  SSMyUserHelper helper(store);
  EXPECT_TRUE(helper.offerTime(9, 9, 50));
  EXPECT_EQ(store.ints["Time24S"], 50);
  // Equal to the 50 just stored, and a tie is no record.
  EXPECT_FALSE(helper.offerTime(9, 9, 50));
  EXPECT_TRUE(helper.offerTime(10, 9, 70));
  EXPECT_EQ(store.ints["Time24D"], 70);
  EXPECT_TRUE(helper.offerTime(5, 9, 30));
  EXPECT_EQ(store.ints["Timemd2"], 30);
  EXPECT_TRUE(helper.offerTime(8, 9, 31));
  EXPECT_EQ(store.ints["Timemd5"], 31);
  EXPECT_EQ(helper.bestTime(8), 31);
  // Mode 0 lies outside 1 to 10 and is refused, though nine right in one second would otherwise
  // win.
  EXPECT_FALSE(helper.offerTime(0, 9, 1));
  EXPECT_EQ(BestTimeKey(11), "");
}

TEST(RoundCount, PointsFollowTheModeAndTheGameEndsAfterNine) {
  Round quiz(3);
  quiz.answer(true);
  quiz.answer(false);
  // In mode 3 a right answer earns 2 points, and the wrong one takes nothing away.
  EXPECT_EQ(quiz.points, 2);
  EXPECT_EQ(quiz.right, 1);
  EXPECT_EQ(quiz.wrong, 1);
  Round hands(9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(hands.over());
    hands.answer(true);
    // The caller moves the question on itself; over() must stay false through nine questions and
    // turn true after the ninth.
    ++hands.question;
  }
  EXPECT_TRUE(hands.over());
  EXPECT_EQ(hands.points, 9);
  // Restarting resets the counts but keeps the mode, so the same kind of game can be played again.
  hands.restart();
  EXPECT_EQ(hands.question, 1);
  EXPECT_EQ(hands.points, 0);
  EXPECT_EQ(hands.mode, 9);
}

}  // namespace
}  // namespace susuan
