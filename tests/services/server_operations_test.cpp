// tessera-server run as an operator runs it: metrics, health, the signals, the event log.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "tests/services/frame_client.h"
#include "tests/services/local_processes.h"

namespace {

using namespace std::chrono_literals;
using testsvc::Body;
using testsvc::FrameClient;
using testsvc::i32At;
using testsvc::request;

// Status stays 0 when no response came at all, so a comparison with 200 or 503 simply fails and
// the callers need no separate check for a lost connection.
struct Answer {
  int status = 0;
  std::string body;
};

// Each call opens a client of its own and may take up to the timeouts below, so a poll built on it
// can last longer than its pauses add up to.
Answer get(int port, const std::string& path) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  auto res = client.Get(path.c_str());
  return res ? Answer{res->status, res->body} : Answer{};
}

// from: the loopback address to come from, so that tests of one address's share leave the
// others alone.
std::optional<std::vector<uint8_t>> exchange(int port, uint32_t command, const Body& body, const char* from = nullptr) {
  FrameClient c(port, from);
  if (!c.connected() || !c.sendFrame(request(command, body.bytes))) return std::nullopt;
  auto r = c.readFrame(10000);
  // Shorter than the 12-byte reply header counts as no reply. A reply of exactly 12 bytes gives an
  // empty body, which is not the same as nullopt.
  if (!r || r->size() < 12) return std::nullopt;
  return std::vector<uint8_t>(r->begin() + 12, r->end());
}

// The value of one sample of the metrics text ("name{labels}"), or -1 when it is absent.
double sample(const std::string& metrics, const std::string& series) {
  // The line break before and the space after tie the match to a whole series name at the start of
  // a line. Both are skipped to reach the number: "tessera_store_up" has 16 characters, so its
  // value begins at + 18.
  const size_t at = metrics.find("\n" + series + " ");
  return at == std::string::npos ? -1 : std::atof(metrics.c_str() + at + series.size() + 2);
}

