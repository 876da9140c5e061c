// Grades, the result layer's progress and the player's records in the store.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "games/arithmetic/rules/grades.h"
#include "games/arithmetic/rules/records.h"
#include "games/arithmetic/rules/round.h"

namespace susuan {
namespace {

// An in-memory IIntStore handed to SSMyUserHelper by the records tests. The map is public so that
// a test can plant damaged numbers without going through the helper and then read back exactly
// which keys and values it wrote.
class MemoryStore : public IIntStore {
 public:
  int GetInt(const std::string& key, int def) override {
    // Looks the key up with find, because operator[] would insert it and a mere read would then
    // change the number of stored keys, which a test below counts.
    auto it = ints.find(key);
    return it == ints.end() ? def : it->second;
  }
  void SetInt(const std::string& key, int v) override { ints[key] = v; }
  bool GetBool(const std::string& key, bool def) override {
    auto it = ints.find(key);
    return it == ints.end() ? def : it->second != 0;
  }
  // Flags share the map with the integers as 0 or 1, so the helper's flag counts as one of the
  // stored keys.
  void SetBool(const std::string& key, bool v) override { ints[key] = v; }
  std::map<std::string, int> ints;
};

TEST(Grades, EachThresholdStartsItsGradeAndLowTotalsKeepTheStoredOne) {
  // The pairs sit on both sides of each threshold: 49 is still grade 0 and 50 is already grade 1.
  // 900000 shows that nothing lies above grade 8.
  const std::pair<int, int> steps[] = {{49, 0},   {50, 1},   {199, 1},   {200, 2},   {499, 2},
                                       {500, 3},  {999, 3},  {1000, 4},  {1999, 4},  {2000, 5},
                                       {4999, 5}, {5000, 6}, {9999, 6},  {10000, 7}, {49999, 7},
                                       {50000, 8}, {900000, 8}};
  for (auto [total, grade] : steps) EXPECT_EQ(GradeForTotal(total, 0), grade) << total;
  // 10 is below the first threshold of 50, so the stored grade, passed second, comes back
  // unchanged instead of dropping to 0.
  EXPECT_EQ(GradeForTotal(10, 3), 3);
  // The index is the grade being left: grade 0 ends at 50 and grade 7 at 50000.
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
  // 40 / 50 is 0.8. The end would be 58 / 50 = 1.16 and is cut to 1.
  EXPECT_FLOAT_EQ(p.barStart, 0.8f);
  EXPECT_FLOAT_EQ(p.barEnd, 1.0f);
  EXPECT_EQ(p.gradeAfter, 1);
  EXPECT_TRUE(p.gradeChanges());
  // The count-up lasts 1.5 seconds in all, shared among the 18 points.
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
  // With no points there is nothing to divide 1.5 seconds by, so the step is 0 rather than
  // infinite.
  EXPECT_FLOAT_EQ(p.stepSeconds(), 0.f);
  p = ProgressOf(0, 0, 4);
  EXPECT_EQ(p.counterStart, 0);
  EXPECT_FLOAT_EQ(p.barEnd, 4.f / 50);
}

TEST(Progress, AtTheTopGradeTheLastThresholdHoldsAndTheBarStaysFull) {
  Progress p = ProgressOf(60000, 8, 18);
  // Grade 8 has no next threshold, so 50000 is used again; 60000 / 50000 = 1.2 is cut to a full
  // bar.
  EXPECT_EQ(p.threshold, 50000);
  EXPECT_FLOAT_EQ(p.barStart, 1.f);
  EXPECT_FLOAT_EQ(p.barEnd, 1.f);
  EXPECT_EQ(p.gradeAfter, 8);
  EXPECT_FALSE(p.gradeChanges());
}

TEST(Progress, DamagedTotalsNeverTurnTheBarAroundOrPastItsEnd) {
  struct Case {
    int oldTotal, oldGrade, points;
    int newTotal, counterStart;
    float barStart, barEnd;
  };
  // Each row gives the three inputs, then the expected total, counter start and bar ends. Grade 99
  // is read as 8, hence the division by 50000; grade -4 is read as 0, so 60 against 50 is already
  // full.
  const Case cases[] = {
      // A total near the top stays at the top; the bar is full, not 18.9 million units wide.
      {INT_MAX - 5, 0, 18, INT_MAX, INT_MAX - 5, 1.f, 1.f},
      {INT_MAX, 8, 18, INT_MAX, INT_MAX, 1.f, 1.f},
      // A negative total counts from 0: the bar is never drawn mirrored.
      {-500, 0, 4, 4, 0, 0.f, 4.f / 50},
      {INT_MIN, 3, 18, 18, 0, 0.f, 18.f / 1000},
      // A grade out of its range is the nearest real one.
      {60, 99, 2, 62, 60, 60.f / 50000, 62.f / 50000},
      {60, -4, 2, 62, 60, 1.f, 1.f},
      // Negative points add nothing.
      {30, 0, -7, 30, 30, 30.f / 50, 30.f / 50},
  };
  for (const Case& c : cases) {
    const Progress p = ProgressOf(c.oldTotal, c.oldGrade, c.points);
    EXPECT_EQ(p.newTotal, c.newTotal) << c.oldTotal << " + " << c.points;
    EXPECT_EQ(p.counterStart, c.counterStart) << c.oldTotal;
    EXPECT_FLOAT_EQ(p.barStart, c.barStart) << c.oldTotal;
    EXPECT_FLOAT_EQ(p.barEnd, c.barEnd) << c.oldTotal;
    // Must hold for the row with -7 points too, where a plain division would give a negative step.
    EXPECT_GE(p.stepSeconds(), 0.f);
  }
}

TEST(Records, DamagedStoredValuesAreReadBackAsWhatTheyMean) {
  MemoryStore store;
  SSMyUserHelper helper(store);
  // Planted after the constructor has written its defaults, so these values are what the helper
  // reads.
  store.ints[TAG_INTEGRAL] = -500;
  store.ints[TAG_GRADE] = 42;
  store.ints["Timeas1"] = -75;
  store.ints["Time24S"] = INT_MIN;
  EXPECT_EQ(helper.total(), 0);
  EXPECT_EQ(helper.grade(), kTopGrade);
  store.ints[TAG_GRADE] = -3;
  EXPECT_EQ(helper.grade(), 0);
  EXPECT_EQ(helper.bestTime(1), 0) << "a negative time is no record";
  // ...so the next game with nine right answers sets one.
  EXPECT_TRUE(helper.offerTime(1, 9, 40));
  EXPECT_EQ(store.ints["Timeas1"], 40);
  // Mode 9 keeps its time under Time24S, which holds INT_MIN here; that counts as no record, so 3
  // is accepted.
  EXPECT_TRUE(helper.offerTime(9, 9, 3));
  // Mode 2 has no record and nine answers are right, so only the negative time can cause the
  // refusal.
  EXPECT_FALSE(helper.offerTime(2, 9, -1)) << "a negative game time is no time";
  // The stored -500 counts as 0 and the negative points add nothing, so 0 is written over the
  // damaged total.
  helper.changeUserIntegral(-20);
  EXPECT_EQ(store.ints[TAG_INTEGRAL], 0);
}

TEST(Records, DefaultsAreWrittenOnceAndTotalsRaiseTheGrade) {
  MemoryStore store;
  {
    // The inner scope ends this helper, so the second one built on the same store stands for a
    // later run.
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
  // The arguments are right answers, new time and stored best; a best of 0 means no record yet, so
  // 40 is accepted.
  EXPECT_TRUE(IsNewBestTime(9, 40, 0));
  EXPECT_TRUE(IsNewBestTime(9, 39, 40));
  EXPECT_FALSE(IsNewBestTime(9, 40, 40));
  EXPECT_FALSE(IsNewBestTime(8, 5, 40));
  EXPECT_FALSE(IsNewBestTime(8, 5, 0));

  MemoryStore store;
  SSMyUserHelper helper(store);
  EXPECT_TRUE(helper.offerTime(9, 9, 50));
  EXPECT_EQ(store.ints["Time24S"], 50);
  EXPECT_FALSE(helper.offerTime(9, 9, 50));
  EXPECT_TRUE(helper.offerTime(10, 9, 70));
  EXPECT_EQ(store.ints["Time24D"], 70);
  // The key's digit is not the mode: modes 5 to 8 map to Timemd2 to Timemd5.
  EXPECT_TRUE(helper.offerTime(5, 9, 30));
  EXPECT_EQ(store.ints["Timemd2"], 30);
  EXPECT_TRUE(helper.offerTime(8, 9, 31));
  EXPECT_EQ(store.ints["Timemd5"], 31);
  EXPECT_EQ(helper.bestTime(8), 31);
  // Mode 0 is outside 1 to 10, so even a perfect, fast game records nothing.
  EXPECT_FALSE(helper.offerTime(0, 9, 1));
  EXPECT_EQ(BestTimeKey(11), "");
}

TEST(RoundCount, PointsFollowTheModeAndTheGameEndsAfterNine) {
  Round quiz(3);
  quiz.answer(true);
  quiz.answer(false);
  // Mode 3 pays 2 for a right answer and nothing for a wrong one.
  EXPECT_EQ(quiz.points, 2);
  EXPECT_EQ(quiz.right, 1);
  EXPECT_EQ(quiz.wrong, 1);
  Round hands(9);
  // The caller advances question itself after each answer; over() has to stay false before all
  // nine answers and turn true after the ninth step.
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(hands.over());
    hands.answer(true);
    ++hands.question;
  }
  EXPECT_TRUE(hands.over());
  EXPECT_EQ(hands.points, 9);
  // A restart resets the question and the points but keeps the mode, so the same game is played
  // again.
  hands.restart();
  EXPECT_EQ(hands.question, 1);
  EXPECT_EQ(hands.points, 0);
  EXPECT_EQ(hands.mode, 9);
}

}  // namespace
}  // namespace susuan
