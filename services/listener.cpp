#include "services/listener.h"

namespace svcnet {
namespace {

// Failures that say there is no room for one more descriptor or buffer: accepting again at once
// fails again at once.
bool outOfResources(const asio::error_code& ec) {
  return ec == asio::error::no_descriptors || ec == std::errc::too_many_files_open_in_system ||
         ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
}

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
  next();
}

void Listener::next() {
  acceptor_.async_accept(asio::make_strand(io_), [self = shared_from_this()](const asio::error_code& ec,
                                                                               asio::ip::tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !self->acceptor_.is_open()) return;
    if (ec) {
      ++self->failures_;
      if (!outOfResources(ec)) return self->next();
      self->backoff_.expires_after(self->pause_);
      self->backoff_.async_wait([self](const asio::error_code& wec) {
        if (!wec) self->next();
      });
      return;
    }
    ++self->accepted_;
    asio::error_code peerError;
    const auto peer = socket.remote_endpoint(peerError);
    self->onSocket_(std::move(socket), peerError ? std::string() : peer.address().to_string());
    self->next();
  });
}

void Listener::stop() {
  asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
    asio::error_code ignored;
    self->acceptor_.close(ignored);
    self->backoff_.cancel();
  });
}

}  // namespace svcnet
