// The daily check, the announcement, the download and the install of level packs, through the
// app's HTTP client (the testing host's libcurl transport) with the worker thread of the checker,
// against both servers that serve packs at "kvl/<update name>/...": nginx, as a deployment would,
// and our own tessera-server's content folder, both on 127.0.0.1.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "framework/local_date.h"
#include "framework/updates/announcement.h"
#include "framework/updates/check_update_levels.h"
#include "framework/updates/retry_backoff.h"
#include "net/http_client.h"
#include "platform/settings.h"
#include "platform/testing/testing_host.h"
#include "tests/framework/profile_fixture.h"
#include "tests/framework/updates/zip_maker.h"
#include "tests/net/local_servers.h"
#include "tests/services/local_processes.h"
#include "util/app_clock.h"

using ns_common::CCheckUpdateLevels;
using ns_common::g_iUpdateLevelsStatus;
using ziptest::makeZip;

namespace {
// The name serves three purposes: the folder on the server, the folder in the profile and the
// prefix of the keys in the store.
constexpr const char* kGame = "hex_update";
constexpr int64_t kDay1 = 1767268800;  // 2026-01-01 12:00 UTC: noon, far from midnight in any zone
constexpr int64_t kDay = 24 * 3600;

// A server of packs: where its files go and its base URL.
class PackServer {
 public:
  // The fixture deletes the servers through this base type, so the destructor must be virtual for
  // them to be shut down.
  virtual ~PackServer() = default;
  virtual bool up() = 0;
  virtual std::string root() = 0;  // the folder served at "/"
  virtual std::string url() = 0;
};

class NginxPacks : public PackServer {
 public:
  // A constructor cannot use the fatal assertions of GoogleTest, so the result is kept and SetUp
  // asserts on up().
  NginxPacks() {
    std::string why;
    ok_ = nginx_.start("", &why);
    if (!ok_) std::fprintf(stderr, "nginx did not start: %s\n", why.c_str());
  }
  bool up() override { return ok_; }
  std::string root() override { return nginx_.dir().path() + "/www"; }
  std::string url() override { return nginx_.url("/"); }

 private:
  nettest::Nginx nginx_;
  bool ok_ = false;
};

class ServicePacks : public PackServer {
 public:
  bool up() override { return server_.httpPort() > 0; }
  std::string root() override { return server_.contentDir().string(); }
  std::string url() override { return "http://127.0.0.1:" + std::to_string(server_.httpPort()) + "/"; }

