// The waits after failed level-pack checks: doubling from five minutes to at most six hours, and
// stored states that could hold the checks off for good read as none.
#include "framework/updates/retry_backoff.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ns_common;

TEST(RetryBackoff, WaitsDoubleUpToTheLongest) {
  const struct {
    int failures;
    int64_t wait;
  } cases[] = {{1, 300}, {2, 600}, {3, 1200}, {7, 19200}, {8, kLongestRetrySeconds}, {30, kLongestRetrySeconds},
               {INT_MAX, kLongestRetrySeconds}};
  for (const auto& c : cases) EXPECT_EQ(RetryDelaySeconds(c.failures), c.wait) << c.failures;

  RetryBackoff b;
  const int64_t now = 1767268800;
  EXPECT_TRUE(MayTryNow(b, now));
  for (int i = 0; i < 100; ++i) b = AfterFailure(b, now);
  EXPECT_EQ(b.failures, kMostCountedFailures) << "the count saturates";
  EXPECT_EQ(b.notBefore, now + kLongestRetrySeconds);
  EXPECT_FALSE(MayTryNow(b, now + kLongestRetrySeconds - 1));
  EXPECT_TRUE(MayTryNow(b, now + kLongestRetrySeconds));
}

TEST(RetryBackoff, StoredStatesAreClampedToTheirMeaning) {
  const int64_t now = 1767268800;
  const struct {
    RetryBackoff stored;
    int failures;
    int64_t notBefore;
  } cases[] = {
      {{3, now + 100}, 3, now + 100},                             // as written
      {{-7, now + 100}, 0, 0},                                    // no failure: nothing to wait for
      {{INT_MAX, now + 100}, kMostCountedFailures, now + 100},
      {{2, now + kLongestRetrySeconds + 1}, 2, 0},                // later than any wait: the clock went back
      {{2, INT64_MAX}, 2, 0},
      {{2, -50}, 2, 0},
  };
  for (const auto& c : cases) {
    const RetryBackoff r = ClampedBackoff(c.stored, now);
    EXPECT_EQ(r.failures, c.failures) << c.stored.failures << " " << c.stored.notBefore;
    EXPECT_EQ(r.notBefore, c.notBefore) << c.stored.failures << " " << c.stored.notBefore;
  }
}
