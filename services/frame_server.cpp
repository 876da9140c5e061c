/*
 * Serves request and reply frames over TCP with asynchronous Asio calls, so nothing happens until
 * the caller runs the io_context. listen opens an acceptor and accept re-arms itself after each
 * connection, handing the socket to a Session that loops through length, payload, handler and
 * reply. Pending operations hold shared pointers that keep their session or listener alive.
 * Sessions refer to the server's limits and the listener's handler, so the FrameServer must
 * outlive them.
 */
#include "services/frame_server.h"

#include "net/frame/kvl_frame.h"

namespace framesvc {

// Held by shared pointer so that the handler keeps its address while sessions refer to it;
// listeners_ keeps it even after stop.
struct FrameServer::Listener {
  asio::ip::tcp::acceptor acceptor;
  Handler handler;
};

namespace {

// One connection: read a frame, answer it, repeat until the client closes, a frame is bad, or
// the deadline passes.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(asio::ip::tcp::socket socket, const Limits& limits, const Handler& handler,
          std::shared_ptr<std::atomic<int>> active)
      : socket_(std::move(socket)), deadline_(socket_.get_executor()), limits_(limits), handler_(handler),
        active_(std::move(active)) {}
  // Gives back the place that accept counted. That happens when the last pending operation lets go
  // of the session, not at the moment the socket closes.
  ~Session() { --*active_; }

  // Needs a session already owned by a shared_ptr, or shared_from_this throws, so this cannot move
  // into the constructor. The deadline is set once and is not extended by later frames.
  void start() {
    deadline_.expires_after(limits_.connectionDeadline);
    deadline_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (!ec) self->close();
    });
    readLength();
  }

 private:
  void close() {
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    // Ends the timer's wait, whose handler holds the session; without it a closed connection would
    // keep its place in the count until the deadline.
    deadline_.cancel();
  }

  void readLength() {
    asio::async_read(socket_, asio::buffer(length_), [self = shared_from_this()](const asio::error_code& ec, size_t) {
      if (ec) return self->close();
      const int32_t n = kvlframe::getI32(self->length_);
      // Must come before the resize: a negative length cast to size_t would ask for an enormous
      // buffer.
      if (!kvlframe::lengthAcceptable(n, self->limits_.maxPayload)) return self->close();
      self->payload_.resize(static_cast<size_t>(n));
      self->readPayload();
    });
  }

  void readPayload() {
    asio::async_read(socket_, asio::buffer(payload_), [self = shared_from_this()](const asio::error_code& ec, size_t) {
      if (ec) return self->close();
      kvlframe::unscramble(self->payload_, self->limits_.key);
      auto reply = self->handler_(self->payload_);
      if (!reply) return self->close();
      self->out_ = kvlframe::encode(*reply, self->limits_.key);
      // The write goes on after this function returns, so the reply lives in out_. The next read
      // starts only once the write is done, so neither buffer is changed while in use.
      asio::async_write(self->socket_, asio::buffer(self->out_),
                        [self](const asio::error_code& wec, size_t) {
                          if (wec) return self->close();
                          self->readLength();
                        });
    });
  }

  // Declared before deadline_, which takes its executor from this socket: members are built in the
  // order of declaration.
  asio::ip::tcp::socket socket_;
  asio::steady_timer deadline_;
  const Limits& limits_;
  const Handler& handler_;
  std::shared_ptr<std::atomic<int>> active_;
  uint8_t length_[4] = {};
  std::vector<uint8_t> payload_;
  std::vector<uint8_t> out_;
};

}  // namespace

FrameServer::FrameServer(asio::io_context& io, Limits limits) : io_(io), limits_(limits) {}

uint16_t FrameServer::listen(const std::string& address, uint16_t port, Handler handler, std::string* error) {
  asio::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) {
    if (error) *error = "not an address: " + address;
    return 0;
  }
  auto l = std::make_shared<Listener>(Listener{asio::ip::tcp::acceptor(io_), std::move(handler)});
  const asio::ip::tcp::endpoint at(ip, port);
  l->acceptor.open(at.protocol(), ec);
  // Each step runs only if the one before succeeded, so ec still holds the first failure when it
  // is reported.
  if (!ec) l->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) l->acceptor.bind(at, ec);
  if (!ec) l->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    if (error) *error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + ec.message();
    return 0;
  }
  const uint16_t bound = l->acceptor.local_endpoint().port();
  listeners_.push_back(l);
  accept(l);
  return bound;
}

void FrameServer::accept(std::shared_ptr<Listener> l) {
  // Each connection gets its own strand: its timer and its reads never run at the same time.
  l->acceptor.async_accept(asio::make_strand(io_), [this, l](const asio::error_code& ec, asio::ip::tcp::socket socket) {
    // Closing the acceptor in stop ends the pending accept with this code, and returning without a
    // new accept ends the loop. After other errors it accepts again.
    if (ec == asio::error::operation_aborted) return;
    if (!ec) {
      // fetch_add returns the count before the addition: with a limit of 1024, a connection that
      // finds 1023 takes the last place and one that finds 1024 is refused. Adding before
      // comparing keeps two threads from both taking that place.
      if (active_->fetch_add(1) >= limits_.maxConnections) {
        --*active_;
        asio::error_code ignored;
        socket.close(ignored);  // over the bound: refused at once so the others stay served
      } else {
        asio::error_code ignored;
        socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        std::make_shared<Session>(std::move(socket), limits_, l->handler, active_)->start();
      }
    }
    accept(l);
  });
}

// Stops new connections only; running sessions go on until they close by themselves or reach their
// deadline.
void FrameServer::stop() {
  for (auto& l : listeners_) {
    asio::error_code ignored;
    l->acceptor.close(ignored);
  }
}

}  // namespace framesvc
