// The framed ports over WebSocket on tessera-server's HTTP port, spoken to by a client written
// here from the wire format (not the service's own code), and the web page's folder served.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/services/frame_client.h"
#include "tests/services/local_processes.h"

namespace {

using testsvc::Body;
using testsvc::FrameClient;
using testsvc::i32At;
using testsvc::request;

// The key and accept value of the protocol's own worked example.
constexpr const char* kKey = "dGhlIHNhbXBsZSBub25jZQ==";
constexpr const char* kAccept = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";

std::vector<uint8_t> wsFrame(uint8_t first, const std::vector<uint8_t>& payload, bool masked = true) {
  std::vector<uint8_t> f{first};
  const uint8_t m = masked ? 0x80 : 0;
  if (payload.size() < 126) {
    f.push_back(uint8_t(m | payload.size()));
  } else if (payload.size() <= 0xFFFF) {
    f.push_back(m | 126);
    f.push_back(uint8_t(payload.size() >> 8));
    f.push_back(uint8_t(payload.size()));
  } else {
    f.push_back(m | 127);
    for (int i = 7; i >= 0; --i) f.push_back(uint8_t(uint64_t(payload.size()) >> (8 * i)));
  }
  const uint8_t mask[4] = {0x37, 0xFA, 0x21, 0x3D};
  if (masked) f.insert(f.end(), mask, mask + 4);
  for (size_t i = 0; i < payload.size(); ++i) f.push_back(masked ? payload[i] ^ mask[i & 3] : payload[i]);
  return f;
}

// The bytes a TCP connection carries for one request: length prefix and scrambled payload.
std::vector<uint8_t> framed(std::vector<uint8_t> payload) {
  const uint32_t n = uint32_t(payload.size());
  std::vector<uint8_t> out(4);
  std::memcpy(out.data(), &n, 4);
  testsvc::scrambleBytes(payload);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

class WsClient {
 public:
  WsClient(int httpPort, const std::string& path, const std::string& extraHeaders = "",
           const std::string& key = kKey)
      : tcp_(httpPort) {
    const std::string head = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                             "Connection: Upgrade\r\nSec-WebSocket-Key: " + key + "\r\n" + extraHeaders + "\r\n";
    tcp_.sendRaw(head.data(), head.size());
    // The answer's head, byte by byte, so nothing after it is taken.
    while (response_.find("\r\n\r\n") == std::string::npos && response_.size() < 4096) {
      uint8_t c;
      if (!readAll(&c, 1)) break;
      response_.push_back(char(c));
    }
  }
  const std::string& response() const { return response_; }
  bool upgraded() const { return response_.rfind("HTTP/1.1 101 ", 0) == 0; }
  bool send(const std::vector<uint8_t>& bytes) { return tcp_.sendRaw(bytes.data(), bytes.size()); }
  // The next message from the service: its first byte (FIN and opcode) and payload.
  std::optional<std::pair<uint8_t, std::vector<uint8_t>>> read() {
    uint8_t h[2];
    if (!readAll(h, 2)) return std::nullopt;
    if (h[1] & 0x80) return std::nullopt;  // a server never masks
    uint64_t n = h[1] & 0x7F;
    if (n == 126 || n == 127) {
      uint8_t ext[8];
      const int k = n == 126 ? 2 : 8;
      if (!readAll(ext, size_t(k))) return std::nullopt;
      n = 0;
      for (int i = 0; i < k; ++i) n = n << 8 | ext[i];
    }
    std::vector<uint8_t> p(n);
    if (n && !readAll(p.data(), n)) return std::nullopt;
    return std::make_pair(h[0], p);
  }
  // The reply payload of one framed request, unscrambled, from one binary message.
  std::optional<std::vector<uint8_t>> readReply() {
    auto m = read();
    if (!m || m->first != 0x82 || m->second.size() < 4) return std::nullopt;
    uint32_t n;
    std::memcpy(&n, m->second.data(), 4);
    if (n + 4 != m->second.size()) return std::nullopt;
    std::vector<uint8_t> p(m->second.begin() + 4, m->second.end());
    testsvc::unscrambleBytes(p);
    return p;
  }
  bool closedWithin(int ms) { return tcp_.closedWithin(ms); }
  std::string rest(int ms) { return tcp_.readUntilClosed(ms); }

 private:
  bool readAll(uint8_t* at, size_t n) {
    for (size_t got = 0; got < n;) {
      const std::string s = tcp_.readUntilAtMost(n - got, 3000);
      if (s.empty() || s.size() > n - got) return false;
      std::copy(s.begin(), s.end(), at + got);
      got += s.size();
    }
    return true;
  }
  FrameClient tcp_;
  std::string response_;
};

std::string httpGet(int port, const std::string& path) {
  FrameClient c(port);
  const std::string rq = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  c.sendRaw(rq.data(), rq.size());
  return c.readUntilClosed(3000);
}

std::vector<uint8_t> registration(const std::string& device) { return request(1, Body().i32(30).text(device, 48).bytes); }

TEST(WebSocketRoute, RankingFramesAnswerAsOverTcp) {
  testsvc::LocalServer server;
  ASSERT_GT(server.httpPort(), 0);
  WsClient ws(server.httpPort(), "/frames/rank", "Sec-WebSocket-Protocol: binary\r\nSec-WebSocket-Version: 13\r\n");
  ASSERT_TRUE(ws.upgraded()) << ws.response();
  EXPECT_NE(ws.response().find("Sec-WebSocket-Accept: " + std::string(kAccept) + "\r\n"), std::string::npos)
      << ws.response();
  EXPECT_NE(ws.response().find("Sec-WebSocket-Protocol: binary\r\n"), std::string::npos);

  // One request in one message.
  ASSERT_TRUE(ws.send(wsFrame(0x82, framed(registration("web-alpha")))));
  auto first = ws.readReply();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 16u);
  const int32_t alpha = i32At(*first, 12);
  EXPECT_GT(alpha, 0);

  // The byte stream is what counts, however it is cut: a request split over a fragmented
  // message (with a ping between the fragments), then two requests in one message.
  auto bytes = framed(registration("web-beta"));
  const std::vector<uint8_t> a(bytes.begin(), bytes.begin() + 3), b(bytes.begin() + 3, bytes.end());
  ASSERT_TRUE(ws.send(wsFrame(0x02, a)));
  ASSERT_TRUE(ws.send(wsFrame(0x89, {'h', 'i'})));
  auto pong = ws.read();
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->first, 0x8A);
  EXPECT_EQ(pong->second, (std::vector<uint8_t>{'h', 'i'}));
  ASSERT_TRUE(ws.send(wsFrame(0x80, b)));
  auto second = ws.readReply();
  ASSERT_TRUE(second);
  const int32_t beta = i32At(*second, 12);
  EXPECT_GT(beta, 0);
  EXPECT_NE(beta, alpha);

