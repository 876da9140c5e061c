// The HTTP-raced resolver against nginx serving encoded answers and a peer that answers late.
// Names are only ever "localhost", so the system side never leaves the machine.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/http_resolver.h"
#include "net/swl_address.h"
#include "platform/desktop/curl_http_transport.h"
#include "platform/settings.h"
#include "platform/testing/testing_host.h"
#include "tests/net/local_servers.h"

namespace {
// Used both to encode the served answers and in the settings; the two must agree or the resolver
// cannot decode them.
constexpr int kShift = 7;
using Clock = std::chrono::steady_clock;

platform::Settings resolverSettings(const std::string& base, bool allowLocal) {
  platform::Settings s;
  s.httpResolverUrl = base;
  s.httpResolverShift = kShift;
  s.httpResolverAllowLocal = allowLocal;
  return s;
}

// Path of the answer file below the base URL. It uses the default substitution, which
// resolverSettings leaves as it is, so the file lies where the resolver asks for it.
std::string objectPath(const std::string& name) {
  return HttpResolverObjectName(name, platform::Settings{}.httpResolverSubstitution) + ".dat";
}

// Waits, bounded, until every look-up thread has finished.
bool threadsDone() {
  // 500 rounds of 20 ms bound the wait to about 10 s.
  for (int i = 0; i < 500 && SWL_HttpResolverThreadsRunning() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return SWL_HttpResolverThreadsRunning() == 0;
}

class HttpResolverTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::TestingHost::instance().install(); }
  void TearDown() override {
    // The wait comes first: a running look-up may still hold a record, and it must not find the
    // host uninstalled or the settings changed.
    EXPECT_TRUE(threadsDone());
    EXPECT_EQ(SWL_HttpResolverRecordsAlive(), 0);
    platform::TestingHost::instance().uninstall();
    platform::setSettings(platform::Settings{});
  }
  // nginx with the given answer for "localhost"; false when it cannot start.
  bool serve(const std::string& body) {
    // The answer is in place before nginx starts, so the first look-up can already find it.
    server_.dir().write("www/r/" + objectPath("localhost"), body);
    std::string why;
    const bool ok = server_.start("", &why);
    if (!ok) ADD_FAILURE() << "nginx is needed (scripts/deps.sh --test): " << why;
    return ok;
  }
  // A member, so each test has its own server. It is destroyed after TearDown, when the look-up
  // threads have ended.
  nettest::Nginx server_;
};
}  // namespace

TEST_F(HttpResolverTest, AGoodAnswerInTimeWins) {
  // The line break after the encoded address must not spoil the answer.
  ASSERT_TRUE(serve(HttpResolverEncodeAddress("10.1.2.3", kShift) + "\n"));
  platform::setSettings(resolverSettings(server_.url("/r/"), false));
  const auto start = Clock::now();
  std::string text;
  // With a text pointer the address goes there and the result is 0; without one the result is the
  // address itself in network byte order, as inet_addr gives it.
  EXPECT_EQ(SWL_Gethostbyname4("localhost", &text), 0);
  EXPECT_EQ(text, "10.1.2.3");
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
  EXPECT_EQ(SWL_Gethostbyname4("10.9.9.9"), inet_addr("10.9.9.9"));  // an address needs no look-up
}

TEST_F(HttpResolverTest, LoopbackAnswersCountOnlyWhenLocalAnswersAreAllowed) {
  ASSERT_TRUE(serve(HttpResolverEncodeAddress("127.0.0.9", kShift)));
  platform::setSettings(resolverSettings(server_.url("/r/"), false));
  EXPECT_EQ(SWL_inet_ntoa(SWL_Gethostbyname4("localhost")), "127.0.0.1");  // the system's answer
  // The served answer stays the same and only the flag changes, so the next look-up must use the
  // new settings and no earlier result.
  platform::setSettings(resolverSettings(server_.url("/r/"), true));
  EXPECT_EQ(SWL_inet_ntoa(SWL_Gethostbyname4("localhost")), "127.0.0.9");
}

TEST_F(HttpResolverTest, NoAnswerOrANonsenseAnswerLeavesTheSystemAnswer) {
  ASSERT_TRUE(serve("<html>not an address</html>"));
  for (const std::string& base : {server_.url("/r/"), server_.url("/elsewhere/"),
                                 "http://127.0.0.1:" + std::to_string(nettest::freeTcpPort()) + "/"}) {
    platform::setSettings(resolverSettings(base, true));
    EXPECT_EQ(SWL_inet_ntoa(SWL_Gethostbyname4("localhost")), "127.0.0.1") << base;
  }
  // 0.0.0.0 is never an answer.
  server_.dir().write("www/r/" + objectPath("localhost"), HttpResolverEncodeAddress("0.0.0.0", kShift));
  platform::setSettings(resolverSettings(server_.url("/r/"), true));
  EXPECT_EQ(SWL_inet_ntoa(SWL_Gethostbyname4("localhost")), "127.0.0.1");
}

TEST_F(HttpResolverTest, ALateAnswerLosesAndItsThreadFreesTheRecordItself) {
  nettest::TcpPeer late([](int fd, nettest::TcpPeer& p) {
    // 1.6 s is longer than the resolver waits. The pause ends early with false when the peer is
    // being destroyed, and then nothing is sent.
    if (!p.pause(1600)) return;
    const std::string body = HttpResolverEncodeAddress("10.5.5.5", kShift);
    nettest::TcpPeer::writeAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body);
  });
  platform::setSettings(resolverSettings("http://127.0.0.1:" + std::to_string(late.port()) + "/", true));
  const auto start = Clock::now();
  EXPECT_EQ(SWL_inet_ntoa(SWL_Gethostbyname4("localhost")), "127.0.0.1");
  const auto spent = Clock::now() - start;
  EXPECT_GE(spent, std::chrono::milliseconds(900));  // the 1 s of grace was given
  // Below the peer's 1600 ms, so the call came back before the late answer was sent.
  EXPECT_LT(spent, std::chrono::milliseconds(1500));
  EXPECT_EQ(SWL_HttpResolverThreadsRunning(), 1) << "the look-up outlives the call";
  // The call has given up, but its thread still waits for the peer and uses the record. The record
  // must therefore live on until that thread ends, about 0.6 s later.
  EXPECT_EQ(SWL_HttpResolverRecordsAlive(), 1);
  // Waits here, while the peer still exists, so the late answer really arrives at the look-up.
  EXPECT_TRUE(threadsDone());
  EXPECT_EQ(SWL_HttpResolverRecordsAlive(), 0);
}

TEST_F(HttpResolverTest, ConcurrentLookUpsEachGetTheirAnswer) {
  ASSERT_TRUE(serve(HttpResolverEncodeAddress("10.1.2.3", kShift)));
  platform::setSettings(resolverSettings(server_.url("/r/"), false));
  // Six look-ups of the same name overlap; each must get the answer, and TearDown then checks that
  // none left a record behind.
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 6; ++i)
    threads.emplace_back([&] {
      if (SWL_Gethostbyname4("localhost") == inet_addr("10.1.2.3")) ++good;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(good.load(), 6);
}
