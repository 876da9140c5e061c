// The first and the second start of the app, through the driver of the real executable.
#include <algorithm>

#include "startup_session.h"

namespace {

using startup_test::DriverSession;

constexpr long long kFirstStart = 1773144000;  // 2026-03-10 12:00 UTC

rapidjson::Document kv(DriverSession& app, const std::string& key) {
  auto answer = app.send("kv " + key);
  EXPECT_TRUE(answer["ok"].GetBool()) << DriverSession::toJson(answer);
  rapidjson::Document v;
  // The copy goes into v's own allocator because answer, which owns the original value, is
  // destroyed on return. Without a value member v stays null, and a typed getter on it would fail.
  if (answer.HasMember("value")) v.CopyFrom(answer["value"], v.GetAllocator());
  return v;
}

TEST(StartupRuns, TheFirstRunGivesThreeHundredGoldAndTheSecondOnlyCounts) {
  std::string dataDir;
  {
    DriverSession first({"--locale", "en_US", "--time", std::to_string(kFirstStart)});
    SKIP_UNLESS_APP_RUNS(first);
    // The second session starts on this folder, so it has to outlive the first session.
    first.keepDataDir();
    dataDir = first.dataDir();
    EXPECT_TRUE(kv(first, "giveGold").GetBool());
    EXPECT_EQ(kv(first, "user_playTimes").GetInt(), 1);
    EXPECT_EQ(kv(first, "user_firstPlayTime").GetInt64(), kFirstStart);
    EXPECT_EQ(kv(first, "User_Gold").GetInt(), 300);
    EXPECT_TRUE(first.send("quit")["ok"].GetBool());
    EXPECT_EQ(first.finish(), 0);
  }
  {
    // One day later, 1773230400: a start that wrote the first play time again would show that
    // value instead of kFirstStart.
    DriverSession second({"--locale", "en_US", "--time", std::to_string(kFirstStart + 86400)}, dataDir);
    EXPECT_TRUE(kv(second, "giveGold").GetBool());
    EXPECT_EQ(kv(second, "user_playTimes").GetInt(), 2);
    EXPECT_EQ(kv(second, "user_firstPlayTime").GetInt64(), kFirstStart);
    // A gift paid again on the second start would show 600 here.
    EXPECT_EQ(kv(second, "User_Gold").GetInt(), 300);
    second.send("quit");
    EXPECT_EQ(second.finish(), 0);
  }
  std::error_code ec;
  // The error_code overload reports a failed removal through ec instead of throwing, so clean-up
  // cannot fail the test.
  std::filesystem::remove_all(dataDir, ec);
}

TEST(StartupRuns, TheStartAsksTheHostToStart) {
  DriverSession app({"--locale", "en_US"});
  SKIP_UNLESS_APP_RUNS(app);
  // The probe took the start's calls; a fresh session shows them in its first answer.
  DriverSession fresh({"--locale", "en_US"});
  const auto calls = startup_test::methods(fresh.send("host"));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "initGame"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "getLocaleStatic"), calls.end());
}

}  // namespace
