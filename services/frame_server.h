#pragma once
// Accepts connections on one port and answers length-prefixed scrambled frames with a handler,
// on an Asio event loop shared by every port (a few threads, never one per connection).
//
// Each connection has an overall deadline: a client that trickles bytes, stalls or never closes
// is cut off when it passes. A length prefix outside 1 .. maxPayload closes the connection before
// anything is allocated. At most maxConnections are served at once over all ports; one more is
// closed at once.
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

namespace framesvc {

struct Limits {
  int maxConnections = 1024;
  std::chrono::milliseconds connectionDeadline{10000};
  int32_t maxPayload = 1 << 20;
  uint32_t key = 0;
};

// The reply payload for a request payload; nothing closes the connection.
using Handler = std::function<std::optional<std::vector<uint8_t>>(std::span<const uint8_t>)>;

class FrameServer {
 public:
  FrameServer(asio::io_context& io, Limits limits);
  // Listens on address:port (0: a free port) and answers with the handler; the port listened on,
  // or 0 with *error set.
  uint16_t listen(const std::string& address, uint16_t port, Handler handler, std::string* error);
  void stop();
  int activeConnections() const { return active_->load(); }

 private:
  struct Listener;
  void accept(std::shared_ptr<Listener> l);

  asio::io_context& io_;
  Limits limits_;
  std::shared_ptr<std::atomic<int>> active_ = std::make_shared<std::atomic<int>>(0);
  std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace framesvc
