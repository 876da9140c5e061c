/*
 * Checks the time helpers against wall times built in a fixed zone, so the expected day counts and
 * strings don't depend on where the tests run. The fixture sets the zone before each test and
 * unsets it afterwards; a test that needs another zone switches before it builds its first time.
 * Later tests cover text conversion, then a simulated clock moved by hand, and last the tick
 * counter.
 */
#include "util/pub_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "util/app_clock.h"

namespace {

// Local times in these tests are those of a fixed zone, independent of the machine's.
class PubTime : public ::testing::Test {
 protected:
  // POSIX zone strings count hours west of Greenwich as positive, so CST-8 means UTC+8.
  void SetUp() override { useZone("CST-8"); }
  void TearDown() override { useZone(nullptr); }

  static void useZone(const char* tz) {
    if (tz != nullptr) setenv("TZ", tz, 1);
    else unsetenv("TZ");
    // Makes the C library read TZ again; changing the variable alone need not affect later
    // conversions.
    tzset();
  }

  // Seconds of a local wall time.
  static int64_t local(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so May 2024 becomes 124 and 4.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving applies, which the New York style zone below
    // relies on.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
  }
};

TEST_F(PubTime, TimeIntervalDayCountsLocalCalendarDays) {
  struct Case {
    const char* what;
    int64_t start;
    int64_t end;
    int days;
  } cases[] = {
      {"two minutes over midnight", local(2024, 5, 1, 23, 59), local(2024, 5, 2, 0, 1), 1},
      {"same day, morning to night", local(2024, 5, 1, 0, 0), local(2024, 5, 1, 23, 59, 59), 0},
      {"same moment", local(2024, 5, 1, 12, 0), local(2024, 5, 1, 12, 0), 0},
      {"almost two days but one midnight", local(2024, 5, 1, 0, 0), local(2024, 5, 2, 23, 59), 1},
      {"over a year end", local(2023, 12, 31, 23, 59), local(2024, 1, 1, 0, 1), 1},
      {"over a leap-year end", local(2024, 12, 31, 23, 59), local(2025, 1, 1, 0, 1), 1},
      {"over leap day", local(2024, 2, 28, 12, 0), local(2024, 3, 1, 12, 0), 2},
      {"a whole leap year", local(2024, 1, 1, 8, 0), local(2025, 1, 1, 8, 0), 366},
      {"over two year ends", local(2023, 12, 31, 10, 0), local(2025, 1, 1, 10, 0), 367},
      {"backwards over midnight", local(2024, 5, 2, 0, 1), local(2024, 5, 1, 23, 59), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(PUB_TimeIntervalDay(c.start, c.end), c.days) << c.what;
}

TEST_F(PubTime, TimeIntervalDayFollowsTheLocalZoneNotUtc) {
  // 15:59 UTC and 16:01 UTC are the same UTC day but lie on both sides of midnight at UTC+8.
  const int64_t utcMidnight = 1714521600;  // 2024-05-01 00:00 UTC
  // At UTC+8 these are 23:59 on 1 May and 00:01 on 2 May, so one day although only two minutes
  // apart.
  EXPECT_EQ(PUB_TimeIntervalDay(utcMidnight + 15 * 3600 + 59 * 60, utcMidnight + 16 * 3600 + 60), 1);
}

TEST_F(PubTime, TimeIntervalDayOverADaylightSavingChange) {
  useZone("EST5EDT,M3.2.0,M11.1.0");
  // The night of the spring change has 23 hours, the autumn one 25.
  EXPECT_EQ(PUB_TimeIntervalDay(local(2024, 3, 9, 23, 30), local(2024, 3, 10, 23, 30)), 1);
  // This span lasts 48 hours 40 minutes, so dividing its seconds by 86400 would give 2 instead of
  // 1.
  EXPECT_EQ(PUB_TimeIntervalDay(local(2024, 11, 2, 0, 10), local(2024, 11, 3, 23, 50)), 1);
  EXPECT_EQ(PUB_TimeIntervalDay(local(2024, 3, 1, 12, 0), local(2024, 4, 1, 12, 0)), 31);
}

TEST_F(PubTime, TimeIntervalMsIsTheDifferenceInSeconds) {
  // The result keeps the unit of its arguments and is not scaled by 1000: 160 - 100 gives 60.
  EXPECT_EQ(PUB_TimeIntervalMs(100, 160), 60);
  EXPECT_EQ(PUB_TimeIntervalMs(160, 100), -60);
}

TEST_F(PubTime, TmToStrAndStrToTmRoundTrip) {
  const int64_t t = local(2024, 7, 9, 8, 5, 3);
  EXPECT_EQ(PUB_TmToStr(t, "%Y-%m-%d %H:%M:%S"), "2024-07-09 08:05:03");
  EXPECT_EQ(PUB_StrToTm("2024-07-09 08:05:03", "%d-%d-%d %d:%d:%d"), t);
  // The field widths split a run of digits that has no separators.
  EXPECT_EQ(PUB_StrToTm("20240709080503", "%4d%2d%2d%2d%2d%2d"), t);
  // Three of the six fields are missing, and incomplete text gives 0 just as junk and null do.
  EXPECT_EQ(PUB_StrToTm("2024-07-09", "%d-%d-%d %d:%d:%d"), 0);
  EXPECT_EQ(PUB_StrToTm("junk", "%d-%d-%d %d:%d:%d"), 0);
  EXPECT_EQ(PUB_StrToTm(nullptr, "%d"), 0);
}

TEST_F(PubTime, TmToStrKeepsAtMost255Characters) {
  // A plain y is no conversion, so unlimited output would be 300 characters long.
  std::string format(300, 'y');
  EXPECT_LE(PUB_TmToStr(0, format.c_str()).size(), 255u);
  EXPECT_EQ(PUB_TmToStr(0, "%Y"), "1970");
}

TEST_F(PubTime, FollowsTheSimulatedClock) {
  appclock::enableSimulated(1704038340);  // 2023-12-31 15:59 UTC, 23:59 local
  const int64_t start = PUB_GetCurrentTime();
  EXPECT_EQ(start, 1704038340);
  const uint64_t tick = PUB_GetTickCount();
  EXPECT_NE(tick, 0u);
  // 120000 ms is two minutes, which takes the local time from 23:59 to 00:01 on 1 January.
  appclock::advanceMillis(120000.0);
  EXPECT_EQ(PUB_GetCurrentTime(), start + 120);
  EXPECT_EQ(PUB_GetTickCount(), tick + 120000);
  EXPECT_EQ(PUB_TimeIntervalDay(start, PUB_GetCurrentTime()), 1);  // into the new year
  EXPECT_EQ(PUB_TmToStr(PUB_GetCurrentTime(), "%Y-%m-%d %H:%M"), "2024-01-01 00:01");
}

TEST_F(PubTime, TickCountNeverGoesBackwardsAndIsNeverZero) {
  uint64_t last = PUB_GetTickCount();
  for (int i = 0; i < 1000; ++i) {
    uint64_t now = PUB_GetTickCount();
    ASSERT_NE(now, 0u);
    // Equal values pass, since many calls can fall within one tick.
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace
