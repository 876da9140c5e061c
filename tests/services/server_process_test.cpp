// tessera-server as a process, spoken to over real sockets by an independent client.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "tests/services/frame_client.h"
#include "tests/services/local_processes.h"

namespace {

using namespace std::chrono_literals;
using testsvc::Body;
using testsvc::FrameClient;
using testsvc::i32At;
using testsvc::request;

// One ranking exchange over a fresh connection, as the app makes them: the reply body.
std::optional<std::vector<uint8_t>> exchange(int port, uint32_t command, const Body& body) {
  FrameClient c(port);
  if (!c.connected() || !c.sendFrame(request(command, body.bytes))) return std::nullopt;
  auto r = c.readFrame();
  if (!r || r->size() < 12) return std::nullopt;
  return std::vector<uint8_t>(r->begin() + 12, r->end());
}

// Returns 0 for every failure. The size check keeps a one-byte error code from being read as an
// id, and callers can retry until the result is positive.
int32_t registerDevice(int port, const std::string& device) {
  auto r = exchange(port, 1, Body().i32(30).text(device, 48));
  return r && r->size() == 4 ? i32At(*r, 0) : 0;
}

// The byte '1' is the preference under which the higher value is the better one; the test that
// kills the service relies on it when it keeps the maximum for each user and key. Three zero bytes
// follow it. Success is a body of one zero byte.
std::optional<std::vector<uint8_t>> submit(int port, const std::string& device, int32_t user, const std::string& key,
                                           int32_t value) {
  return exchange(port, 3, Body().prefix(30, device, user).i32(value).text(key, 16).byte('1').byte(0).byte(0).byte(0));
}

// No test registers the device "d": this search is answered without a matching registration. A
// successful body is three 4-byte counts, a failed one a single code byte.
std::optional<std::vector<uint8_t>> rankOnce(int port, const std::string& key, int32_t value) {
  return exchange(port, 11, Body().prefix(30, "d", 1).i32(value).text(key, 16));
}

// The package has 64 bytes from offset 4 and the name 128 bytes from offset 68, which makes 196.
// Copying at most 63 and 127 bytes leaves a zero at the end of each, however long the input is.
std::vector<uint8_t> paramRequest(const std::string& package, const std::string& name) {
  std::vector<uint8_t> p(196, 0);
  p[1] = 1;
  p[2] = 1;
  std::memcpy(&p[4], package.data(), std::min<size_t>(package.size(), 63));
  std::memcpy(&p[68], name.data(), std::min<size_t>(name.size(), 127));
  return p;
}

TEST(ServerProcess, RankingParameterAndTimeServicesAnswer) {
  testsvc::LocalServer server;
  ASSERT_GT(server.rankPort(), 0) << "tessera-server did not start";
  const int32_t a = registerDevice(server.rankPort(), "alpha");
  const int32_t b = registerDevice(server.rankPort(), "beta");
  ASSERT_GT(a, 0);
  ASSERT_EQ(submit(server.rankPort(), "alpha", a, "30_3_0_free", 200), std::vector<uint8_t>{0});
  ASSERT_EQ(submit(server.rankPort(), "beta", b, "30_3_0_free", 100), std::vector<uint8_t>{0});
  // 150 lies between the stored 200 and 100 and equals neither, hence the expected counts of one,
  // one and zero.
  auto counts = rankOnce(server.rankPort(), "30_3_0_free", 150);
  ASSERT_TRUE(counts);
  ASSERT_EQ(counts->size(), 12u);
  EXPECT_EQ(i32At(*counts, 0), 1);
  EXPECT_EQ(i32At(*counts, 4), 1);
  EXPECT_EQ(i32At(*counts, 8), 0);

  // Written while the server is running and without a signal, so the first question below also
  // shows that the file is picked up on its own.
  std::ofstream(server.dataDir() / "parameters.json") << R"({"org.tessera.puzzle": {"rating_mode": "2"}, "*": {"interadtimes": 3}})";
  auto ask = [&](const std::string& pkg, const std::string& name) {
    FrameClient c(server.paramPort());
    // An ASSERT cannot stand in a lambda that returns a value. A missing reply becomes an empty
    // vector, which the size checks after each call turn into a failure.
    EXPECT_TRUE(c.sendFrame(paramRequest(pkg, name)));
    return c.readFrame().value_or(std::vector<uint8_t>{});
  };
  auto found = ask("org.tessera.puzzle", "rating_mode");
  ASSERT_GE(found.size(), 5u);
  // Bytes 2 and 3 hold a code with the low byte first. A parameter that was found has 0x1001 here,
  // and the unknown name further down must have something else.
  EXPECT_EQ(found[2] | (found[3] << 8), 0x1001);
  EXPECT_STREQ(reinterpret_cast<const char*>(&found[4]), "2");
  // No entry names "other.app", so the value comes from "*". It is a number in the JSON and
  // arrives as text.
  auto shared = ask("other.app", "interadtimes");
  ASSERT_GE(shared.size(), 5u);
  EXPECT_STREQ(reinterpret_cast<const char*>(&shared[4]), "3");
  auto missing = ask("org.tessera.puzzle", "nothing");
  ASSERT_GE(missing.size(), 4u);
  EXPECT_NE(missing[2] | (missing[3] << 8), 0x1001);

  FrameClient t(server.timePort());
  ASSERT_TRUE(t.sendFrame({1, 1, 0x01, 0x10}));
  auto time = t.readFrame();
  ASSERT_TRUE(time);
  // A 4-byte head and nine 4-byte fields. Those read below stand in the order of std::tm, the
  // month at index 4 and the year at index 5, but already as calendar numbers: index 5 is at
  // offset 24 and holds the full year.
  ASSERT_EQ(time->size(), 40u);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The service answers in local time, so the comparison needs both processes in the same time
  // zone. Only month and year are compared, as the finer fields may move on between the two
  // readings.
  localtime_r(&now, &local);
  EXPECT_EQ(i32At(*time, 4 + 5 * 4), local.tm_year + 1900);
  EXPECT_EQ(i32At(*time, 4 + 4 * 4), local.tm_mon + 1);
}

TEST(ServerProcess, HostileClientsAreCutOffWhileOthersAreServed) {
  testsvc::LocalServer server({"--deadline-ms", "1500", "--max-connections", "8"});
  ASSERT_GT(server.rankPort(), 0);

  FrameClient huge(server.rankPort());
  const uint32_t tooLong = 1u << 30;
  ASSERT_TRUE(huge.sendRaw(&tooLong, 4));
  EXPECT_TRUE(huge.closedWithin(1000)) << "an oversized length is refused before anything is read";

  FrameClient negative(server.rankPort());
  // The same four bytes read as unsigned would be 4294967295, so the length is out of range under
  // either reading.
  const int32_t minusOne = -1;
  ASSERT_TRUE(negative.sendRaw(&minusOne, 4));
  EXPECT_TRUE(negative.closedWithin(1000));

  FrameClient garbage(server.rankPort());
  ASSERT_TRUE(garbage.sendFrame({1, 2, 3, 4, 5}));
  EXPECT_TRUE(garbage.closedWithin(1000)) << "a payload shorter than a command header closes";

  // A trickling client: a length announcing 100 bytes, then a byte now and then.
  FrameClient trickle(server.rankPort());
  const uint32_t hundred = 100;
  ASSERT_TRUE(trickle.sendRaw(&hundred, 4));
  const auto start = std::chrono::steady_clock::now();
  bool cut = false;
  // Forty rounds send at most 40 of the 100 announced bytes, so the request is never complete and
  // only the server can end the connection. The result of sendRaw is ignored because the server
  // may close between two rounds.
  for (int i = 0; i < 40 && !cut; ++i) {
    const uint8_t one = 0;
    trickle.sendRaw(&one, 1);
    // Others are served meanwhile.
    if (i == 2) {
      EXPECT_GT(registerDevice(server.rankPort(), "served-meanwhile"), 0);
    }
    // Serves as the pause between two bytes as well as the check for the close.
    cut = trickle.closedWithin(100);
  }
  EXPECT_TRUE(cut);
  // The deadline is 1500 ms and the rest is slack for a slow machine. Were the time counted anew
  // from each byte, the connection would outlast this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3500ms) << "the deadline bounds the whole connection";
}

TEST(ServerProcess, ConnectionsOverTheBoundAreRefusedAndServiceRecovers) {
  testsvc::LocalServer server({"--deadline-ms", "2000", "--max-connections", "3"});
  ASSERT_GT(server.rankPort(), 0);
  std::vector<std::unique_ptr<FrameClient>> idle;
  for (int i = 0; i < 3; ++i) idle.push_back(std::make_unique<FrameClient>(server.rankPort()));
  // The service takes connections in the order they came, so this one is the fourth.
  FrameClient over(server.rankPort());
  // Shorter than the 2000 ms deadline, so that the wait itself does not run into the time when the
  // idle connections are closed too.
  EXPECT_TRUE(over.closedWithin(1500));
  // Refused, not timed out: the idle ones, there before it, are still open.
  for (auto& c : idle) EXPECT_FALSE(c->closedWithin(0));
  // The idle ones pass their deadline; once they are gone the service answers again (it counts
  // a connection out a moment after closing it, so the first try may still be refused).
  for (auto& c : idle) EXPECT_TRUE(c->closedWithin(10000));
  int32_t after = 0;
  for (int i = 0; i < 100 && after <= 0; ++i) {
    after = registerDevice(server.rankPort(), "after");
    if (after <= 0) std::this_thread::sleep_for(50ms);
  }
  EXPECT_GT(after, 0);
}

TEST(ServerProcess, TwoInstancesOnOneRedisAgree) {
  testsvc::LocalRedis redis;
  ASSERT_TRUE(redis.up()) << "redis-server did not start";
  const std::string at = "127.0.0.1:" + std::to_string(redis.port());
  testsvc::LocalServer one({"--storage", "redis", "--redis", at});
  testsvc::LocalServer two({"--storage", "redis", "--redis", at});
  ASSERT_GT(one.rankPort(), 0);
  ASSERT_GT(two.rankPort(), 0);
  const int32_t a = registerDevice(one.rankPort(), "shared-device");
  // The second instance must find the registration made through the first and return the same id,
  // not create another user.
  EXPECT_EQ(registerDevice(two.rankPort(), "shared-device"), a);
  const int32_t b = registerDevice(two.rankPort(), "second-device");
  ASSERT_EQ(submit(one.rankPort(), "shared-device", a, "30_9_0_k", 10), std::vector<uint8_t>{0});
  ASSERT_EQ(submit(two.rankPort(), "second-device", b, "30_9_0_k", 30), std::vector<uint8_t>{0});
  // Two missing replies would also compare equal; the size check after the next request rules that
  // out.
  EXPECT_EQ(rankOnce(one.rankPort(), "30_9_0_k", 20), rankOnce(two.rankPort(), "30_9_0_k", 20));
  auto counts = rankOnce(one.rankPort(), "30_9_0_k", 20);
  ASSERT_TRUE(counts && counts->size() == 12);
  EXPECT_EQ(i32At(*counts, 0), 1);
  EXPECT_EQ(i32At(*counts, 4), 1);
}

TEST(ServerProcess, OnePeerAddressTakesOnlyItsShareAndSilentConnectionsCloseEarly) {
  // The idle time is far below the deadline, so a close soon after connecting can be told from one
  // that the deadline brings.
  testsvc::LocalServer server({"--max-per-address", "3", "--idle-ms", "300", "--deadline-ms", "20000"});
  ASSERT_GT(server.rankPort(), 0);
  std::vector<std::unique_ptr<FrameClient>> mine;
  for (int i = 0; i < 3; ++i) mine.push_back(std::make_unique<FrameClient>(server.rankPort(), "127.0.0.2"));
  FrameClient fourth(server.rankPort(), "127.0.0.2");
  EXPECT_TRUE(fourth.closedWithin(1500)) << "a fourth connection from one address is over its share";
  // Another address is served meanwhile.
  EXPECT_GT(registerDevice(server.rankPort(), "other-address"), 0);
  // A trickling connection stays while the silent ones are closed, long before the deadline.
  FrameClient trickle(server.rankPort(), "127.0.0.3");
  const uint32_t hundred = 100;
  ASSERT_TRUE(trickle.sendRaw(&hundred, 4));
  bool silentClosed = false;
  // A byte about every 50 ms stays well inside the idle time of 300 ms. The loop should end after
  // some six rounds, and even all 200 take about 10 s, half the deadline.
  for (int i = 0; i < 200 && !silentClosed; ++i) {
    const uint8_t one = 0;
    trickle.sendRaw(&one, 1);
    silentClosed = mine[0]->closedWithin(50);
  }
  EXPECT_TRUE(silentClosed) << "a connection that sends nothing is closed at the idle time";
  // Has to come right after the loop: once the bytes stop, this connection becomes idle as well.
  EXPECT_FALSE(trickle.closedWithin(0)) << "one that sends is not idle";
  for (auto& c : mine) EXPECT_TRUE(c->closedWithin(10000));
  FrameClient again(server.rankPort(), "127.0.0.2");
  ASSERT_TRUE(again.sendFrame(request(1, Body().i32(30).text("back", 48).bytes)));
  EXPECT_TRUE(again.readFrame(10000)) << "the address's share is free again";
}

TEST(ServerProcess, AStalledStoreLeavesTheOtherPortsServedAndAnswersStoreFailed) {
  testsvc::LocalRedis redis;
  ASSERT_TRUE(redis.up()) << "redis-server did not start";
  // Six store threads for six waiting requests, and only two loop threads: if a loop thread waited
  // for the store itself, the time request below would find none free. The long deadline keeps the
  // connections open through the 5 s store timeout.
  testsvc::LocalServer server({"--storage", "redis", "--redis", "127.0.0.1:" + std::to_string(redis.port()),
                               "--threads", "2", "--store-threads", "6", "--redis-timeout-ms", "5000",
                               "--deadline-ms", "60000"});
  ASSERT_GT(server.rankPort(), 0);
  const int32_t a = registerDevice(server.rankPort(), "stall");
  ASSERT_GT(a, 0);
  redis.pause();
  // More ranking requests than the service has loop threads, all waiting on the store.
  std::vector<std::unique_ptr<FrameClient>> waiting;
  for (int i = 0; i < 6; ++i) {
    waiting.push_back(std::make_unique<FrameClient>(server.rankPort()));
    ASSERT_TRUE(waiting.back()->sendFrame(request(11, Body().prefix(30, "stall", a).i32(5).text("k", 16).bytes)));
  }
  std::this_thread::sleep_for(200ms);  // let them reach the store
  FrameClient t(server.timePort());
  ASSERT_TRUE(t.sendFrame({1, 1, 0x01, 0x10}));
  // The reply has to come well before the store timeout of 5 s, or the ranking requests would have
  // their answers by the time they are checked.
  auto time = t.readFrame(10000);
  ASSERT_TRUE(time);
  EXPECT_EQ(time->size(), 40u);
  // The time came while every ranking request still waited on the store (each waits its 5 s).
  for (auto& w : waiting) EXPECT_FALSE(w->readable());
  // Those that waited answer "store failed", never counts that read as "nobody ranked".
  for (auto& w : waiting) {
    auto r = w->readFrame(30000);
    // The 12-byte header and one code byte; a reply with counts would have 24 bytes.
    ASSERT_TRUE(r && r->size() == 13);
    EXPECT_EQ((*r)[12], 3);
  }
  // Only after all six have answered, so that none of those answers can come from a store that is
  // back.
  redis.resume();
  std::optional<std::vector<uint8_t>> after;
  for (int i = 0; i < 100; ++i) {
    after = exchange(server.rankPort(), 11, Body().prefix(30, "stall", a).i32(5).text("k", 16));
    // A body of 12 bytes is a set of counts, while a failure has one byte; the loop goes on until
    // the service reaches the store again.
    if (after && after->size() == 12) break;
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(after && after->size() == 12) << "the store answers again once it is back";
}

// With few descriptors allowed, the bound shrinks below the limit: connections over it are
// refused at once instead of waiting in the backlog of a process that cannot accept them.
TEST(ServerProcess, TheBoundStaysBelowTheDescriptorLimit) {
  // Both time limits are far longer than the half second waited below, so a connection found
  // closed by then was refused and did not run out of time.
  testsvc::LocalServer server({"--max-connections", "1000", "--deadline-ms", "30000", "--idle-ms", "30000"},
                              {"prlimit", "--nofile=200:200"});
  ASSERT_GT(server.rankPort(), 0) << "tessera-server did not start under prlimit";
  EXPECT_NE(server.log().find("descriptors allowed"), std::string::npos) << server.log();
  std::vector<std::unique_ptr<FrameClient>> many;
  const char* from[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
  // Going round four addresses leaves each with 30 connections, so the crowd presses on the total
  // bound more than on the share of one address.
  for (int i = 0; i < 120; ++i) many.push_back(std::make_unique<FrameClient>(server.rankPort(), from[i % 4]));
  std::this_thread::sleep_for(500ms);  // refusals come at once; this lets them arrive
  int refused = 0, held = 0;
  // The conditional picks which of the two counters is raised. With a wait of 0 each connection is
  // judged as it stands now.
  for (auto& c : many) (c->closedWithin(0) ? refused : held) += 1;
  EXPECT_GT(refused, 0) << "connections over the shrunk bound are refused";
  EXPECT_GT(held, 0);
  EXPECT_LT(held, 120);
  many.clear();
  int32_t after = 0;
  for (int i = 0; i < 100 && after <= 0; ++i) {
    after = registerDevice(server.rankPort(), "after-the-crowd");
    if (after <= 0) std::this_thread::sleep_for(50ms);
  }
  EXPECT_GT(after, 0);
}

// A write is acknowledged only once it is stored: a service killed right after the last
// acknowledgment comes back with every acknowledged value, registration and name. The writes
// come from several clients at once, create keys and improve values, so both ways of storing
// a point are caught.
TEST(ServerProcess, AKilledServiceKeepsEveryAcknowledgedWrite) {
  // The process id keeps test runs at the same time apart, and the removal below clears what an
  // earlier process with the same id may have left.
  const auto dir = std::filesystem::temp_directory_path() / ("tessera-kill-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // User and key repeat together every 60 writes, so there are 60 pairs with five writes each: 7,
  // 67, 127, 187 and 247 all go to user 7 and key 7, where 247 must remain. The first write of a
  // pair stores a new point, later ones can improve it.
  constexpr int kUsers = 20, kKeys = 30, kWrites = 300;
  std::vector<int32_t> users;
  std::map<std::pair<int, int>, int32_t> best;  // (user, key) -> best acknowledged value
  {
    // The block ends the killed server's object before a second server opens the same directory.
    testsvc::LocalServer server({"--data-dir", dir.string()});
    ASSERT_GT(server.rankPort(), 0) << "tessera-server did not start";
    for (int u = 0; u < kUsers; ++u) users.push_back(registerDevice(server.rankPort(), "kill-" + std::to_string(u)));
    ASSERT_EQ(exchange(server.rankPort(), 2, Body().prefix(30, "kill-0", users[0]).text("survivor", 32)),
              std::vector<uint8_t>{0});
    std::mutex lock;
    std::atomic<int> next{0}, acknowledged{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t)
      clients.emplace_back([&] {
        // The atomic increment hands each number to one client only. The clients overtake each
        // other, so the writes of a pair can arrive in any order.
        for (int i; (i = next++) < kWrites;) {
          const int u = i % kUsers, k = i % kKeys;
          if (submit(server.rankPort(), "kill-" + std::to_string(u), users[size_t(u)], "dur" + std::to_string(k), i) !=
              std::vector<uint8_t>{0})
            continue;
          ++acknowledged;
          std::lock_guard guard(lock);
          // Takes the maximum because a smaller value may be acknowledged after a larger one. A
          // new entry starts at 0, which no written value is below, and the lock is needed as all
          // eight threads share the map.
          best[{u, k}] = std::max(best[{u, k}], int32_t(i));
        }
      });
    for (auto& c : clients) c.join();
    // Sent after all clients have joined, so every acknowledgment is recorded. The process cannot
    // catch this signal and gets no chance to save anything on its way out.
    server.signal(SIGKILL);
    EXPECT_EQ(server.waitExit(10000), 128 + SIGKILL);
    ASSERT_EQ(acknowledged.load(), kWrites);
  }
  testsvc::LocalServer again({"--data-dir", dir.string()});
  ASSERT_GT(again.rankPort(), 0) << "tessera-server did not start again on the killed one's data";
  // Registering a known device returns its existing id, so equal ids show that the registrations
  // survived. A lost one would have to be made anew.
  for (int u = 0; u < kUsers; ++u) EXPECT_EQ(registerDevice(again.rankPort(), "kill-" + std::to_string(u)), users[size_t(u)]);
  for (const auto& [at, value] : best) {
    auto r = exchange(again.rankPort(), 4,
                      Body().prefix(30, "kill-" + std::to_string(at.first), users[size_t(at.first)])
                          .text("dur" + std::to_string(at.second), 16));
    ASSERT_TRUE(r && r->size() == 16);
    EXPECT_EQ(i32At(*r, 0), value) << "user " << at.first << ", key " << at.second;
  }
  // Writes 0, 60, 120 and so on belong to user 0 and key 0, so "kill-0" has a point in "dur0" and
  // the reply carries its record, with the name at offset 8.
  auto mine = exchange(again.rankPort(), 12, Body().prefix(30, "kill-0", users[0]).text("dur0", 32));
  ASSERT_TRUE(mine && mine->size() == 44);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&(*mine)[8])), "survivor");
  std::filesystem::remove_all(dir);
}

// The operator's choice about the older referee requests reaches the ranking port: required
// refuses the form without a device, optional (the default) answers it; the newer form is
// checked either way.
TEST(ServerProcess, TheRefereeDeviceRuleIsTheOperators) {
  for (const char* rule : {"optional", "required"}) {
    testsvc::LocalServer server({"--referee-device", rule});
    ASSERT_GT(server.rankPort(), 0) << "tessera-server did not start with " << rule;
    const int32_t a = registerDevice(server.rankPort(), "ra"), b = registerDevice(server.rankPort(), "rb");
    // The older form, command 14, carries only the user id. A refusal is one code byte, while an
    // accepted request gets four bytes, here zeros.
    const std::vector<uint8_t> older = std::string(rule) == "required" ? std::vector<uint8_t>{1}
                                                                       : std::vector<uint8_t>{0, 0, 0, 0};
    EXPECT_EQ(exchange(server.rankPort(), 14, Body().i32(a)), older) << rule;
    // Asks as user b about a, but with the device registered for a, so it is refused under either
    // rule. The next request differs only in the device and is accepted.
    EXPECT_EQ(exchange(server.rankPort(), 13, Body().i32(b).text(std::to_string(a), 64).i32(30).text("ra", 48)),
              std::vector<uint8_t>{1}) << rule << ": another device";
    EXPECT_EQ(exchange(server.rankPort(), 13, Body().i32(b).text(std::to_string(a), 64).i32(30).text("rb", 48)),
              (std::vector<uint8_t>{0, 0, 0, 0})) << rule << ": its own device";
  }
  testsvc::Child bad({std::string(TESSERA_BINARY_DIR) + "/tessera-server", "--referee-device", "sometimes"});
  // An unknown rule must end the process with code 2 and not fall back to the default.
  EXPECT_EQ(bad.waitExit(10000), 2);
}

TEST(ServerProcess, UnusableOptionsEndWithAClearMessage) {
  testsvc::Child bad({std::string(TESSERA_BINARY_DIR) + "/tessera-server", "--storage", "floppy"});
  // No line may come back for an unknown kind of storage, in contrast to the usage text that the
  // help option prints below.
  EXPECT_EQ(bad.readLine(2000), "");
  testsvc::Child help({std::string(TESSERA_BINARY_DIR) + "/tessera-server", "--help"});
  // Searching backwards from position 0 can match only at the very start, so this tests how the
  // line begins and leaves the rest of it free.
  EXPECT_EQ(help.readLine(10000).rfind("usage: tessera-server", 0), 0u);
}

}  // namespace