// With the default tries this waits about 20 s plus the time the condition itself takes. The
// condition is asked once more after the last pause, so a change during that pause still counts.
template <typename F>
bool eventually(F condition, int tries = 200) {
  for (int i = 0; i < tries; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return condition();
}

TEST(ServerOperations, MetricsCountEveryPortAndHealthFollowsTheStore) {
  testsvc::LocalRedis redis;
  ASSERT_TRUE(redis.up());
  testsvc::LocalServer server({"--storage", "redis", "--redis", "127.0.0.1:" + std::to_string(redis.port()),
                               "--max-per-address", "3"});
  ASSERT_GT(server.httpPort(), 0);
  EXPECT_EQ(get(server.httpPort(), "/healthz").status, 200);
  // Each exchange from an address of its own: the share of three per address is tested below.
  auto reg = exchange(server.rankPort(), 1, Body().i32(30).text("metered", 48), "127.0.0.10");
  ASSERT_TRUE(reg && reg->size() == 4);
  const int32_t me = i32At(*reg, 0);
  const char* from[] = {"127.0.0.11", "127.0.0.12", "127.0.0.13"};
  for (const char* f : from) ASSERT_TRUE(exchange(server.rankPort(), 11, Body().prefix(30, "metered", me).i32(5).text("k", 16), f));
  // The user exists but under the device "metered", so the change of name is answered with code 1.
  // This is the one error counted for modify_user_name below.
  ASSERT_EQ(exchange(server.rankPort(), 2, Body().prefix(30, "someone-else", me).text("x", 32), "127.0.0.14"),
            std::vector<uint8_t>{1});
  FrameClient clock(server.timePort(), "127.0.0.15");
  ASSERT_TRUE(clock.sendFrame({1, 1, 0x01, 0x10}));
  ASSERT_TRUE(clock.readFrame());
  {
    FrameClient a(server.rankPort(), "127.0.0.2"), b(server.rankPort(), "127.0.0.2"), c(server.rankPort(), "127.0.0.2");
    FrameClient d(server.rankPort(), "127.0.0.2");
    EXPECT_TRUE(d.closedWithin(5000));
  }
  Answer metrics;
  // The lambda stores each answer in metrics, so the text examined below is the one that came with
  // status 200.
  ASSERT_TRUE(eventually([&] { return (metrics = get(server.httpPort(), "/metrics")).status == 200; }));
  const std::string m = metrics.body;
  EXPECT_EQ(sample(m, R"(tessera_requests_total{port="rank",command="search_rank_once"})"), 3) << m;
  EXPECT_EQ(sample(m, R"(tessera_request_duration_seconds_count{port="rank",command="search_rank_once"})"), 3);
  // Histogram buckets are cumulative: the +Inf bucket holds every observation and must equal the
  // count above.
  EXPECT_EQ(sample(m, R"(tessera_request_duration_seconds_bucket{port="rank",command="search_rank_once",le="+Inf"})"), 3);
  EXPECT_EQ(sample(m, R"(tessera_request_errors_total{port="rank",command="modify_user_name"})"), 1);
  EXPECT_EQ(sample(m, R"(tessera_requests_total{port="time",command="time"})"), 1);
  EXPECT_GE(sample(m, R"(tessera_refused_connections_total{server="frames",reason="share"})"), 1);
  EXPECT_EQ(sample(m, "tessera_store_failures_total"), 0);
  EXPECT_EQ(sample(m, "tessera_store_up"), 1);
  // Every sample line is "name{labels} number" or "name number".
  const std::regex line(R"([a-z_]+(\{[a-z]+="[^"]*"(,[a-z]+="[^"]*")*\})? -?[0-9.e+-]+)");
  std::istringstream lines(m);
  for (std::string l; std::getline(lines, l);) {
    if (!l.empty() && l[0] != '#') {
      EXPECT_TRUE(std::regex_match(l, line)) << l;
    }
  }

  redis.pause();
  EXPECT_TRUE(eventually([&] { return get(server.httpPort(), "/healthz").status == 503; }))
      << "the health answers 503 while the store does not answer";
  auto failed = exchange(server.rankPort(), 11, Body().prefix(30, "metered", me).i32(5).text("k", 16), "127.0.0.16");
  ASSERT_TRUE(failed);
  // One byte with code 3 instead of the counts: a store that does not answer must not look like an
  // empty ranking.
  EXPECT_EQ(*failed, std::vector<uint8_t>{3});
  EXPECT_GE(sample(get(server.httpPort(), "/metrics").body, "tessera_store_failures_total"), 1);
  redis.resume();
  EXPECT_TRUE(eventually([&] { return get(server.httpPort(), "/healthz").status == 200; }));
}

TEST(ServerOperations, SigtermFinishesTheRequestInFlightRefusesNewOnesAndExitsWithZero) {
  testsvc::LocalServer server;
  ASSERT_GT(server.rankPort(), 0);
  // Half a request is on its way when the signal comes.
  FrameClient inFlight(server.rankPort());
  // The frame is built by hand because it has to be cut in two: the length goes out unscrambled,
  // then the first 10 bytes of the scrambled payload, and the rest only after the signal.
  std::vector<uint8_t> payload = request(1, Body().i32(30).text("draining", 48).bytes);
  testsvc::scrambleBytes(payload);
  const uint32_t n = uint32_t(payload.size());
  ASSERT_TRUE(inFlight.sendRaw(&n, 4));
  ASSERT_TRUE(inFlight.sendRaw(payload.data(), 10));
  // Gives the server time to take the connection and its first bytes, so that the signal finds a
  // request already begun.
  std::this_thread::sleep_for(100ms);
  server.signal(SIGTERM);
  // The rest of the request waits until the port no longer accepts, which puts its completion
  // inside the shutdown and not before it.
  EXPECT_TRUE(eventually([&] { return !testsvc::canConnect(server.rankPort()); })) << "no new connections";
  ASSERT_TRUE(inFlight.sendRaw(payload.data() + 10, payload.size() - 10));
  auto reply = inFlight.readFrame(10000);
  ASSERT_TRUE(reply) << "the request in flight is answered";
  // The 12-byte header and a 4-byte user id, which is why the id is read at offset 12.
  ASSERT_EQ(reply->size(), 16u);
  EXPECT_GT(i32At(*reply, 12), 0);
  EXPECT_EQ(server.waitExit(20000), 0);
}

TEST(ServerOperations, SighupReadsTheParametersAgain) {
  testsvc::LocalServer server;
  ASSERT_GT(server.paramPort(), 0);
  // Asks for "mode" of "pkg" over a fresh connection. The zero-filled request ends both names, and
  // a missing or too short reply gives an empty string, so a poll can just ask again.
  auto ask = [&] {
    std::vector<uint8_t> p(196, 0);
    p[1] = 1;
    p[2] = 1;
    std::memcpy(&p[4], "pkg", 3);
    std::memcpy(&p[68], "mode", 4);
    FrameClient c(server.paramPort());
    c.sendFrame(p);
    auto r = c.readFrame(10000);
    return r && r->size() > 4 ? std::string(reinterpret_cast<const char*>(&(*r)[4])) : std::string();
  };
  const auto file = server.dataDir() / "parameters.json";
  std::ofstream(file) << R"({"pkg": {"mode": "aaaa"}})";
  // The first value must have been served before the edit; otherwise "bbbb" could come from a
  // first reading of the file and prove nothing about the signal.
  EXPECT_EQ(ask(), "aaaa");
  // An edit that keeps the file's size and time is not seen as a change; SIGHUP reads it anyway.
  const auto stamp = std::filesystem::last_write_time(file);
  std::ofstream(file) << R"({"pkg": {"mode": "bbbb"}})";
  // This has to follow the write, since writing sets a new time. The stream above is a temporary
  // and is already closed here.
  std::filesystem::last_write_time(file, stamp);
  server.signal(SIGHUP);
  EXPECT_TRUE(eventually([&] { return ask() == "bbbb"; }, 100));
  EXPECT_EQ(server.waitExit(0), -1) << "SIGHUP does not end the service";
}

TEST(ServerOperations, TheEventLogNamesThePeerAndTheCommandAndStaysBoundedUnderAttack) {
  testsvc::LocalServer server({"--max-per-address", "1"});
  ASSERT_GT(server.rankPort(), 0);
  ASSERT_EQ(exchange(server.rankPort(), 2, Body().prefix(30, "nobody", 12345).text("x", 32)), std::vector<uint8_t>{1});
  FrameClient holder(server.rankPort(), "127.0.0.2");
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 300; ++i) {
    FrameClient refused(server.rankPort(), "127.0.0.2");
    // Waiting for the close before the next connection makes the refusals come one after another,
    // and the measured time covers them.
    refused.closedWithin(1000);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::this_thread::sleep_for(1100ms);  // into the next second of the limit
  { FrameClient one(server.rankPort(), "127.0.0.2"); one.closedWithin(1000); }
  EXPECT_TRUE(eventually([&] { return server.log().find("more refused events not logged") != std::string::npos; }, 50));
  const std::string log = server.log();
  EXPECT_NE(log.find("request-error peer=127.0.0.1 port=rank command=modify_user_name code=1"), std::string::npos) << log;
  size_t refusedLines = 0;
  // Moving one character past each match lets the search find the next line; npos ends the loop.
  for (size_t at = 0; (at = log.find("refused peer=127.0.0.2", at)) != std::string::npos; ++at) ++refusedLines;
  EXPECT_GE(refusedLines, 1u);
  // The three extra seconds cover the pause, the last refusal and the partly used seconds at the
  // ends. If the loop took 0.4 s, at most 17 lines are allowed for 301 refused connections.
  EXPECT_LE(refusedLines, size_t(5 * (seconds + 3))) << "at most five lines a second of one kind";
}

}  // namespace
