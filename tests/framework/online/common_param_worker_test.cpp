// The online-parameter worker against the real local service: its first pass, the once-a-day
// rule across midnight and across a month, the fallback to the common list, damaged caches and
// hostile lists, and its own rhythm.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "framework/my_user_helper.h"
#include "framework/online/kvl_common_param_get.h"
#include "platform/settings.h"
#include "platform/testing/testing_host.h"
#include "tests/framework/profile_fixture.h"
#include "tests/services/local_processes.h"
#include "util/app_clock.h"
#include "util/pub_random.h"

namespace {

using namespace ns_common;
namespace fs = std::filesystem;

constexpr int64_t kJan28Late = 1769644790;  // 2026-01-28 23:59:50 UTC
constexpr int64_t kJan29 = 1769644810;      // 2026-01-29 00:00:10 UTC
constexpr int64_t kFeb28 = 1772280000;      // 2026-02-28 12:00:00 UTC

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class WorkerTest : public ProfileDirTest {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    ProfileDirTest::SetUp();
    ASSERT_GT(server.httpPort(), 0);
    platform::Settings s = platform::settings();
    s.shareServer = s.adsServer = base();
    s.timeServer = "127.0.0.1";
    s.timePort = server.timePort();
    platform::setSettings(s);
    platform::TestingHost::instance().install();  // the HTTP transport is the host's
    MyUserHelper::getInstance()->setCheckShareConfigTime(0);
  }
  void TearDown() override {
    KvlCommonParamGet::destroy();
    platform::TestingHost::instance().uninstall();
    ProfileDirTest::TearDown();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(server.httpPort()); }
  fs::path content() const { return server.contentDir(); }

  KvlCommonParamGet* start(bool simulated = true) {
    if (simulated) appclock::enableSimulated(kJan28Late);
    auto* w = KvlCommonParamGet::getInstance();
    KvlCommonParamGet::Rhythm r;
    r.cycleMs = 10;
    r.timeAttempts = 1;
    r.spreadSteps = 0;
    r.autoPasses = !simulated;  // as the app runs headless: passes only when asked for
    w->setRhythm(r);
    w->init();
    return w;
  }
  // One requested pass, finished.
  void pass(KvlCommonParamGet* w) {
    const int before = w->passes();
    w->requestPass();
    ASSERT_TRUE(w->waitForPasses(before + 1, 20000));
  }

