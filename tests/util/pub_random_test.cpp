/*
 * Checks the random numbers, the float comparisons with a tolerance and the rounding. PUB_SRand
 * seeds one shared source that PUB_Rand draws from, and the tests that need a repeatable sequence
 * seed it first. A PUB_ViewRandom takes its start from that seed and its name, then draws on its
 * own. The range tests draw many times and check each value against the bounds.
 */
#include "util/pub_random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(PubRandom, RangeOfOneValueAlwaysGivesIt) {
  for (int i = 0; i < 200; ++i) ASSERT_EQ(PUB_GetRandWithRange(3, 3), 3);
}

TEST(PubRandom, RangeIncludesBothEndsAndNothingOutside) {
  PUB_SRand(7);
  std::set<int> seen;
  // With five possible values, 2000 draws leave practically no chance of missing one.
  for (int i = 0; i < 2000; ++i) {
    int v = PUB_GetRandWithRange(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(PubRandom, ReversedAndExtremeBoundsStayInRange) {
  for (int i = 0; i < 200; ++i) {
    // Bounds given the wrong way round stand for the same range, 5 to 9.
    int v = PUB_GetRandWithRange(9, 5);
    ASSERT_GE(v, 5);
    ASSERT_LE(v, 9);
    (void)PUB_GetRandWithRange(INT_MIN, INT_MAX);  // the whole range: no division by zero
  }
}

TEST(PubRandom, SameSeedSameSequence) {
  PUB_SRand(12345);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(PUB_Rand());
  PUB_SRand(12345);
  std::vector<int> second;
  for (int i = 0; i < 20; ++i) second.push_back(PUB_Rand());
  EXPECT_EQ(first, second);
  for (int v : first) EXPECT_GE(v, 0);  // 31 bits
}

TEST(PubRandom, FloatRangeStaysInsideIt) {
  for (int i = 0; i < 1000; ++i) {
    float v = PUB_GetRandWithRangeFloat(1.5f, 2.5f);
    ASSERT_GE(v, 1.5f);
    ASSERT_LE(v, 2.5f);
  }
}

// Makes a new source on each call, so two calls with the same name act as the same screen opened
// twice.
std::vector<int> ViewDraws(const char* screen, int n = 12) {
  PUB_ViewRandom random(screen);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(random.next());
  return out;
}

// A screen's own source depends on the run's seed, its name and how many it made before; never
// on what was drawn from the shared source, on this thread or another.
TEST(PubViewRandom, SharedDrawsOnAnotherThreadDoNotMoveIt) {
  // Seeding also starts the count of openings over: after the second PUB_SRand(2027) the first
  // "stars" must match quiet again and the next one quietSecond.
  PUB_SRand(2027);
  const std::vector<int> quiet = ViewDraws("stars");
  const std::vector<int> quietSecond = ViewDraws("stars");

  PUB_SRand(2027);
  std::thread worker([] {
    for (int i = 0; i < 1000; ++i) (void)PUB_Rand();
  });
  // Waits for all 1000 shared draws, so they are certainly done before the screens are made again.
  worker.join();
  (void)PUB_GetRandWithRange(1, 6);
  EXPECT_EQ(ViewDraws("stars"), quiet);
  EXPECT_EQ(ViewDraws("stars"), quietSecond);

  EXPECT_NE(quietSecond, quiet);  // a screen opened again lays out anew
  PUB_SRand(2027);
  EXPECT_NE(ViewDraws("hexagons"), quiet);  // each screen has its own
  PUB_SRand(2028);
  EXPECT_NE(ViewDraws("stars"), quiet);  // and another seed another one
}

TEST(PubViewRandom, RangesStayInsideTheirBounds) {
  PUB_ViewRandom random("ranges");
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // Reversed on purpose; the values run from -1 to 4, which makes the six expected at the end.
    const int v = random.range(4, -1);
    ASSERT_GE(v, -1);
    ASSERT_LE(v, 4);
    seen.insert(v);
    const float f = random.rangeFloat(10.f, 710.f);
    ASSERT_GE(f, 10.f);
    ASSERT_LE(f, 710.f);
    (void)random.range(INT_MIN, INT_MAX);
  }
  EXPECT_EQ(seen.size(), 6u);
}

TEST(PubFloat, ComparisonsUseTheTolerance) {
  // The rows put the tolerance between 0.03 and 0.05. Within it, the "or equal" forms hold both
  // ways: 1.03 also counts as less than or equal to 1.0.
  struct Case {
    float a, b;
    bool equal, lessOrEqual, greaterOrEqual;
  } cases[] = {
      {1.0f, 1.0f, true, true, true},
      {1.0f, 1.03f, true, true, true},
      {1.0f, 1.05f, false, true, false},
      {1.05f, 1.0f, false, false, true},
      {1.03f, 1.0f, true, true, true},
      {-1.0f, 1.0f, false, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PUB_FloatEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(PUB_FloatLessOrEqual(c.a, c.b), c.lessOrEqual) << c.a << " " << c.b;
    EXPECT_EQ(PUB_FloatGreaterOrEqual(c.a, c.b), c.greaterOrEqual) << c.a << " " << c.b;
  }
}

// -2.5 has to give -3, where adding a half and rounding down would give -2, and 2.5 has to give 3,
// where rounding to even would give 2.
TEST(PubRound, HalvesGoAwayFromZero) {
  struct Case {
    double x;
    int r;
  } cases[] = {{0.5, 1}, {1.5, 2}, {2.5, 3}, {-0.5, -1}, {-2.5, -3}, {2.49, 2}, {-2.49, -2}, {0.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(PUB_round(c.x), c.r) << c.x;
}

}  // namespace