 private:
  testsvc::LocalServer server_;
};

class CheckUpdateLevelsTest : public ProfileDirTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "nginx") server_ = std::make_unique<NginxPacks>();
    else server_ = std::make_unique<ServicePacks>();
    ASSERT_TRUE(server_->up()) << GetParam() << " is needed (scripts/deps.sh --test, the tessera-server target)";
    ProfileDirTest::SetUp();
    appclock::enableSimulated(kDay1);
    platform::Settings s;
    s.levelServer = server_->url();
    platform::setSettings(s);
    platform::TestingHost::instance().install();
    // The status is a global and would carry the result of one test into the next.
    g_iUpdateLevelsStatus = 0;
  }
  void TearDown() override {
    // The checker goes first, while the host, the settings and the server it works with are still
    // in place.
    CCheckUpdateLevels::Destroy();
    platform::TestingHost::instance().uninstall();
    platform::setSettings(platform::Settings{});
    server_.reset();
    ProfileDirTest::TearDown();
  }

  void serve(const std::string& rel, const std::string& bytes) {
    const std::filesystem::path path = server_->root() + "/kvl/" + rel;
    std::filesystem::create_directories(path.parent_path());
    // Truncating lets a test replace an announcement or a pack under the same name while the
    // server runs.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  void unserve(const std::string& rel) { std::filesystem::remove(server_->root() + "/kvl/" + rel); }
  void announce(const std::string& version, const std::string& file = "pack.zip") {
    // The semicolon belongs to the file's format and not to the version: "version=1.3;" is read
    // back as 1.3.
    serve(std::string(kGame) + "/game_levels_update.txt",
          "version=" + version + ";\nfilename=" + file + "\nupdatePassNum1=1\n");
  }
  // Lets the worker finish what it was given.
  static void settle() {
    // The limit is 1000 waits of 10 ms, about ten seconds, and the assertion below reports a
    // worker that is still busy then.
    for (int i = 0; i < 1000 && CCheckUpdateLevels::Instance()->IsBusy(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(CCheckUpdateLevels::Instance()->IsBusy());
  }
  static void check(const std::string& version) {
    // The call returns 0 even when the server cannot be reached or the download fails. The outcome
    // shows only after settle(), in the store keys and the global status.
    EXPECT_EQ(CCheckUpdateLevels::Instance()->CheckHasNewLevels(kGame, version), 0);
    settle();
  }
  // A missing key and a stored 0 read the same, so an expected 0 for "updatetime" covers both
  // never set and cleared.
  static int key(const std::string& suffix) { return store().getInt(kGame + suffix, 0); }
  static int today() { return ns_common::todayStamp(); }
  std::string pack(const std::string& rel) const { return fileBytes(std::string(kGame) + "/" + rel); }

  std::unique_ptr<PackServer> server_;
};

TEST_P(CheckUpdateLevelsTest, TheSameDayOfALaterMonthIsANewDay) {
  announce("1.2");
  check("1.2");
  announce("1.3");
  // Moving 31 days on from January 1 lands on February 1. A stamp made of the day of the month
  // alone would be equal and suppress the query.
  appclock::setWall(kDay1 + 31 * kDay);  // the 1st again, a month later
  check("1.2");
  EXPECT_EQ(key("_updateflag"), 1) << "the server is asked again and announces the new version";
}

TEST_P(CheckUpdateLevelsTest, FirstStartSameVersionOncePerDayThenANewVersionIsFetchedAndInstalled) {
  announce("1.2");
  check("1.2");
  EXPECT_EQ(key("updatetime"), today()) << "the first start asks the server";
  EXPECT_EQ(key("_updateflag"), 0) << "the same version changes nothing";
  EXPECT_FALSE(std::filesystem::exists(pathOf("hex_update/game_levels_update.txt")));

  announce("1.3");
  // The server already offers 1.3 here, so a flag still at 0 shows that the day's stamp kept the
  // query from being made.
  check("1.2");
  EXPECT_EQ(key("_updateflag"), 0) << "no second query the same day";

  appclock::setWall(kDay1 + kDay);
  serve("hex_update/pack.zip", makeZip({{"1_61.tmx", "pass 61"}, {"1_1.tmx", "pass 1"}}));
  // This check only learns of 1.3: it keeps the announcement and sets the flag, but fetches no
  // pack yet.
  check("1.2");
  EXPECT_EQ(key("_updateflag"), 1);
  EXPECT_EQ(key("updatetime"), 0) << "so that the next check downloads at once";
  EXPECT_EQ(ns_common::AnnouncementValue(kGame, "version"), "1.3");
  EXPECT_EQ(CCheckUpdateLevels::Instance()->HasDownLoadlevels(kGame), 0);

  // It is the same call as before, but with the flag set it downloads the announced pack instead
  // of asking for news. Success clears the flag, stamps the day and sets "_updateGetData".
  check("1.3");
  EXPECT_EQ(g_iUpdateLevelsStatus.load(), ns_common::kUpdateSucceeded);
  EXPECT_EQ(key("_updateGetData"), 1);
  EXPECT_EQ(key("_updateflag"), 0);
  EXPECT_EQ(key("updatetime"), today());
  EXPECT_EQ(CCheckUpdateLevels::Instance()->HasDownLoadlevels(kGame), 1);
  EXPECT_EQ(pack("1_61.tmx"), "pass 61");
  EXPECT_EQ(ns_common::InstalledLevelVersion(kGame, "1.2"), "1.3") << "the announcement stays with its pack";
}

TEST_P(CheckUpdateLevelsTest, AFailedDownloadKeepsTheInstalledFilesAndTriesAgainLater) {
  announce("1.3");
  serve("hex_update/pack.zip", makeZip({{"1_61.tmx", "pass 61"}}));
  check("1.2");
  check("1.3");
  ASSERT_EQ(key("_updateGetData"), 1);

  appclock::setWall(kDay1 + kDay);
  announce("1.4");
  serve("hex_update/pack.zip", makeZip({{"1_62.tmx", "pass 62"}, {"../../escaped.txt", "x"}}));
  check("1.3");
  ASSERT_EQ(key("_updateflag"), 1);
  check("1.4");
  EXPECT_EQ(g_iUpdateLevelsStatus.load(), ns_common::kUpdateFailed);
  EXPECT_EQ(key("_updateflag"), 1) << "a later check tries again";
  EXPECT_EQ(key("_updateGetData"), 1) << "the installed pack stays in use";
  EXPECT_EQ(CCheckUpdateLevels::Instance()->HasDownLoadlevels(kGame), 1);
  EXPECT_EQ(pack("1_61.tmx"), "pass 61") << "the installed files stay usable";
  EXPECT_FALSE(std::filesystem::exists(pathOf("hex_update/1_62.tmx")));
  EXPECT_FALSE(std::filesystem::exists(pathOf("../escaped.txt")));

  // Until the back-off has passed, a visit fetches nothing, however good the pack now is.
  serve("hex_update/pack.zip", makeZip({{"1_62.tmx", "pass 62"}}));
  g_iUpdateLevelsStatus = 0;
  appclock::setWall(kDay1 + kDay + ns_common::kFirstRetrySeconds - 10);
  check("1.4");
  EXPECT_EQ(g_iUpdateLevelsStatus.load(), 0) << "no download was started";
  EXPECT_FALSE(std::filesystem::exists(pathOf("hex_update/1_62.tmx")));

  // A missing pack fails the same way, once the back-off has passed; a good one the next time
  // succeeds.
  unserve("hex_update/pack.zip");
  g_iUpdateLevelsStatus = 0;
  appclock::setWall(kDay1 + kDay + ns_common::kFirstRetrySeconds);
  check("1.4");
  EXPECT_EQ(g_iUpdateLevelsStatus.load(), ns_common::kUpdateFailed);
  EXPECT_EQ(key("_updateGetData"), 1);
  serve("hex_update/pack.zip", makeZip({{"1_62.tmx", "pass 62"}}));
  appclock::setWall(kDay1 + kDay + 3 * ns_common::kFirstRetrySeconds);
  check("1.4");
  EXPECT_EQ(g_iUpdateLevelsStatus.load(), ns_common::kUpdateSucceeded);
  EXPECT_EQ(pack("1_62.tmx"), "pass 62");
  EXPECT_FALSE(std::filesystem::exists(pathOf("hex_update/1_61.tmx"))) << "no stale files of the older pack";
}

TEST_P(CheckUpdateLevelsTest, UnansweredAnd404ChecksAndUnsafeAnnouncements) {
  // Unreachable: nothing stored, so a later check the same day asks again.
  platform::Settings s;
  s.levelServer = "http://127.0.0.1:" + std::to_string(nettest::freeTcpPort());
  platform::setSettings(s);
  check("1.2");
  EXPECT_EQ(key("updatetime"), 0);

  // 404, once the back-off has passed: answered, nothing announced.
  s.levelServer = server_->url();
  platform::setSettings(s);
  appclock::setWall(kDay1 + ns_common::kFirstRetrySeconds);
  check("1.2");
  EXPECT_EQ(key("updatetime"), today());
  EXPECT_EQ(key("_updateflag"), 0);

  // A pack name that is not a plain file name is never asked for, and the installed pack stays.
  appclock::setWall(kDay1 + kDay);
  announce("1.3");
  serve("hex_update/pack.zip", makeZip({{"1_61.tmx", "pass 61"}}));
  check("1.2");
  check("1.3");
  ASSERT_EQ(key("_updateGetData"), 1);
  appclock::setWall(kDay1 + 2 * kDay);
  announce("1.4", "../../secret.zip");
  check("1.3");
  ASSERT_EQ(key("_updateflag"), 1);
  check("1.4");
  EXPECT_EQ(g_iUpdateLevelsStatus.load(), ns_common::kUpdateFailed);
  EXPECT_EQ(key("_updateGetData"), 1);
  EXPECT_EQ(pack("1_61.tmx"), "pass 61");

  // Without an announcement a download request clears the flag.
  std::filesystem::remove(pathOf("hex_update/game_levels_update.txt"));
  EXPECT_EQ(CCheckUpdateLevels::Instance()->DownloadLevels(kGame), -1);
  EXPECT_EQ(key("_updateflag"), 0);
}

TEST_P(CheckUpdateLevelsTest, ABlankBeforeTheSemicolonIsTheSameVersionTheNextDay) {
  serve(std::string(kGame) + "/game_levels_update.txt", "version=3.sp ;\nfilename=pack.zip\n");
  serve("hex_update/pack.zip", makeZip({{"1_61.tmx", "pass 61"}}));
  check("1.2");
  ASSERT_EQ(key("_updateflag"), 1);
  check(ns_common::InstalledLevelVersion(kGame, "1.2"));
  ASSERT_EQ(key("_updateGetData"), 1);
  EXPECT_EQ(ns_common::InstalledLevelVersion(kGame, "1.2"), "3.sp");

  appclock::setWall(kDay1 + kDay);
  check(ns_common::InstalledLevelVersion(kGame, "1.2"));
  EXPECT_EQ(key("_updateflag"), 0) << "the same pack is not announced again";
  EXPECT_EQ(key("updatetime"), today());
}

TEST_P(CheckUpdateLevelsTest, AFailingServerIsAskedAgainOnlyAfterABackOffThatGrows) {
  std::atomic<int> asked{0};
  nettest::TcpPeer failing([&](int fd, nettest::TcpPeer&) {
    ++asked;
    std::string request;
    char buffer[512];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, size_t(n));
    }
    nettest::TcpPeer::writeAll(fd, "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  });
  platform::Settings s;
  s.levelServer = "http://127.0.0.1:" + std::to_string(failing.port()) + "/";
  platform::setSettings(s);
  const int64_t first = ns_common::kFirstRetrySeconds;
  struct Visit {
    int64_t at;  // seconds after the first visit
    int asked;   // requests the server has seen after it
  };
  // Waits of 5, then 10 minutes: visits in between ask nothing.
  for (const Visit& v : {Visit{0, 1}, Visit{0, 1}, Visit{first - 1, 1}, Visit{first, 2}, Visit{3 * first - 1, 2},
                         Visit{3 * first, 3}}) {
    appclock::setWall(kDay1 + v.at);
    check("1.2");
    EXPECT_EQ(asked.load(), v.asked) << "visit at +" << v.at << " s";
  }
  EXPECT_EQ(key("updatetime"), 0) << "a failure is no answered check";

  // An answer ends the back-off: the next failure waits five minutes again.
  appclock::setWall(kDay1 + 7 * first);
  s.levelServer = server_->url();
  platform::setSettings(s);
  check("1.2");
  ASSERT_EQ(key("updatetime"), today());
  s.levelServer = "http://127.0.0.1:" + std::to_string(failing.port()) + "/";
  platform::setSettings(s);
  appclock::setWall(kDay1 + kDay);
  check("1.2");
  EXPECT_EQ(asked.load(), 4);
  appclock::setWall(kDay1 + kDay + first);
  check("1.2");
  EXPECT_EQ(asked.load(), 5);

  // A stored time beyond the longest wait (a clock set back, a damaged value) holds nothing off.
  for (const double damaged : {1e12, 1e300, -5.0}) {
    store().setDouble(std::string(kGame) + "_retryat", damaged);
    const int before = asked.load();
    check("1.2");
    EXPECT_EQ(asked.load(), before + 1) << damaged;
  }
}

// Each test runs once per server. The function gives the readable suffix of the test's name, in
// which GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothServers, CheckUpdateLevelsTest, ::testing::Values("nginx", "service"),
                         [](const auto& info) { return info.param == "nginx" ? "Nginx" : "TesseraServer"; });

}  // namespace
