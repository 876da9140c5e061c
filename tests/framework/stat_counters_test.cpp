/*
 * Checks the statistics counters by catching the analytics calls they make through the JNI helper.
 * The fixture starts a simulated clock, resets the counters and installs an observer that copies
 * calls to the base activity helper into a list. take() hands that list over and empties it, so a
 * test sees only what was sent since its last take. The gold count, the nesting of play time and
 * the last day seen carry over from call to call, so the steps within those tests depend on their
 * order.
 */
#include "framework/stat_counters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "profile_fixture.h"
#include "util/app_clock.h"

namespace {

struct Event {
  std::string method;
  std::vector<std::string> args;
};

// Records the analytics calls the app makes on the host.
class Analytics : public ProfileDirTest {
 protected:
  void SetUp() override {
    ProfileDirTest::SetUp();
    appclock::enableSimulated(1717243200);
    Stat_resetAll();
    platform::CKvlJniHelper::getInstance().setCallObserver(
        [this](const std::string& cls, const std::string& method, const platform::HostArgs& args) {
          // Calls to other host classes pass through the same observer and would upset the event
          // counts.
          if (cls != platform::host::kBaseActivityHelper) return;
          Event e{method, {}};
          for (const auto& a : args) {
            if (std::holds_alternative<std::string>(a)) e.args.push_back(std::get<std::string>(a));
            else e.args.push_back(platform::describeHostValue(a));
          }
          events_.push_back(e);
        });
  }
  void TearDown() override {
    // The observer captures this fixture while the helper is a singleton, so it has to be removed
    // before the fixture is destroyed.
    platform::CKvlJniHelper::getInstance().setCallObserver({});
    ProfileDirTest::TearDown();
  }
  std::vector<Event> take() {
    std::vector<Event> out;
    out.swap(events_);
    return out;
  }
  std::vector<Event> events_;
};

TEST_F(Analytics, CountersSendTheirEvents) {
  Stat_GameStartTimes("sudoku");
  Stat_GameOverTimes("tetris");
  Stat_GameItemUseTimes("bomb");
  Stat_GameCustom("hint_use", "level_3");
  // A missing name or value in a custom event sends nothing, whereas a start without a game name
  // still sends "starttimes" with no second argument. Seven calls therefore give five events.
  Stat_GameCustom(nullptr, "x");
  Stat_GameCustom("x", nullptr);
  Stat_GameStartTimes(nullptr);
  std::vector<Event> e = take();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].method, "onEvent");
  EXPECT_EQ(e[0].args, (std::vector<std::string>{"starttimes", "sudoku"}));
  EXPECT_EQ(e[1].args, (std::vector<std::string>{"overtimes", "tetris"}));
  EXPECT_EQ(e[2].args, (std::vector<std::string>{"buy_gameitem", "bomb"}));
  EXPECT_EQ(e[3].args, (std::vector<std::string>{"hint_use", "level_3"}));
  EXPECT_EQ(e[4].args, (std::vector<std::string>{"starttimes"}));
}

TEST_F(Analytics, SpentGoldShareBuckets) {
  // The percentage is cut to a whole number first, so 1 of 1000 is "0", and each bucket includes
  // its upper end: 10 is "1-10" and 11 is "11-20". A negative amount spent counts by its size, and
  // a total of zero or less gives "0". The last row would overflow an int when multiplied by 100.
  struct Case {
    int spent, total;
    const char* label;
  } cases[] = {
      {5, 100, "1-10"},  {150, 100, "100+"}, {10, 0, "0"},     {0, 100, "0"},    {1, 1000, "0"},
      {10, 100, "1-10"}, {11, 100, "11-20"}, {100, 100, "91-100"}, {95, 100, "91-100"},
      {101, 100, "100+"}, {-30, 100, "21-30"}, {5, -10, "0"}, {2000000000, 3, "100+"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Stat_CostGoldLabel(c.spent, c.total), c.label) << c.spent << "/" << c.total;
    Stat_CostGoldPerByDay(c.spent, c.total);
    std::vector<Event> e = take();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].args, (std::vector<std::string>{"costgoldper_day", c.label}));
  }
}

