#pragma once
// A small HTTP/1.1 server on the service's Asio event loop, for GET and HEAD of files and short
// answers. It is built to stay bounded whatever a client does:
// - a request head is capped in bytes and in header lines, and must arrive within the head
//   time-out from its first byte; no byte for the idle time (reading or writing) closes; every
//   connection has an overall deadline and a number of requests;
// - request bodies are refused (413): nothing here takes one;
// - files are streamed from disk in chunks, never held whole; at most one byte range is served,
//   and only of a file as it is (a compressed form is sent whole or not at all);
// - at most maxConnections are held at once, maxPerAddress of them from one peer address.
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/connection_gate.h"
#include "services/event_log.h"
#include "services/http/http_request.h"
#include "services/listener.h"
#include "services/session_core.h"

namespace httpsvc {

struct HttpLimits {
  int maxConnections = 512;
  int maxPerAddress = 64;
  size_t maxHeadBytes = 16384;
  size_t maxHeaders = 64;
  std::chrono::milliseconds headTimeout{5000};
  std::chrono::milliseconds idleTimeout{3000};
  std::chrono::milliseconds connectionDeadline{120000};
  int maxRequestsPerConnection = 100;
  std::chrono::milliseconds acceptBackoff{100};
  svcnet::EventLog* log = nullptr;
};

// What a route answers: a short body, or a file streamed from disk (404 when it cannot be opened).
struct HttpAnswer {
  int status = 404;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body = "not found\n";
  std::optional<std::filesystem::path> file;
  std::string headers = {};  // more header lines, each ending in CRLF
  // The same file gzip-compressed, made beforehand: sent instead of `file` to a client that takes
  // gzip and asks for no range, as long as it is not older than `file`.
  std::optional<std::filesystem::path> gzipFile = {};
};

// Runs on the event loop: it may look at files, never wait on a network.
using HttpRoute = std::function<HttpAnswer(const HttpRequest&)>;
// Told of every answer: the peer, the request (nullptr when its head was refused), the status and
// the time the answer took to make.
using HttpObserver = std::function<void(const std::string&, const HttpRequest*, int, double)>;

// A request that asks to switch protocols (an Upgrade header) goes here first: nothing when the
// route took the socket over (it answers and serves it from then on; `early` holds bytes the
// client sent after the head), otherwise the answer to send as for any request.
using HttpUpgrade = std::function<std::optional<HttpAnswer>(const HttpRequest&, asio::ip::tcp::socket& socket,
                                                            const std::string& peer, std::string early)>;

struct HttpCounters : svcnet::CutOffCounts {
  std::atomic<uint64_t> requests{0};
  std::atomic<uint64_t> refused{0};  // answered 4xx/5xx by the server itself (bad or oversized heads)
  std::atomic<uint64_t> closedHeadTimeout{0};
};

class HttpServer {
 public:
  HttpServer(asio::io_context& io, HttpLimits limits, HttpRoute route, HttpObserver observe = {},
             HttpUpgrade upgrade = {});
  ~HttpServer();
  // The port listened on (0: a free one), or 0 with *error set.
  uint16_t listen(const std::string& address, uint16_t port, std::string* error);
  void stop();
  int activeConnections() const;
  const HttpCounters& counters() const;
  const svcnet::ConnectionGate& gate() const;
  uint64_t acceptFailures() const;

  struct Shared;

 private:
  asio::io_context& io_;
  std::shared_ptr<Shared> shared_;
  std::shared_ptr<svcnet::Listener> listener_;
};

const char* statusText(int status);

}  // namespace httpsvc
