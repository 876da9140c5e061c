#include "services/listener.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace svcnet {
namespace {

// Failures that say there is no room for one more descriptor or buffer: accepting again at once
// fails again at once.
bool outOfResources(int error) { return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM; }

// Connections taken off the backlog in one turn before the loop lets other work run.
constexpr int kAcceptTurn = 32;

// Asio keeps in its own state whether it made a socket non-blocking, and does so with a system
// call on the socket's first asynchronous operation unless it did already; and it takes a socket
// it did not open itself for a possible duplicate, which it takes out of its event set with one
// more call before closing. A socket just accepted non-blocking is neither: telling Asio so
// spares both calls on every connection.
class AcceptedSocket : public asio::ip::tcp::socket {
 public:
  using asio::ip::tcp::socket::basic_stream_socket;
  void asAccepted() {
    auto& state = impl_.get_implementation().state_;
    state = (state & ~asio::detail::socket_ops::possible_dup) | asio::detail::socket_ops::internal_non_blocking;
  }
};

}  // namespace

std::shared_ptr<Listener> Listener::open(asio::io_context& io, const std::string& address, uint16_t port,
                                         std::chrono::milliseconds backoff, std::string* error) {
  asio::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) {
    if (error) *error = "not an address: " + address;
    return nullptr;
  }
  auto l = std::make_shared<Listener>(io, backoff);
  const asio::ip::tcp::endpoint at(ip, port);
  l->acceptor_.open(at.protocol(), ec);
  if (!ec) l->acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  // Accepted sockets take this from the listening one, so no connection pays for it again.
  if (!ec) l->acceptor_.set_option(asio::ip::tcp::no_delay(true), ec);
  if (!ec) l->acceptor_.native_non_blocking(true, ec);
  if (!ec) l->acceptor_.bind(at, ec);
  if (!ec) l->acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    if (error) *error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
    return nullptr;
  }
  l->port_ = l->acceptor_.local_endpoint().port();
  return l;
}

void Listener::start(OnSocket onSocket) {
  onSocket_ = std::move(onSocket);
  asio::post(strand_, [self = shared_from_this()] { self->acceptWaiting(); });
}

// The readiness of the listening socket is told once per new connection, not while connections
// wait: so every wait for it follows a turn that emptied the backlog (or the next turn is posted).
void Listener::waitForConnections() {
  acceptor_.async_wait(asio::socket_base::wait_read, [self = shared_from_this()](const asio::error_code& ec) {
    if (ec == asio::error::operation_aborted || !self->acceptor_.is_open()) return;
    self->acceptWaiting();
  });
}

// Takes connections off the backlog, each non-blocking and with its peer's address from the
// accept itself.
void Listener::acceptWaiting() {
  if (!acceptor_.is_open()) return;
  for (int i = 0; i < kAcceptTurn; ++i) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int fd = ::accept4(acceptor_.native_handle(), reinterpret_cast<sockaddr*>(&peer), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      const int why = errno;
      if (why == EAGAIN || why == EWOULDBLOCK) return waitForConnections();
      // Interrupted, or a connection the client reset while it waited: nothing failed here.
      if (why == EINTR || why == ECONNABORTED || why == EPROTO) continue;
      ++failures_;
      if (!outOfResources(why)) continue;
      backoff_.expires_after(pause_);
      backoff_.async_wait([self = shared_from_this()](const asio::error_code& wec) {
        if (!wec) self->acceptWaiting();
      });
      return;
    }
    ++accepted_;
    asio::ip::tcp::endpoint from;
    std::string address;
    if (length <= from.capacity()) {
      std::memcpy(from.data(), &peer, length);
      from.resize(length);
      address = from.address().to_string();
    }
    AcceptedSocket socket(asio::make_strand(io_));
    asio::error_code ec;
    socket.assign(peer.ss_family == AF_INET6 ? asio::ip::tcp::v6() : asio::ip::tcp::v4(), fd, ec);
    if (ec) {
      ::close(fd);
      ++failures_;
      continue;
    }
    socket.asAccepted();
    onSocket_(std::move(socket), address);
  }
  asio::post(strand_, [self = shared_from_this()] { self->acceptWaiting(); });
}

void Listener::stop() {
  asio::post(strand_, [self = shared_from_this()] {
    asio::error_code ignored;
    self->acceptor_.close(ignored);
    self->backoff_.cancel();
  });
}

}  // namespace svcnet
