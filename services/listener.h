#pragma once
// A listening socket that accepts until it is stopped, each connection on a strand of its own.
// Accepted sockets come non-blocking, without Nagle's delay and with their peer's address from
// the accept itself, so a connection costs no further system call for any of them; one wake-up
// takes every connection waiting in the backlog. When the process or the system has no
// descriptor (or buffer) left, accepting pauses for a moment instead of failing again at once:
// the connections waiting meanwhile stay in the backlog.
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace svcnet {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // The socket and the peer's address ("" when it cannot be told).
  using OnSocket = std::function<void(asio::ip::tcp::socket, const std::string&)>;

  // Listens on address:port (0: a free port); nullptr with *error set.
  static std::shared_ptr<Listener> open(asio::io_context& io, const std::string& address, uint16_t port,
                                        std::chrono::milliseconds backoff, std::string* error);
  uint16_t port() const { return port_; }
  void start(OnSocket onSocket);
  void stop();
  uint64_t accepted() const { return accepted_.load(); }
  uint64_t failures() const { return failures_.load(); }

  Listener(asio::io_context& io, std::chrono::milliseconds backoff)
      : io_(io), strand_(asio::make_strand(io)), acceptor_(strand_), backoff_(strand_), pause_(backoff) {}

 private:
  void waitForConnections();
  void acceptWaiting();

  asio::io_context& io_;
  asio::strand<asio::io_context::executor_type> strand_;  // the acceptor's, the timer's and stop()'s
  asio::ip::tcp::acceptor acceptor_;
  asio::steady_timer backoff_;
  const std::chrono::milliseconds pause_;
  uint16_t port_ = 0;
  OnSocket onSocket_;
  std::atomic<uint64_t> accepted_{0};
  std::atomic<uint64_t> failures_{0};
};

}  // namespace svcnet
