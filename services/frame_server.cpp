#include "services/frame_server.h"

#include <algorithm>
#include <array>

#include "net/frame/kvl_frame.h"

namespace framesvc {

struct FrameServer::Shared {
  explicit Shared(Limits l) : limits(l) {}
  const Limits limits;
  Counters counters;
  std::atomic<int> active{0};
  std::mutex lock;  // guards perAddress
  std::unordered_map<std::string, int> perAddress;

  // Takes a place for one connection from this address; false when the bound or the share is full.
  bool admit(const std::string& address) {
    if (active.fetch_add(1) >= limits.maxConnections) {
      --active;
      ++counters.refusedOverBound;
      return false;
    }
    std::lock_guard guard(lock);
    int& mine = perAddress[address];
    if (mine >= limits.maxPerAddress) {
      --active;
      ++counters.refusedOverShare;
      return false;
    }
    ++mine;
    return true;
  }
  void leave(const std::string& address) {
    {
      std::lock_guard guard(lock);
      auto it = perAddress.find(address);
      if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    }
    --active;
  }
};

struct FrameServer::Listener {
  asio::ip::tcp::acceptor acceptor;
  PortSpec spec;
  asio::steady_timer backoff;
};

namespace {

// One connection: read a frame, answer it, repeat until the client closes, a frame is bad, the
// client stays silent for the idle time, or the deadline passes.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(asio::ip::tcp::socket socket, std::string address, const PortSpec& spec,
          std::shared_ptr<FrameServer::Shared> shared)
      : socket_(std::move(socket)), deadline_(socket_.get_executor()), idle_(socket_.get_executor()),
        address_(std::move(address)), spec_(spec), shared_(std::move(shared)),
        maxRequest_(std::min(spec.maxRequest, shared_->limits.maxPayload)) {}
  ~Session() { shared_->leave(address_); }

  void start() {
    deadline_.expires_after(shared_->limits.connectionDeadline);
    deadline_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (ec) return;
      ++self->shared_->counters.closedDeadline;
      self->close();
    });
    readLength();
  }

 private:
  void close() {
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    deadline_.cancel();
    idle_.cancel();
  }

  // Every wait for the client (a byte to read, room to write) ends at the idle time.
  void armIdle() {
    idle_.expires_after(shared_->limits.idleTimeout);
    idle_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (ec || self->closed_) return;
      ++self->shared_->counters.closedIdle;
      self->close();
    });
  }

  void readLength() {
    armIdle();
    asio::async_read(socket_, asio::buffer(length_), [self = shared_from_this()](const asio::error_code& ec, size_t) {
      if (ec) return self->close();
      const int32_t n = kvlframe::getI32(self->length_);
      if (!kvlframe::lengthAcceptable(n, self->maxRequest_)) return self->close();
      self->expected_ = static_cast<size_t>(n);
      self->payload_.clear();
      self->readPayload();
    });
  }

  // The payload grows by what arrived, so a length prefix alone costs no memory.
  void readPayload() {
    armIdle();
    const size_t want = std::min(chunk_.size(), expected_ - payload_.size());
    socket_.async_read_some(asio::buffer(chunk_.data(), want),
                            [self = shared_from_this()](const asio::error_code& ec, size_t got) {
      if (ec) return self->close();
      self->payload_.insert(self->payload_.end(), self->chunk_.begin(), self->chunk_.begin() + long(got));
      if (self->payload_.size() < self->expected_) return self->readPayload();
      kvlframe::unscramble(self->payload_, self->shared_->limits.key);
      self->handle();
    });
  }

  void handle() {
    idle_.cancel();  // the service's own work is bounded by the deadline alone
    if (!spec_.work) return answer(spec_.handler(payload_));
    asio::post(*spec_.work, [self = shared_from_this()] {
      auto reply = self->spec_.handler(self->payload_);
      asio::post(self->socket_.get_executor(), [self, reply = std::move(reply)]() mutable {
        self->answer(std::move(reply));
      });
    });
  }

  void answer(std::optional<std::vector<uint8_t>> reply) {
    if (closed_ || !reply) return close();
    out_ = kvlframe::encode(*reply, shared_->limits.key);
    armIdle();
    asio::async_write(socket_, asio::buffer(out_), [self = shared_from_this()](const asio::error_code& ec, size_t) {
      if (ec) return self->close();
      self->readLength();
    });
  }

  asio::ip::tcp::socket socket_;
  asio::steady_timer deadline_;
  asio::steady_timer idle_;
  const std::string address_;
  const PortSpec& spec_;
  std::shared_ptr<FrameServer::Shared> shared_;
  const int32_t maxRequest_;
  bool closed_ = false;
  uint8_t length_[4] = {};
  size_t expected_ = 0;
  std::array<uint8_t, 4096> chunk_;
  std::vector<uint8_t> payload_;
  std::vector<uint8_t> out_;
};

// Failures that say the process or the system has no room for one more descriptor or buffer:
// accepting again at once fails again at once.
bool outOfResources(const asio::error_code& ec) {
  return ec == asio::error::no_descriptors || ec == std::errc::too_many_files_open_in_system ||
         ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
}

}  // namespace

FrameServer::FrameServer(asio::io_context& io, Limits limits) : io_(io), shared_(std::make_shared<Shared>(limits)) {}

FrameServer::~FrameServer() { stop(); }

int FrameServer::activeConnections() const { return shared_->active.load(); }

const Counters& FrameServer::counters() const { return shared_->counters; }

uint16_t FrameServer::listen(const std::string& address, uint16_t port, PortSpec spec, std::string* error) {
  asio::error_code ec;
  const auto ip = asio::ip::make_address(address, ec);
  if (ec) {
    if (error) *error = "not an address: " + address;
    return 0;
  }
  auto l = std::make_shared<Listener>(Listener{asio::ip::tcp::acceptor(io_), std::move(spec), asio::steady_timer(io_)});
  const asio::ip::tcp::endpoint at(ip, port);
  l->acceptor.open(at.protocol(), ec);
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
  // Each connection gets its own strand: its timers and its reads never run at the same time.
  l->acceptor.async_accept(asio::make_strand(io_), [this, l](const asio::error_code& ec, asio::ip::tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !l->acceptor.is_open()) return;
    if (ec) {
      ++shared_->counters.acceptFailures;
      if (outOfResources(ec)) {
        // The waiting connection stays in the backlog until a descriptor is free again.
        l->backoff.expires_after(shared_->limits.acceptBackoff);
        l->backoff.async_wait([this, l](const asio::error_code& wec) {
          if (!wec) accept(l);
        });
        return;
      }
      return accept(l);
    }
    ++shared_->counters.accepted;
    asio::error_code peerError;
    const auto peer = socket.remote_endpoint(peerError);
    const std::string address = peerError ? std::string() : peer.address().to_string();
    if (!shared_->admit(address)) {
      asio::error_code ignored;
      socket.close(ignored);  // over the bound or the peer's share: refused at once, the others stay served
    } else {
      asio::error_code ignored;
      socket.set_option(asio::ip::tcp::no_delay(true), ignored);
      std::make_shared<Session>(std::move(socket), address, l->spec, shared_)->start();
    }
    accept(l);
  });
}

void FrameServer::stop() {
  for (auto& l : listeners_) {
    asio::error_code ignored;
    l->acceptor.close(ignored);
    l->backoff.cancel();
  }
}

}  // namespace framesvc