  void serveLists(const std::string& firstVersion, const std::string& shareText) {
    writeFile(content() / "kvl/adsinfo1.txt",
              "version:" + firstVersion + ";order:1,0,5;{item:https://p.example/app?u=UUID,Alpha," + base() +
                  "/kvl/pic/a.png;item:https://p.example/own&KVL_GAMEID=30,Own," + base() + "/kvl/pic/b.png;}");
    writeFile(content() / "kvl/adsconfig-android/12/adsinfo-common.txt",
              "version:7;order:0;{item:org.other,Other,https://o.example/?id=UUID&KVL_OPEN=2," + base() +
                  "/kvl/pic/missing.png;}");
    writeFile(content() / "kvl/pic/a.png", "picture a");
    writeFile(content() / "kvl/pic/b.png", "picture b");
    writeFile(server.dataDir() / "share.json", R"({"*": {"kvl_sharecontent1": ")" + shareText + R"(", "kvl_shareurl1": "https://s/"}})");
  }

  testsvc::LocalServer server;
};

TEST_F(WorkerTest, TheFirstPassFetchesEverythingAndLaterPassesOnlyOnANewDay) {
  serveLists("2", "first text");
  auto* w = start();
  EXPECT_FALSE(w->list(1));  // a fresh install: every list closed
  pass(w);

  EXPECT_TRUE(w->serverTime());
  auto* profile = MyUserHelper::getInstance();
  EXPECT_EQ(profile->getShareContent(1), "first text");
  EXPECT_EQ(profile->getCheckShareConfigTime(), 20260128);
  EXPECT_EQ(w->failedPassesInARow(), 0);
  auto first = w->list(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->version, "2");
  EXPECT_EQ(first->order, std::vector<int>{0});  // this app's own record and id 5 are skipped
  EXPECT_EQ(w->pictureCount(1), 2);
  EXPECT_EQ(fileBytes("picads1_0_s.png"), "picture a");
  EXPECT_EQ(fileBytes("adsinfo1.txt"), "version:2;order:0;item:https://p.example/app?u=UUID,Alpha,,0;item:https://p.example/own&KVL_GAMEID=30,Own,,1;");
  // List 12 has no English list: the common one answers.
  auto twelve = w->list(12);
  ASSERT_TRUE(twelve);
  EXPECT_EQ(twelve->version, "7");
  std::string target;
  EXPECT_EQ(w->getShowAdsURLPath(11, target), 2);
  EXPECT_EQ(target, "https://o.example/?id=testing-device");  // the device id filled in
  // Every fetched position answered (most with 404), so the day is recorded.
  EXPECT_NE(fileBytes("moreadsupdatetime.txt").find("UpdateAdsTime=20260128"), std::string::npos);
  std::string path;
  EXPECT_EQ(w->getShowAdsPicPath(0, path), 0);
  EXPECT_EQ(path, pathOf("picads1_0_s.png"));
  EXPECT_EQ(w->getShowAdsPicPath(11, path), -1);  // its picture never arrived

  // The same day: the operator's edits wait for tomorrow.
  serveLists("3", "second text");
  pass(w);
  EXPECT_EQ(profile->getShareContent(1), "first text");
  EXPECT_EQ(w->list(1)->version, "2");

  // Ten seconds later it is the next day.
  appclock::setWall(kJan29);
  pass(w);
  EXPECT_EQ(profile->getShareContent(1), "second text");
  EXPECT_EQ(w->list(1)->version, "3");
  EXPECT_NE(fileBytes("moreadsupdatetime.txt").find("UpdateAdsTime=20260129"), std::string::npos);

  // The 28th of the next month is another day too, though its day of the month was seen before.
  MyUserHelper::getInstance()->setCheckShareConfigTime(20260128);
  writeFile(pathOf("moreadsupdatetime.txt"), "\r\nUpdateAdsTime=28\r\n");  // as an older build wrote it
  serveLists("4", "third text");
  appclock::setWall(kFeb28);
  pass(w);
  EXPECT_EQ(profile->getShareContent(1), "third text");
  EXPECT_EQ(w->list(1)->version, "4");
}

TEST_F(WorkerTest, DamagedCachesAndHostileListsChangeNothing) {
  store().setInt("CODE_ADSCONFIG", 3);
  writeFileBytes("adsinfo1.txt", "version:5;order:0;item:a,b,c,9;");  // damaged: id out of place
  writeFileBytes("adsinfo12.txt", "version:6;order:0,1;item:org.x,X,https://x/?KVL_OPEN=1,0;");
  auto* w = start();
  EXPECT_FALSE(w->list(1));
  ASSERT_TRUE(w->list(12));
  EXPECT_EQ(w->list(12)->order, std::vector<int>{0});

  writeFile(content() / "kvl/adsinfo1.txt", "version:8;order:0;item:no,braces,http://h/p.png;");
  writeFile(content() / "kvl/adsconfig-android/12/adsinfo-en.txt",
            "version:9;order:0;{item:" + std::string(4000, 'x') + ",b,c,d;}");
  pass(w);
  EXPECT_FALSE(w->list(1));
  EXPECT_EQ(w->list(12)->version, "6");
  EXPECT_EQ(fileBytes("adsinfo12.txt"), "version:6;order:0,1;item:org.x,X,https://x/?KVL_OPEN=1,0;");
  EXPECT_EQ(w->pictureCount(1), 0);
}

TEST_F(WorkerTest, AShareConfigurationThatIsNotUtf8IsRefused) {
  serveLists("2", "first text");
  auto* w = start();
  pass(w);
  auto* profile = MyUserHelper::getInstance();
  ASSERT_EQ(profile->getShareContent(1), "first text");
  // An overlong '/', a lone surrogate and a cut sequence: none may reach the host as text.
  for (const char* bad : {"bad \xC0\xAF text", "bad \xED\xA0\x80 text", "bad \xE4\xB8"}) {
    serveLists("2", bad);
    profile->setCheckShareConfigTime(0);
    pass(w);
    EXPECT_EQ(profile->getShareContent(1), "first text") << "the configuration before stays";
    EXPECT_EQ(profile->getCheckShareConfigTime(), 0) << "and the next pass asks again";
  }
  serveLists("2", "好玩的数独");
  pass(w);
  EXPECT_EQ(profile->getShareContent(1), "好玩的数独");
}

TEST_F(WorkerTest, APassThatReachesNoServerKeepsEveryFileAndTriesAgain) {
  platform::Settings s = platform::settings();
  s.shareServer = s.adsServer = "http://127.0.0.1:" + std::to_string(testsvc::freePort());
  s.timePort = testsvc::freePort();
  platform::setSettings(s);
  store().setInt("CODE_ADSCONFIG", 3);
  writeFileBytes("adsinfo1.txt", "version:5;order:0;item:a,b,,0;");
  auto* w = start();
  pass(w);
  EXPECT_EQ(w->failedPassesInARow(), 1);
  EXPECT_FALSE(w->serverTime());
  EXPECT_EQ(MyUserHelper::getInstance()->getCheckShareConfigTime(), 0);
  EXPECT_FALSE(fs::exists(pathOf("moreadsupdatetime.txt")));
  EXPECT_EQ(fileBytes("adsinfo1.txt"), "version:5;order:0;item:a,b,,0;");
  EXPECT_EQ(w->list(1)->version, "5");
  pass(w);
  EXPECT_EQ(w->failedPassesInARow(), 2) << "the next pass by itself waits twice as long";
}

TEST(WorkerRhythm, PassesThatReachNoServerSpreadOut) {
  const struct {
    int failed, cycles;
  } cases[] = {{0, 120}, {1, 240}, {2, 480}, {5, 3840}, {6, 3840}, {1000, 3840}, {-3, 120}};
  for (const auto& c : cases) EXPECT_EQ(KvlCommonParamGet::cyclesToNextPass(c.failed, 120), c.cycles) << c.failed;
  EXPECT_EQ(KvlCommonParamGet::cyclesToNextPass(1000, INT32_MAX), INT32_MAX) << "never past the largest count";
}

TEST_F(WorkerTest, ALongListIsShownAgainAfterARestart) {
  // Forty records of long texts make a cache file of some 20 KB, far above one page.
  std::string items, order;
  for (int i = 0; i < 40; ++i) {
    items += "item:" + std::string(120, char('a' + i % 26)) + ",T" + std::to_string(i) + ",https://l.example/" +
             std::string(300, 'p') + "," + base() + "/kvl/pic/a.png;";
    order += (i ? "," : "") + std::to_string(i);
  }
  writeFile(content() / "kvl/adsconfig-android/12/adsinfo-common.txt", "version:31;order:" + order + ";{" + items + "}");
  writeFile(content() / "kvl/pic/a.png", "picture");
  auto* w = start();
  pass(w);
  ASSERT_TRUE(w->list(12));
  ASSERT_GT(fileBytes("adsinfo12.txt").size(), 16000u);

  KvlCommonParamGet::destroy();
  w = start();
  const auto again = w->list(12);
  ASSERT_TRUE(again) << "the cached list was not read back";
  EXPECT_EQ(again->version, "31");
  EXPECT_EQ(again->records.size(), 40u);
}

TEST_F(WorkerTest, ReadersDuringPassesSeeOnlyWholeLists) {
  auto* w = start();
  for (int day = 0; day < 6; ++day) {
    // Each day a list of another length: a half-replaced one would name records it lacks.
    std::string items, order;
    for (int i = 0; i <= day; ++i) {
      items += "item:https://p.example/" + std::to_string(i) + ",T" + std::to_string(i) + "," + base() + "/kvl/pic/a.png;";
      order += (i ? "," : "") + std::to_string(day - i);
    }
    writeFile(content() / "kvl/adsinfo1.txt", "version:" + std::to_string(day + 10) + ";order:" + order + ";{" + items + "}");
    writeFile(content() / "kvl/pic/a.png", "picture");
    appclock::setWall(kJan29 + day * 86400);
    const int before = w->passes();
    w->requestPass();
    int reads = 0;
    while (!w->waitForPasses(before + 1, 0) && reads < 1000000) {
      if (auto l = w->list(1)) {
        for (int id : l->order) ASSERT_LT(size_t(id), l->records.size());
      }
      std::string target, path;
      w->getShowAdsURLPath(0, target);
      w->getShowAdsPicPath(0, path);
      w->setShowAdsNext(0);
      ++reads;
    }
    ASSERT_TRUE(w->waitForPasses(before + 1, 20000));
    ASSERT_TRUE(w->list(1));
    EXPECT_EQ(w->list(1)->records.size(), size_t(day + 1));
  }
}

TEST_F(WorkerTest, ARealClockRunsAPassAtOnceAndThenEveryFewCycles) {
  serveLists("2", "text");
  auto* w = KvlCommonParamGet::getInstance();
  KvlCommonParamGet::Rhythm r;
  r.cycleMs = 5;
  r.cyclesPerPass = 4;
  r.timeAttempts = 1;
  r.spreadSteps = 0;
  w->setRhythm(r);
  w->init();
  EXPECT_TRUE(w->waitForPasses(1, 20000));
  EXPECT_TRUE(w->waitForPasses(3, 20000));
  KvlCommonParamGet::destroy();  // stops and joins at once
}

// Just after midnight the worker waits a random while before its pass. That wait is its own: the
// shared source, which the games' rules draw from, goes on exactly as if the worker had not run.
TEST_F(WorkerTest, TheWaitAfterMidnightDrawsNothingFromTheSharedSource) {
  serveLists("2", "text");
  PUB_SRand(77);
  std::vector<int> expected;
  for (int i = 0; i < 8; ++i) expected.push_back(PUB_Rand());
  PUB_SRand(77);
  appclock::enableSimulated(kJan29);  // 00:00:10 local time
  auto* w = KvlCommonParamGet::getInstance();
  KvlCommonParamGet::Rhythm r;
  r.cycleMs = 5;
  r.timeAttempts = 1;
  r.spreadSteps = 3;
  r.autoPasses = true;
  w->setRhythm(r);
  w->init();
  ASSERT_TRUE(w->waitForPasses(1, 20000));
  KvlCommonParamGet::destroy();
  std::vector<int> drawn;
  for (int i = 0; i < 8; ++i) drawn.push_back(PUB_Rand());
  EXPECT_EQ(drawn, expected);
}

}  // namespace