  auto twice = framed(registration("web-alpha"));
  const auto again = framed(registration("web-beta"));
  twice.insert(twice.end(), again.begin(), again.end());
  ASSERT_TRUE(ws.send(wsFrame(0x82, twice)));
  auto r1 = ws.readReply(), r2 = ws.readReply();
  ASSERT_TRUE(r1 && r2);
  EXPECT_EQ(i32At(*r1, 12), alpha) << "the same device registers as the same user";
  EXPECT_EQ(i32At(*r2, 12), beta);

  // The same store as the TCP port: the device registered over WebSocket is known there.
  FrameClient tcp(server.rankPort());
  ASSERT_TRUE(tcp.sendFrame(registration("web-alpha")));
  auto overTcp = tcp.readFrame();
  ASSERT_TRUE(overTcp);
  EXPECT_EQ(i32At(*overTcp, 12), alpha);

  // The time port answers through its own route.
  WsClient clock(server.httpPort(), "/frames/time", "Sec-WebSocket-Version: 13\r\n");
  ASSERT_TRUE(clock.upgraded());
  ASSERT_TRUE(clock.send(wsFrame(0x82, framed({1, 1, 0x01, 0x10}))));
  EXPECT_TRUE(clock.readReply());

  // The operator sees the handshakes as such and the frames under their own ports.
  const std::string metrics = httpGet(server.httpPort(), "/metrics");
  EXPECT_NE(metrics.find("tessera_requests_total{port=\"http\",command=\"websocket\"} 2\n"), std::string::npos)
      << metrics;
  EXPECT_NE(metrics.find("tessera_requests_total{port=\"rank\",command=\"create_user\"} 5\n"), std::string::npos);

