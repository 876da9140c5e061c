// The ranking client against servers that misbehave, and against the real ranking service.
#include "net/ranking/kvl_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "net/frame/kvl_frame.h"
#include "net/ranking/cmd_codec.h"
#include "net/ranking/cmd_manager.h"
#include "tests/net/ranking/hostile_server.h"
#include "tests/services/frame_client.h"
#include "tests/services/local_processes.h"

namespace {

using namespace std::chrono_literals;
using testrank::HostileServer;

// The 1 MiB reply cap is what makes a huge announced length fail, and the short deadline keeps the
// stalling cases quick.
kvlrank::KvlClientLimits limits(unsigned int deadlineMs = 800) {
  kvlrank::KvlClientLimits l;
  l.key = kvlframe::kDefaultKey;
  l.maxReply = 1 << 20;
  l.deadlineMs = deadlineMs;
  l.fallbackAddress = "127.0.0.1";
  return l;
}

// The manager only encodes and decodes; this function is its transport. Port and deadline are
// captured by value because the manager outlives this call, and each request makes its own client.
kvlrank::CCmdManager managerFor(int port, unsigned int deadlineMs = 800) {
  return kvlrank::CCmdManager([port, deadlineMs](const std::vector<uint8_t>& request, std::vector<uint8_t>& reply) {
    kvlrank::KVLClient client("127.0.0.1", port, limits(deadlineMs));
    return client.SendAndRecv(request.data(), int(request.size()), reply);
  });
}

// A rank-once request through the client; the code and how long it took.
std::pair<int, std::chrono::steady_clock::duration> askRank(int port) {
  // The client is created inside the transport function, so the measured time covers connecting as
  // well as sending and receiving.
  auto manager = managerFor(port);
  kvlrank::SRankParam p{{30, "dev", 1}, 10, "k"};
  kvlrank::SRankResult r;
  const auto start = std::chrono::steady_clock::now();
  const int code = manager.SearchRankOnce(p, r);
  return {code, std::chrono::steady_clock::now() - start};
}

TEST(KvlClientHostile, EveryMisbehaviourGivesFiveWithinTheDeadline) {
  struct Case {
    const char* what;
    std::function<void(int)> behave;
  };
  const Case cases[] = {
      {"a huge length", [](int fd) { HostileServer::sendLength(fd, 0x7fffffff); std::this_thread::sleep_for(300ms); }},
      {"a zero length", [](int fd) { HostileServer::sendLength(fd, 0); }},
      {"a negative length", [](int fd) { HostileServer::sendLength(fd, -12); }},
      {"a length and then silence", [](int fd) { HostileServer::sendLength(fd, 24); std::this_thread::sleep_for(2s); }},
      {"a byte every 150 ms", [](int fd) {
         // Twenty of the 24 announced bytes arrive, spread over 3 s. No single wait exceeds 150
         // ms, so a time-out that restarts with each byte would not end this before the peer
         // closes; only a deadline for the whole exchange does.
         HostileServer::sendLength(fd, 24);
         for (int i = 0; i < 20; ++i) {
           const uint8_t b = 0;
           HostileServer::sendAll(fd, &b, 1);
           std::this_thread::sleep_for(150ms);
         }
       }},
      {"garbage", [](int fd) {
         // The length is truthful and all 40 bytes arrive, so the refusal has to come from the
         // contents and not from the framing.
         std::vector<uint8_t> junk(40, 0x5a);
         HostileServer::sendLength(fd, 40);
         HostileServer::sendAll(fd, junk.data(), junk.size());
       }},
      {"a reply in the request's direction", [](int fd) {
         // Framing, key, command and body size are all right here. The direction is the only
         // fault, which shows that the header check works through the client too.
         auto p = kvlframe::commandPayload(kvlframe::kSearchRankOnce, kvlframe::kDirectionRequest,
                                           std::vector<uint8_t>(12, 0));
         auto wire = kvlframe::encode(p, kvlframe::kDefaultKey);
         HostileServer::sendAll(fd, wire.data(), wire.size());
       }},
      {"a close", [](int) {}},
  };
  for (const auto& c : cases) {
    // The server's destructor joins its thread, so a script that is still sleeping delays the next
    // case. The time was taken before that and does not include it.
    HostileServer server(c.behave);
    const auto [code, took] = askRank(server.port());
    EXPECT_EQ(code, kvlrank::kErrNet) << c.what;
    // The bound is the 800 ms deadline plus room for a slow machine. It stays below the 2 s and 3
    // s scripts, so a client that waited for the peer to finish would fail here.
    EXPECT_LT(took, 1500ms) << c.what;
  }
}

TEST(KvlClientIndependentServer, AReplyFramedByOtherCodeDecodes) {
  // The server side here scrambles and frames with the test's own code, not the shared framing.
  HostileServer server([](int fd) {
    std::vector<uint8_t> body(12, 0);
    const int32_t counts[3] = {2, 6, 0};
    std::memcpy(body.data(), counts, 12);
    std::vector<uint8_t> p = testsvc::request(kvlframe::kSearchRankOnce, body, 0x1001);
    // Only the payload is scrambled; the length in front of it goes out plain, because the client
    // must know how much to read before it can unscramble anything.
    testsvc::scrambleBytes(p);
    HostileServer::sendLength(fd, int32_t(p.size()));
    HostileServer::sendAll(fd, p.data(), p.size());
  });
  auto manager = managerFor(server.port());
  kvlrank::SRankParam p{{30, "dev", 1}, 10, "k"};
  kvlrank::SRankResult r;
  // The counts mean something only after a successful decode, so the test stops here on any other
  // code.
  ASSERT_EQ(manager.SearchRankOnce(p, r), kvlrank::kErrOk);
  EXPECT_EQ(r.count[0], 2);
  EXPECT_EQ(r.count[1], 6);
}

TEST(KvlClientHostile, NobodyListeningFailsAtOnce) {
  const int port = testsvc::freePort();
  const auto [code, took] = askRank(port);
  EXPECT_EQ(code, kvlrank::kErrNet);
  EXPECT_LT(took, 1000ms);
}

// No server named is no server asked: the fallback address stands in for a name that does not
// resolve, never for none (here it and the port lead to a listener that would answer).
TEST(KvlClientHostile, NoServerNamedAsksNoServer) {
  std::atomic<bool> reached{false};
  HostileServer server([&](int) { reached = true; });
  kvlrank::KVLClient client("", server.port(), limits());
  EXPECT_FALSE(client.Connected());
  std::vector<uint8_t> request(8, 1), reply;
  EXPECT_FALSE(client.SendAndRecv(request.data(), int(request.size()), reply));
  EXPECT_FALSE(reached);
  // The listener does answer a client that names it.
  kvlrank::KVLClient named("127.0.0.1", server.port(), limits());
  EXPECT_TRUE(named.Connected());
}

TEST(KvlClientService, EveryCommandAgainstTheRankingService) {
  testsvc::LocalServer service;
  ASSERT_GT(service.rankPort(), 0) << "tessera-server did not start";
  auto m = managerFor(service.rankPort(), 5000);

  kvlrank::SUserCreateParam create{30, "device-one"};
  const int32_t me = m.CreateUser(create);
  ASSERT_GT(me, 0);
  kvlrank::SUserCreateParam other{30, "device-two"};
  const int32_t them = m.CreateUser(other);
  ASSERT_GT(them, 0);

  kvlrank::SUserInfo rename{{30, "device-one", me}, "Ann"};
  EXPECT_EQ(m.ModifyUserName(rename), 0);

  std::vector<uint8_t> codes;
  kvlrank::SPointSetParam mine{{30, "device-one", me}, {{300, "30_3_0_free", '1'}, {40, "30_1_0_time", '0'}}};
  EXPECT_EQ(m.SetMissionPoints(mine, codes), 0);
  EXPECT_EQ(codes, (std::vector<uint8_t>{0, 0}));
  kvlrank::SPointSetParam theirs{{30, "device-two", them}, {{100, "30_3_0_free", '1'}}};
  EXPECT_EQ(m.SetMissionPoints(theirs, codes), 0);

  kvlrank::SRankParam rank{{30, "device-one", me}, 200, "30_3_0_free"};
  kvlrank::SRankResult counts;
  EXPECT_EQ(m.SearchRankOnce(rank, counts), 0);
  EXPECT_EQ(counts.count[0], 1);
  EXPECT_EQ(counts.count[1], 1);
  EXPECT_EQ(counts.count[2], 0);

  std::vector<kvlrank::SPointSearchRankResult> standing;
  kvlrank::SPointSearchRankParam which{{30, "device-one", me}, {"30_3_0_free", "30_1_0_time"}};
  EXPECT_EQ(m.SearchUserRank(which, standing), 0);
  ASSERT_EQ(standing.size(), 2u);
  EXPECT_EQ(standing[0].v[0], 300);
  EXPECT_EQ(standing[0].v[1], 1);
  EXPECT_EQ(standing[0].v[2], 2);

  std::vector<kvlrank::SRankRecord> top;
  kvlrank::SPointSearchNtoMParam first{{30, "device-one", me}, 1, 10, "30_3_0_free"};
  EXPECT_EQ(m.SearchMultiPoints(first, top), 0);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].name, "Ann");
  EXPECT_EQ(top[1].userId, them);

  std::vector<kvlrank::SRankRecord> near;
  kvlrank::SPointSearchNearByParam even{{30, "device-two", them}, 2, "30_3_0_free"};
  EXPECT_EQ(m.SearchUserNearByPoints(even, near), kvlrank::kErrArgument);
  kvlrank::SPointSearchNearByParam odd{{30, "device-two", them}, 3, "30_3_0_free"};
  EXPECT_EQ(m.SearchUserNearByPoints(odd, near), 0);
  EXPECT_EQ(near.size(), 2u);

  std::vector<kvlrank::SRankRecord> pos;
  kvlrank::SPointSearchMyPostion where{{30, "device-two", them}, "30_3_0_free"};
  EXPECT_EQ(m.SearchMyPostion(where, pos), 0);
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(pos[0].rank, 2);

  kvlrank::SFixRefereeResult fixed;
  EXPECT_EQ(m.FixReferee({them, std::to_string(me), 30, "device-one"}, fixed), 1) << "not device-one's user";
  EXPECT_EQ(m.FixReferee({them, std::to_string(me), 30, "device-two"}, fixed), 0);
  EXPECT_EQ(fixed.result, 0);
  kvlrank::SSearchRefereeResult referred;
  EXPECT_EQ(m.SearchReferee({me, 30, "device-two"}, referred), 1) << "not device-two's user";
  EXPECT_EQ(m.SearchReferee({me, 30, "device-one"}, referred), 0);
  EXPECT_EQ(referred.result, 1);
  EXPECT_EQ(m.SearchReferee({me, 0, ""}, referred), 0) << "the older form";
  EXPECT_EQ(referred.result, 1);

  std::vector<int32_t> versions;
  kvlrank::SChaptReqParam chapters;
  EXPECT_EQ(m.ChaptRequest(chapters, versions), 0);
  EXPECT_TRUE(versions.empty());
  kvlrank::SGiftParam gift;
  kvlrank::SGiftReply giftReply;
  EXPECT_EQ(m.GiftRequest(gift, giftReply), 6) << "the service offers no gifts";
  kvlrank::SPointSetParam none{{30, "device-one", me}, {}};
  EXPECT_EQ(m.SetMissionPoints(none, codes), kvlrank::kErrArgument);
}

}  // namespace
