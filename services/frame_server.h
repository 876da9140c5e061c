#pragma once
// Accepts connections on one port and answers length-prefixed scrambled frames with a handler,
// on an Asio event loop shared by every port (a few threads, never one per connection).
//
// What bounds a hostile client:
// - each connection has an overall deadline, however it paces its bytes, and is closed sooner
//   when no byte comes for the idle time;
// - a length prefix outside 1 .. the port's largest request closes the connection before anything
//   is read, and a payload's buffer grows only as its bytes arrive;
// - at most maxConnections are served at once over all ports, at most maxPerAddress of them from
//   one peer address; one more is closed at once;
// - when the process runs out of descriptors, accepting pauses instead of spinning.
// A handler that may block (storage) runs on a pool of its own, never on the loop.
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/connection_gate.h"
#include "services/event_log.h"
#include "services/listener.h"
#include "services/session_core.h"

namespace framesvc {

struct Limits {
  int maxConnections = 1024;
  int maxPerAddress = 64;
  std::chrono::milliseconds connectionDeadline{10000};
  std::chrono::milliseconds idleTimeout{3000};
  int32_t maxPayload = 1 << 20;
  uint32_t key = 0;
  // How long accepting pauses after the process ran out of descriptors.
  std::chrono::milliseconds acceptBackoff{100};
  // Where refused and cut-off connections are told (nullptr: nowhere).
  svcnet::EventLog* log = nullptr;
};

// The reply payload for a request payload; nothing closes the connection.
using Handler = std::function<std::optional<std::vector<uint8_t>>(std::span<const uint8_t>)>;

struct PortSpec {
  Handler handler;
  // The largest request this port takes (capped by Limits::maxPayload).
  int32_t maxRequest = 1 << 20;
  // Where the handler runs; nullptr runs it on the loop (only for handlers that never block).
  asio::thread_pool* work = nullptr;
  // Told of every request after its handler, on the thread the handler ran on: the peer's
  // address, the request, the reply (nothing: the connection is closed) and the handler's time.
  std::function<void(const std::string&, std::span<const uint8_t>, const std::optional<std::vector<uint8_t>>&, double)>
      observe;
  // The port's name in logs.
  std::string name;
};

// One request of a port, whichever way it came in (a TCP connection, a WebSocket): the port's
// handler answers it and its observer is told. A handler that throws answers nothing (so only its
// own connection closes, never the loop) after handlerFailed heard why.
std::optional<std::vector<uint8_t>> answerRequest(const PortSpec& spec, const std::string& peer,
                                                  std::span<const uint8_t> request,
                                                  const std::function<void(const std::string&)>& handlerFailed);

// Counts since start, for the operator.
struct Counters : svcnet::CutOffCounts {};

class FrameServer {
 public:
  FrameServer(asio::io_context& io, Limits limits);
  ~FrameServer();
  // Listens on address:port (0: a free port) and answers with the port's handler; the port
  // listened on, or 0 with *error set.
  uint16_t listen(const std::string& address, uint16_t port, PortSpec spec, std::string* error);
  // Stops accepting; connections already open go on until they end or pass their deadline.
  void stop();
  int activeConnections() const;
  const Counters& counters() const;
  const svcnet::ConnectionGate& gate() const;
  uint64_t acceptFailures() const;
  // The port listening under that name (PortSpec::name), for connections that come another way
  // (the WebSocket route of the HTTP side); nullptr when there is none.
  const PortSpec* port(const std::string& name) const;

  struct Shared;
  std::shared_ptr<Shared> shared() const;

 private:
  asio::io_context& io_;
  std::shared_ptr<Shared> shared_;
  std::vector<std::shared_ptr<svcnet::Listener>> listeners_;
  std::vector<std::unique_ptr<PortSpec>> specs_;
};

}  // namespace framesvc