  // A close is answered with a close, then the connection ends.
  ASSERT_TRUE(ws.send(wsFrame(0x88, {0x03, 0xE8})));
  auto closing = ws.read();
  ASSERT_TRUE(closing);
  EXPECT_EQ(closing->first, 0x88);
  EXPECT_TRUE(ws.closedWithin(3000));
}

TEST(WebSocketRoute, BadHandshakesAreRefused) {
  testsvc::LocalServer server;
  const struct {
    const char* path;
    const char* headers;
    const char* key;
    const char* status;
  } cases[] = {
      {"/frames/rank", "", kKey, "400"},                                      // no version
      {"/frames/rank", "Sec-WebSocket-Version: 8\r\n", kKey, "400"},          // an old version
      {"/frames/rank", "Sec-WebSocket-Version: 13\r\n", "c2hvcnQ=", "400"},   // not 16 bytes
      {"/frames/rank", "Sec-WebSocket-Version: 13\r\n", "not base64 at all!!!!!!!", "400"},
      {"/frames/nothing", "Sec-WebSocket-Version: 13\r\n", kKey, "404"},      // no such port
      {"/index.html", "Sec-WebSocket-Version: 13\r\n", kKey, "404"},
  };
  for (const auto& c : cases) {
    WsClient ws(server.httpPort(), c.path, c.headers, c.key);
    EXPECT_EQ(ws.response().substr(0, 12), std::string("HTTP/1.1 ") + c.status) << c.path << " " << c.headers << c.key;
  }
  // The service still serves.
  WsClient ok(server.httpPort(), "/frames/rank", "Sec-WebSocket-Version: 13\r\n");
  EXPECT_TRUE(ok.upgraded());
}

