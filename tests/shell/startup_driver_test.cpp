// The start of the app through the driver's own commands, as a script sees it: the delegate of
// the executable, the testing host and its `answer` and `host` commands, the store through `kv`.
#include <rapidjson/document.h>

#include "framework/my_user_helper.h"
#include "shell/app_delegate.h"
#include "stage/app_options.h"
#include "stage/application.h"
#include "stage/driver/driver.h"
#include "startup_fixture.h"

namespace {

// Adds the options, the testing host and a delegate to the base fixture, but leaves the launch to
// each test, so that a test can prepare files or answers first.
class StartupDriverTest : public StartupTest {
 protected:
  void SetUp() override {
    // The base must go first, since the paths below are built from its dir_.
    StartupTest::SetUp();
    stage::AppOptions options;
    options.headless = true;
    options.dataDir = dir_ + "/data";
    options.resourceDir = dir_ + "/res";
    options.locale = locale();
    options.settingsPath = dir_ + "/data/settings.json";
    stage::setAppOptions(options);
    platform::installTestingHost(locale());
  }
  void TearDown() override {
    // Takes the testing host's two commands out of the driver again, so they do not outlive the
    // test, before the base cleans up.
    stage::Driver::removeCommand("host");
    stage::Driver::removeCommand("answer");
    StartupTest::TearDown();
  }

  // An answer that is not ok fails the test but is still parsed and returned, so the test runs on.
  rapidjson::Document cmd(const std::string& line) {
    bool quit = false;
    const auto reply = stage::Driver::execute(line, quit);
    rapidjson::Document doc;
    doc.Parse(stage::Driver::format(reply).c_str());
    EXPECT_TRUE(reply.ok) << line << ": " << reply.error;
    return doc;
  }
  rapidjson::Document kvValue(const std::string& key) {
    rapidjson::Document d = cmd("kv " + key);
    rapidjson::Document v;
    // The value belongs to the document d, which ends with this function, so it is copied into a
    // document with its own allocator.
    v.CopyFrom(d["value"], v.GetAllocator());
    return v;
  }
  // The methods and first arguments of the calls since the last `host`.
  std::vector<std::string> hostCalls() {
    std::vector<std::string> out;
    rapidjson::Document d = cmd("host");
    for (const auto& c : d["calls"].GetArray()) {
      std::string s = c["method"].GetString();
      // A text as first argument is joined with a colon, as in "showHintStatic:Game Start Error";
      // a call without one stays the bare method name, such as "initGame".
      if (!c["args"].Empty() && c["args"][0].IsString()) s += std::string(":") + c["args"][0].GetString();
      out.push_back(s);
    }
    return out;
  }
  static bool has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  bool launch() { return delegate_.applicationDidFinishLaunching(); }
  shell::AppDelegate delegate_;
};

TEST_F(StartupDriverTest, AFirstRunGivesTheGiftAndCountsTheStartASecondRunOnlyCounts) {
  ASSERT_TRUE(launch());
  EXPECT_TRUE(kvValue("giveGold").GetBool());
  EXPECT_EQ(kvValue("user_playTimes").GetInt(), 1);
  // The gift of a first run is 300, and giveGold records that it was given.
  EXPECT_EQ(kvValue("User_Gold").GetInt(), 300);
  EXPECT_TRUE(has(hostCalls(), "initGame"));
  EXPECT_FALSE(stage::Application::instance().quitting());

  // The next start of the app, a day later, on the same store.
  kv().close();
  // Closing and reopening the store makes the second run read what the first one really wrote to
  // the file.
  ASSERT_TRUE(kv().open(dir_ + "/data/store.db"));
  restartApp();
  cmd("time " + std::to_string(kStart + 86400));
  ASSERT_TRUE(launch());
  EXPECT_EQ(kvValue("user_playTimes").GetInt(), 2);
  // The time of the first start stays, although the clock now stands a day later.
  EXPECT_EQ(kvValue("user_firstPlayTime").GetInt(), kStart);
  EXPECT_EQ(kvValue("User_Gold").GetInt(), 300);
  // A new helper has to load its balance from the store, so this value cannot come from the copy
  // that the running app keeps.
  ns_common::MyUserHelper next;
  ASSERT_TRUE(next.init());
  EXPECT_EQ(next.getTotalUserGold(), 300);
}

TEST_F(StartupDriverTest, TheSettingsFileOfTheDataDirectoryIsRead) {
  // The file must be complete before the launch reads it. The temporary stream closes at the end
  // of this statement.
  std::ofstream(dir_ + "/data/settings.json") << R"({"channel":"google","download_link":"https://example.org/x"})";
  ASSERT_TRUE(launch());
  EXPECT_EQ(platform::settings().channel, "google");
  EXPECT_TRUE(g_IsGoogleApp);
}

TEST_F(StartupDriverTest, AMissingStartCallShowsTheStartErrorAndEndsTheApp) {
  cmd("answer missing initGame");
  // The result is left unchecked; the test judges the failed start by its effects.
  launch();
  // Kept in a variable because reading the calls empties the list, and two checks need them.
  const auto calls = hostCalls();
  EXPECT_TRUE(has(calls, "initGame"));
  EXPECT_TRUE(has(calls, "showHintStatic:Game Start Error"));
  EXPECT_TRUE(stage::Application::instance().quitting());
  // Null means the key was never stored: a start that fails is not counted.
  EXPECT_TRUE(kvValue("user_playTimes").IsNull());
}

}  // namespace
