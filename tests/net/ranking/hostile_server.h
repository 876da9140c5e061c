#pragma once
// A one-connection TCP server on 127.0.0.1 that misbehaves in a chosen way, for the client's
// time-out and cap checks.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace testrank {

class HostileServer {
 public:
  // behave(fd) runs once a client connected and its request arrived (or 1 s passed).
  explicit HostileServer(std::function<void(int fd)> behave) : behave_(std::move(behave)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 4);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~HostileServer() {
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);
    thread_.join();
    ::close(listen_);
  }
  int port() const { return port_; }
  bool stopping() const { return stop_; }

  static void sendAll(int fd, const void* data, size_t n) { ::send(fd, data, n, MSG_NOSIGNAL); }
  static void sendLength(int fd, int32_t n) { sendAll(fd, &n, 4); }

 private:
  void serve() {
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0 || stop_) return;
    const int fd = ::accept(listen_, nullptr, nullptr);
    if (fd < 0) return;
    // Read what the client sends first, so its request is complete before the misbehaviour.
    std::vector<uint8_t> in(4096);
    pollfd r{fd, POLLIN, 0};
    if (::poll(&r, 1, 1000) > 0) ::recv(fd, in.data(), in.size(), 0);
    behave_(fd);
    ::close(fd);
  }

  std::function<void(int)> behave_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testrank
