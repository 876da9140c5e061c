// The frame server in this process, where a test can take its descriptors away.
#include "services/frame_server.h"
#include "services/http/http_server.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/services/frame_client.h"

namespace {

using namespace std::chrono_literals;

int openDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Out of descriptors, the accept loop pauses instead of failing again at once, and serves again
// when descriptors are free.
TEST(FrameServer, RunningOutOfDescriptorsPausesAcceptingInsteadOfSpinning) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // The sanitizers' own checks need descriptors (a pipe to probe memory), so a process without
  // any reports faults that are not there; the release run checks this.
  GTEST_SKIP() << "needs a process the sanitizers do not share";
#endif
  asio::io_context io;
  framesvc::Limits limits;
  limits.key = testsvc::kKey;
  framesvc::FrameServer server(io, limits);
  framesvc::PortSpec echo{[](std::span<const uint8_t> p) { return std::vector<uint8_t>(p.begin(), p.end()); }, 64,
                          nullptr, {}, "echo"};
  std::string error;
  const uint16_t port = server.listen("127.0.0.1", 0, std::move(echo), &error);
  ASSERT_GT(port, 0) << error;
  std::thread loop([&] { io.run(); });

  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit tight = before;
  tight.rlim_cur = rlim_t(openDescriptors() + 12);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  // Clients until this process (the clients and the server alike) has no descriptor left: the
  // last connections wait in the backlog while accepting fails.
  std::vector<std::unique_ptr<testsvc::FrameClient>> clients;
  for (int i = 0; i < 40; ++i) {
    auto c = std::make_unique<testsvc::FrameClient>(port);
    if (!c->connected()) break;
    clients.push_back(std::move(c));
  }
  const uint64_t failedAtFirst = server.acceptFailures();
  std::this_thread::sleep_for(1s);
  const uint64_t failed = server.acceptFailures() - failedAtFirst;
  EXPECT_GT(server.acceptFailures(), 0u) << "the test did run the process out of descriptors";
  EXPECT_LT(failed, 100u) << "accepting pauses after a failure for want of descriptors";

  clients.resize(clients.size() / 2);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
  testsvc::FrameClient honest(port);
  ASSERT_TRUE(honest.sendFrame({1, 2, 3, 4}));
  auto reply = honest.readFrame(10000);
  EXPECT_EQ(reply, (std::vector<uint8_t>{1, 2, 3, 4})) << "served again once descriptors are free";

  clients.clear();
  server.stop();
  io.stop();
  loop.join();
}

// A length prefix costs nothing until its bytes come, and one above the port's largest request
// closes at once.
TEST(FrameServer, APortTakesNoRequestLongerThanItsOwnLimit) {
  asio::io_context io;
  framesvc::Limits limits;
  limits.key = testsvc::kKey;
  framesvc::FrameServer server(io, limits);
  framesvc::PortSpec echo{[](std::span<const uint8_t> p) { return std::vector<uint8_t>(p.begin(), p.end()); }, 8,
                          nullptr, {}, "echo"};
  std::string error;
  const uint16_t port = server.listen("127.0.0.1", 0, std::move(echo), &error);
  ASSERT_GT(port, 0) << error;
  std::thread loop([&] { io.run(); });
  testsvc::FrameClient longer(port);
  ASSERT_TRUE(longer.sendFrame(std::vector<uint8_t>(9, 7)));
  EXPECT_TRUE(longer.closedWithin(5000));
  // A payload that arrives in pieces is answered whole.
  testsvc::FrameClient pieces(port);
  std::vector<uint8_t> p = {1, 2, 3, 4, 5, 6, 7, 8};
  testsvc::scrambleBytes(p);
  const uint32_t n = 8;
  ASSERT_TRUE(pieces.sendRaw(&n, 4));
  for (uint8_t b : p) {
    ASSERT_TRUE(pieces.sendRaw(&b, 1));
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(pieces.readFrame(10000), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  server.stop();
  io.stop();
  loop.join();
}

}  // namespace

namespace {

// A handler or route that throws costs its own request only: the loop and every other
// connection go on.
TEST(FrameServer, AThrowingHandlerClosesOnlyItsOwnConnection) {
  asio::io_context io;
  framesvc::Limits limits;
  limits.key = testsvc::kKey;
  framesvc::FrameServer server(io, limits);
  framesvc::PortSpec picky{[](std::span<const uint8_t> p) -> std::optional<std::vector<uint8_t>> {
                             if (p[0] == 0) throw std::runtime_error("no zeros");
                             return std::vector<uint8_t>(p.begin(), p.end());
                           },
                           64, nullptr, {}, "picky"};
  httpsvc::HttpServer web(io, {}, [](const httpsvc::HttpRequest& rq) -> httpsvc::HttpAnswer {
    if (rq.path == "/throw") throw std::runtime_error("no");
    return httpsvc::HttpAnswer{200, "text/plain", "fine", std::nullopt};
  });
  std::string error;
  const uint16_t port = server.listen("127.0.0.1", 0, std::move(picky), &error);
  const uint16_t webPort = web.listen("127.0.0.1", 0, &error);
  ASSERT_GT(port, 0) << error;
  ASSERT_GT(webPort, 0) << error;
  std::thread loop([&] { io.run(); });
  {
    testsvc::FrameClient bad(port);
    ASSERT_TRUE(bad.sendFrame({0, 1}));
    EXPECT_TRUE(bad.closedWithin(5000));
  }
  testsvc::FrameClient good(port);
  ASSERT_TRUE(good.sendFrame({1, 2}));
  EXPECT_EQ(good.readFrame(10000), (std::vector<uint8_t>{1, 2}));
  auto ask = [&](const char* path) {
    testsvc::FrameClient c(webPort);
    const std::string rq = std::string("GET ") + path + " HTTP/1.1\r\nConnection: close\r\n\r\n";
    c.sendRaw(rq.data(), rq.size());
    return c.readUntilClosed(10000);
  };
  EXPECT_EQ(ask("/throw").rfind("HTTP/1.1 500 ", 0), 0u);
  const std::string fine = ask("/ok");
  EXPECT_EQ(fine.rfind("HTTP/1.1 200 ", 0), 0u);
  EXPECT_EQ(fine.substr(fine.size() - 4), "fine");
  server.stop();
  web.stop();
  io.stop();
  loop.join();
}

}  // namespace