TEST_F(Analytics, GoldGainedSinceTheLastCountInBucketsOfSixty) {
  // Each label comes from the difference to the count kept by the step before: 119 - 59 = 60 gives
  // "60-119", 240 - 239 = 1 gives "0-59", and 900 - 240 = 660 gives "660-719".
  struct Step {
    int count;
    const char* label;
  } steps[] = {
      {0, "0-59"},      {59, "0-59"},    {119, "60-119"},  {239, "120-179"},
      {240, "0-59"},    {900, "660-719"},
      {100, "60-119"},  // below the kept count: the counter started again, all 100 are new
      {100, "0-59"},
  };
  for (const Step& s : steps) {
    Stat_GetGoldNumByDay(s.count);
    std::vector<Event> e = take();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].args, (std::vector<std::string>{"getgold_day", s.label})) << s.count;
    // The new count is kept even when it is lower than the old one. The default of -1 tells a
    // stored 0 from a missing key in the first step.
    EXPECT_EQ(store().getInt("Stat_LastGetGoldCount", -1), s.count);
  }
}

TEST_F(Analytics, PlayTimeIsMeasuredOverTheOutermostStartAndStop) {
  Stat_GameStartTime();
  appclock::advanceMillis(1000);
  Stat_GameStartTime();  // nested
  appclock::advanceMillis(500);
  Stat_GameStopTime("inner");
  EXPECT_TRUE(take().empty());
  appclock::advanceMillis(250);
  // Only this stop closes the outermost start, so the event covers 1000 + 500 + 250 = 1750 ms and
  // carries this stop's label, not that of the inner one.
  Stat_GameStopTime("sudoku");
  std::vector<Event> e = take();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].method, "onEventDuration");
  EXPECT_EQ(e[0].args, (std::vector<std::string>{"playtime", "sudoku", "1750"}));

  Stat_GameStopTime("extra");  // no start open: nothing
  EXPECT_TRUE(take().empty());

  // After a reset one stop closes the measurement again, from the first start after it.
  Stat_GameStartTime();
  Stat_GameStartTime();
  appclock::advanceMillis(5000);
  // The reset forgets both open starts and the 5000 ms already run. If the nesting survived, the
  // single stop below would send nothing.
  Stat_resetAll();
  Stat_GameStartTime();
  appclock::advanceMillis(100);
  Stat_GameStopTime("after reset");
  e = take();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].args, (std::vector<std::string>{"playtime", "after reset", "100"}));
}

TEST_F(Analytics, ByDayAnswersOnceForEachNewLocalDay) {
  // In a POSIX TZ string the sign is reversed, so CST-8 is eight hours ahead of UTC. Local
  // midnight then falls at 16:00 UTC, which tells a local day from a UTC day.
  setenv("TZ", "CST-8", 1);
  tzset();
  appclock::setWall(1717257540);  // 2024-06-01 23:59 local
  EXPECT_EQ(Stat_ByDay(), 0);     // the first call starts the count
  EXPECT_EQ(Stat_ByDay(), 0);
  appclock::advanceMillis(120000);  // 00:01 the next day
  EXPECT_EQ(Stat_ByDay(), 1);
  EXPECT_EQ(Stat_ByDay(), 0);
  // Twenty hours after 00:01 is 20:01 on the same local day, and the four hours below lead to
  // 00:01 on the next one.
  appclock::advanceMillis(20 * 3600 * 1000.0);
  EXPECT_EQ(Stat_ByDay(), 0);
  appclock::advanceMillis(4 * 3600 * 1000.0);
  EXPECT_EQ(Stat_ByDay(), 1);
  // The zone belongs to the whole process, so it is taken back for the tests that follow, and
  // tzset makes the C library notice.
  unsetenv("TZ");
  tzset();
}

}  // namespace
