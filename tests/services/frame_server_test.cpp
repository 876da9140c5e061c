// The frame server in this process, where a test can take its descriptors away.
#include "services/frame_server.h"
#include "services/http/http_server.h"
#include "services/listener.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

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


// Connections that waited in the backlog before the loop ran, more than one turn of accepting
// takes, are all accepted, each non-blocking, without Nagle's delay and with its own peer's
// address; such a socket then waits for bytes that are not there yet and reads them when they come.
TEST(Listener, AcceptsEveryWaitingConnectionReadyToServe) {
  asio::io_context io;
  std::string error;
  auto listener = svcnet::Listener::open(io, "127.0.0.1", 0, 100ms, &error);
  ASSERT_TRUE(listener) << error;
  std::vector<std::unique_ptr<testsvc::FrameClient>> clients;
  for (int i = 0; i < 70; ++i) clients.push_back(std::make_unique<testsvc::FrameClient>(listener->port()));
  clients.push_back(std::make_unique<testsvc::FrameClient>(listener->port(), "127.0.0.3"));
  for (const auto& c : clients) ASSERT_TRUE(c->connected());

  struct Accepted {
    asio::ip::tcp::socket socket;
    std::string address;
  };
  std::vector<Accepted> accepted;
  listener->start([&](asio::ip::tcp::socket socket, const std::string& address) {
    accepted.push_back({std::move(socket), address});
  });
  for (int i = 0; i < 500 && accepted.size() < clients.size(); ++i) io.run_for(10ms);
  ASSERT_EQ(accepted.size(), clients.size());
  int fromThree = 0;
  for (auto& a : accepted) {
    EXPECT_NE(::fcntl(a.socket.native_handle(), F_GETFL) & O_NONBLOCK, 0) << "accepted non-blocking";
    asio::ip::tcp::no_delay noDelay;
    a.socket.get_option(noDelay);
    EXPECT_TRUE(noDelay.value()) << "accepted without Nagle's delay";
    EXPECT_TRUE(a.address == "127.0.0.1" || a.address == "127.0.0.3") << a.address;
    fromThree += a.address == "127.0.0.3";
  }
  EXPECT_EQ(fromThree, 1);

  auto& last = accepted.back().socket;
  char got[8] = {};
  size_t n = 0;
  bool done = false;
  last.async_read_some(asio::buffer(got), [&](const asio::error_code& ec, size_t k) {
    EXPECT_FALSE(ec) << ec.message();
    n = k;
    done = true;
  });
  io.run_for(50ms);
  EXPECT_FALSE(done) << "nothing sent yet";
  ASSERT_TRUE(clients.back()->sendRaw("hi", 2));
  for (int i = 0; i < 500 && !done; ++i) io.run_for(10ms);
  EXPECT_TRUE(done);
  EXPECT_EQ(std::string(got, n), "hi");
  listener->stop();
  io.run_for(50ms);
}

// Requests sent back to back in one write, one longer than a read takes at once, are answered
// each whole and in order; a request cut anywhere is answered the same.
TEST(FrameServer, RequestsInOneWriteOrCutAnywhereAreAnsweredInOrder) {
  asio::io_context io;
  framesvc::Limits limits;
  limits.key = testsvc::kKey;
  framesvc::FrameServer server(io, limits);
  framesvc::PortSpec echo{[](std::span<const uint8_t> p) { return std::vector<uint8_t>(p.begin(), p.end()); }, 20000,
                          nullptr, {}, "echo"};
  std::string error;
  const uint16_t port = server.listen("127.0.0.1", 0, std::move(echo), &error);
  ASSERT_GT(port, 0) << error;
  std::thread loop([&] { io.run(); });

  std::vector<std::vector<uint8_t>> requests = {{1, 2, 3}, std::vector<uint8_t>(9000), {4}, {5, 6, 7, 8, 9}};
  for (size_t i = 0; i < requests[1].size(); ++i) requests[1][i] = uint8_t(i * 7);
  std::vector<uint8_t> wire;
  for (auto p : requests) {
    const uint32_t n = uint32_t(p.size());
    testsvc::scrambleBytes(p);
    wire.insert(wire.end(), reinterpret_cast<const uint8_t*>(&n), reinterpret_cast<const uint8_t*>(&n) + 4);
    wire.insert(wire.end(), p.begin(), p.end());
  }
  for (size_t cut : {size_t(0), size_t(2), size_t(5), size_t(4100), wire.size() - 3}) {
    testsvc::FrameClient client(port);
    if (cut > 0) {
      ASSERT_TRUE(client.sendRaw(wire.data(), cut));
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(client.sendRaw(wire.data() + cut, wire.size() - cut));
    for (const auto& p : requests) EXPECT_EQ(client.readFrame(10000), p) << "cut at " << cut;
  }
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