TEST(WebSocketRoute, BadFramesCloseTheConnection) {
  testsvc::LocalServer server;
  std::vector<uint8_t> overPrefix(4);
  const uint32_t huge = 1u << 20;
  std::memcpy(overPrefix.data(), &huge, 4);
  std::vector<uint8_t> longHeader{0x82, 0xFF, 0, 0, 0, 0, 0, 0x10, 0, 0, 1, 2, 3, 4};  // 1 MiB frame
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"unmasked frame", wsFrame(0x82, framed(registration("x")), false)},
      {"text frame", wsFrame(0x81, {'h', 'i'})},
      {"reserved bit", wsFrame(0xC2, framed(registration("x")))},
      {"continuation first", wsFrame(0x80, framed(registration("x")))},
      {"unknown opcode", wsFrame(0x83, {1})},
      {"control frame fragmented", wsFrame(0x09, {1})},
      {"frame longer than the largest request", longHeader},
      {"length prefix over the port's largest request", wsFrame(0x82, overPrefix)},
      {"zero length prefix", wsFrame(0x82, {0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    WsClient ws(server.httpPort(), "/frames/rank", "Sec-WebSocket-Version: 13\r\n");
    ASSERT_TRUE(ws.upgraded()) << c.what;
    ASSERT_TRUE(ws.send(c.bytes)) << c.what;
    const std::string rest = ws.rest(3000);
    ASSERT_FALSE(rest.empty()) << c.what << ": no close frame";
    EXPECT_EQ(uint8_t(rest[0]), 0x88) << c.what;
    EXPECT_EQ(rest.size(), 4u) << c.what << ": the close frame, then the end";
  }
  // An idle WebSocket is closed at the idle time, as a TCP connection is.
  testsvc::LocalServer quick({"--idle-ms", "200"});
  WsClient idle(quick.httpPort(), "/frames/rank", "Sec-WebSocket-Version: 13\r\n");
  ASSERT_TRUE(idle.upgraded());
  EXPECT_TRUE(idle.closedWithin(3000));
}

// The switch gives the HTTP place back before its answer goes out: a client that has its answer
// finds that place free at once, however quickly it asks again.
TEST(WebSocketRoute, TheHttpPlaceIsFreeOnceTheSwitchIsAnswered) {
  testsvc::LocalServer server({"--http-max-connections", "1", "--max-connections", "400", "--max-per-address", "400"});
  std::vector<std::unique_ptr<WsClient>> open;
  for (int i = 0; i < 150; ++i) {
    open.push_back(std::make_unique<WsClient>(server.httpPort(), "/frames/time", "Sec-WebSocket-Version: 13\r\n"));
    ASSERT_TRUE(open.back()->upgraded()) << "switch " << i << ": " << open.back()->response();
  }
}

// A WebSocket is a framed connection: it holds a place of the framed ports' bound (and gives the
// HTTP one back at the switch), and their deadline ends it however busy it keeps.
TEST(WebSocketRoute, AWebSocketHoldsAFramedPlaceAndEndsAtTheFramedDeadline) {
  testsvc::LocalServer server({"--max-connections", "2", "--http-max-connections", "1", "--deadline-ms", "2500",
                               "--idle-ms", "5000"});
  const std::string version = "Sec-WebSocket-Version: 13\r\n";
  auto first = std::make_unique<WsClient>(server.httpPort(), "/frames/time", version);
  ASSERT_TRUE(first->upgraded());
  auto second = std::make_unique<WsClient>(server.httpPort(), "/frames/time", version);
  EXPECT_TRUE(second->upgraded()) << "the first switch gave its HTTP place back: " << second->response();
  WsClient third(server.httpPort(), "/frames/time", version);
  EXPECT_EQ(third.response().substr(0, 12), "HTTP/1.1 503") << "two framed places, both taken";
  EXPECT_EQ(httpGet(server.httpPort(), "/none").substr(0, 12), "HTTP/1.1 404") << "HTTP is still served";
  // Pinged every 100 ms, never idle, yet closed at the deadline.
  const auto start = std::chrono::steady_clock::now();
  bool closed = false;
  while (!closed && std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
    first->send(wsFrame(0x89, {'p'}));
    const auto pong = first->read();
    closed = !pong;
    if (pong) {
      EXPECT_EQ(pong->first, 0x8A);
    }
    if (!closed) closed = first->closedWithin(100);
  }
  EXPECT_TRUE(closed);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500)) << "not before its deadline";
  EXPECT_TRUE(second->closedWithin(5000));
  first.reset();
  second.reset();
  // Their places came back.
  bool again = false;
  for (int i = 0; i < 50 && !again; ++i) {
    again = WsClient(server.httpPort(), "/frames/time", version).upgraded();
    if (!again) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(again);
}

TEST(WebSocketRoute, WebFolderIsServedCrossOriginIsolated) {
  const auto web = std::filesystem::temp_directory_path() / ("tessera-web-" + std::to_string(::getpid()));
  std::filesystem::create_directories(web);
  std::ofstream(web / "index.html") << "<p>page</p>";
  std::ofstream(web / "tessera.wasm") << "wasm";
  testsvc::LocalServer server({"--web", web.string()});
  std::filesystem::create_directories(server.contentDir());
  std::ofstream(server.contentDir() / "pack.json") << "{}";
  const std::string page = httpGet(server.httpPort(), "/");
  EXPECT_EQ(page.substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_NE(page.find("Cross-Origin-Opener-Policy: same-origin\r\n"), std::string::npos) << page;
  EXPECT_NE(page.find("Cross-Origin-Embedder-Policy: require-corp\r\n"), std::string::npos);
  EXPECT_NE(page.find("<p>page</p>"), std::string::npos);
  const std::string wasm = httpGet(server.httpPort(), "/tessera.wasm");
  EXPECT_NE(wasm.find("Content-Type: application/wasm\r\n"), std::string::npos) << wasm;
  // The content files are still there beside it, and nothing outside the folder is.
  EXPECT_EQ(httpGet(server.httpPort(), "/pack.json").substr(0, 15), "HTTP/1.1 200 OK");
  EXPECT_EQ(httpGet(server.httpPort(), "/../stderr.log").substr(0, 12), "HTTP/1.1 404");
  std::error_code ec;
  std::filesystem::remove_all(web, ec);
}

}  // namespace
