// The route the TCP services resolve names through, as the "name_resolver" setting names it:
// the system resolver by default, the own DNS route against a UDP peer of the test's own, and the
// HTTP-raced look-up against nginx. Names are "localhost" or answered by the test's own peers, so
// no look-up leaves the machine.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/http_resolver.h"
#include "net/name_route.h"
#include "net/swl_socket.h"
#include "net/swl_tcp_handle.h"
#include "platform/settings.h"
#include "platform/testing/testing_host.h"
#include "tests/net/local_servers.h"

namespace {
constexpr int kShift = 7;

std::string resolved(const std::string& name) {
  SWL_SockAddr a;
  if (!SWL_ResolveHost(name, 80, &a) || a.family != AF_INET) return "";
  return SWL_inet_ntoa(a.v4.s_addr);
}

class NameRouteTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::TestingHost::instance().install(); }
  void TearDown() override {
    for (int i = 0; i < 500 && SWL_HttpResolverThreadsRunning() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    platform::TestingHost::instance().uninstall();
    platform::setSettings(platform::Settings{});
  }
};
}  // namespace

TEST_F(NameRouteTest, EachRouteAnswersOnlyWhenTheSettingNamesIt) {
  // The own DNS route's resolver and the HTTP look-up both know "localhost" by an address of
  // their own, so the answer tells which route was asked.
  nettest::UdpPeer dns([](const nettest::UdpPeer::Datagram& d) { d.reply(nettest::dnsAnswerFor(d.bytes, {"10.4.4.4"})); });
  nettest::Nginx http;
  http.dir().write("www/r/" + HttpResolverObjectName("localhost", platform::Settings{}.httpResolverSubstitution) + ".dat",
                   HttpResolverEncodeAddress("10.1.2.3", kShift));
  std::string why;
  ASSERT_TRUE(http.start("", &why)) << "nginx is needed (scripts/deps.sh --test): " << why;

  struct Case {
    const char* route;
    const char* answer;
    int datagrams;
  };
  int sent = 0;
  for (const Case& c : {Case{"system", "127.0.0.1", 0}, Case{"dns", "10.4.4.4", 1}, Case{"http", "10.1.2.3", 0}}) {
    platform::Settings s;
    s.nameResolver = c.route;
    s.dnsServer = "127.0.0.1";
    s.dnsPort = dns.port();
    s.httpResolverUrl = http.url("/r/");
    s.httpResolverShift = kShift;
    platform::setSettings(s);
    EXPECT_EQ(resolved("localhost"), c.answer) << c.route;
    sent += c.datagrams;
    EXPECT_EQ(dns.datagrams(), sent) << c.route << ": the own DNS route is asked only when named";
    EXPECT_EQ(resolved("10.9.9.9"), "10.9.9.9") << c.route << ": an address needs no look-up";
  }
}

TEST_F(NameRouteTest, ATcpServiceIsReachedByANameOnlyTheOwnRouteKnows) {
  nettest::UdpPeer dns([](const nettest::UdpPeer::Datagram& d) { d.reply(nettest::dnsAnswerFor(d.bytes, {"127.0.0.1"})); });
  nettest::TcpPeer service([](int fd, nettest::TcpPeer&) { nettest::TcpPeer::writeAll(fd, "hi"); });
  platform::Settings s;
  s.nameResolver = "dns";
  s.dnsServer = "127.0.0.1";
  s.dnsPort = dns.port();
  platform::setSettings(s);
  SWL_TCP_HandlePtr handle(SWL_TCP_Connect1(service.port(), "ranking.tessera.invalid", 0, 3000));
  ASSERT_NE(handle, nullptr);
  char buffer[2];
  EXPECT_EQ(handle->RecvAll(buffer, 2, 3000), 2);
  EXPECT_EQ(dns.datagrams(), 1);
}

TEST_F(NameRouteTest, WithoutAResolverTheOwnRouteAsksNobody) {
  platform::Settings s;
  s.nameResolver = "dns";
  platform::setSettings(s);
  EXPECT_EQ(resolved("localhost"), "");
}
