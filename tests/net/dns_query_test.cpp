// The own DNS route against dnsmasq (records, a refusal, an empty answer) and against a UDP peer
// of the test's own for answers that must not be believed.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>

#include "net/dns_query.h"
#include "net/swl_address.h"
#include "net/swl_clock.h"
#include "platform/settings.h"
#include "tests/net/local_servers.h"

namespace {
// A route to a server on this machine. The default wait of 2000 ms per attempt is longer than the
// 1500 ms that the refusal test allows a whole look-up, so a single timed-out attempt fails that
// test.
SWL_DnsRoute routeTo(int port, unsigned int attemptMs = 2000) {
  SWL_DnsRoute r;
  r.server = inet_addr("127.0.0.1");
  r.port = port;
  r.attemptMs = attemptMs;
  return r;
}

// Dotted text lets results be compared with plain literals and sorted as strings.
std::vector<std::string> texts(const std::vector<uint32_t>& addresses) {
  std::vector<std::string> out;
  for (uint32_t a : addresses) out.push_back(SWL_inet_ntoa(a));
  return out;
}

// One dnsmasq is started for the suite and shared by its tests. The outcome of the start is kept
// in ok_, and SetUp asserts it, so without a running server each test stops before its body.
class DnsmasqTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new nettest::Dnsmasq();
    std::string why;
    // "empty.tessera" has only an IPv6 record: its A query is answered, without any address. Names
    // it does not know it refuses, having no server to ask.
    ok_ = server_->start({"address=/rank.tessera/10.1.2.3", "host-record=multi.tessera,10.0.0.1",
                          "host-record=multi.tessera,10.0.0.2", "address=/empty.tessera/::1"},
                         "rank.tessera", &why);
    if (!ok_) std::fprintf(stderr, "dnsmasq did not start: %s\n", why.c_str());
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(ok_) << "dnsmasq is needed (scripts/deps.sh --test)"; }

  static nettest::Dnsmasq* server_;
  static bool ok_;
};
nettest::Dnsmasq* DnsmasqTest::server_ = nullptr;
bool DnsmasqTest::ok_ = false;
}  // namespace

TEST_F(DnsmasqTest, AnswersTheARecordsOfAName) {
  EXPECT_EQ(texts(SWL_DnsQuery("rank.tessera", routeTo(server_->port()))), std::vector<std::string>{"10.1.2.3"});
  auto multi = texts(SWL_DnsQuery("multi.tessera", routeTo(server_->port())));
  // Sorted because the order in which the two records arrive is not part of what is tested.
  std::sort(multi.begin(), multi.end());
  EXPECT_EQ(multi, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
}

TEST_F(DnsmasqTest, RefusedAndEmptyAnswersEndTheLookUpAtOnce) {
  for (const char* name : {"unknown.tessera", "empty.tessera"}) {
    const uint64_t start = KVL_CLIENT_LIB::GetTickCount();
    EXPECT_TRUE(SWL_DnsQuery(name, routeTo(server_->port())).empty()) << name;
    // The empty result alone would also fit a look-up that timed out; the elapsed time shows that
    // the first reply ended it.
    EXPECT_LT(KVL_CLIENT_LIB::GetTickCount() - start, 1500u) << name << " waited for more attempts";
  }
}

TEST_F(DnsmasqTest, TheSettingsNameTheResolver) {
  platform::Settings s;
  s.dnsServer = "127.0.0.1";
  s.dnsPort = server_->port();
  // SWL_Gethostbyname2 is given no route, so the resolver has to come from these settings.
  platform::setSettings(s);
  EXPECT_EQ(SWL_inet_ntoa(SWL_Gethostbyname2("rank.tessera")), "10.1.2.3");
  EXPECT_EQ(SWL_Gethostbyname("10.7.7.7"), std::vector<uint32_t>{inet_addr("10.7.7.7")});  // no query needed
  EXPECT_TRUE(SWL_Gethostbyname("bad..name").empty());
  // Puts the defaults back, so later tests in this process are not sent to this server's port.
  platform::setSettings(platform::Settings{});
}

TEST(DnsPeer, AnAnswerWithAnotherIdIsIgnoredAndTheNextAttemptSent) {
  // Atomic because the handler counts while this thread is inside SWL_DnsQuery.
  std::atomic<int> seen{0};
  nettest::UdpPeer peer([&](const nettest::UdpPeer::Datagram& d) {
    std::string answer = nettest::dnsAnswerFor(d.bytes, {"10.4.4.4"});
    // Changes the high byte of the id in the first reply only; 0x12 would become 0x47. The second
    // reply goes out unaltered and is the one accepted.
    if (seen++ == 0) answer[0] = char(answer[0] ^ 0x55);
    d.reply(answer);
  });
  EXPECT_EQ(texts(SWL_DnsQuery("rank.tessera", routeTo(peer.port()))), std::vector<std::string>{"10.4.4.4"});
  EXPECT_EQ(peer.datagrams(), 2);
}

TEST(DnsPeer, AnAnswerFromAnotherSenderIsIgnored) {
  nettest::UdpPeer peer([](const nettest::UdpPeer::Datagram& d) {
    d.replyFromElsewhere(nettest::dnsAnswerFor(d.bytes, {"10.6.6.6"}));
  });
  // An ignored reply does not end an attempt, so each of the three runs its full time; 300 ms
  // keeps the total near 900.
  EXPECT_TRUE(SWL_DnsQuery("rank.tessera", routeTo(peer.port(), 300)).empty());
  EXPECT_EQ(peer.datagrams(), 3);
}

TEST(DnsPeer, SilenceIsBoundedByTheAttempts) {
  nettest::UdpPeer peer([](const nettest::UdpPeer::Datagram&) {});
  const uint64_t start = KVL_CLIENT_LIB::GetTickCount();
  EXPECT_TRUE(SWL_DnsQuery("rank.tessera", routeTo(peer.port(), 150)).empty());
  const uint64_t spent = KVL_CLIENT_LIB::GetTickCount() - start;
  // Three waits of 150 ms make 450, and 10 ms are allowed for the coarseness of the clock.
  EXPECT_GE(spent, 3 * 150u - 10);
  EXPECT_LT(spent, 2000u);
  EXPECT_EQ(peer.datagrams(), 3);
}
