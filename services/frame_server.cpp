#include "services/frame_server.h"
#include "services/frame_server_shared.h"

#include <algorithm>
#include <array>
#include <exception>
#include <chrono>

#include "net/frame/kvl_frame.h"

namespace framesvc {

std::optional<std::vector<uint8_t>> answerRequest(const PortSpec& spec, const std::string& peer,
                                                  std::span<const uint8_t> request,
                                                  const std::function<void(const std::string&)>& handlerFailed) {
  const auto t0 = std::chrono::steady_clock::now();
  std::optional<std::vector<uint8_t>> reply;
  try {
    reply = spec.handler(request);
  } catch (const std::exception& e) {
    handlerFailed(e.what());
  }
  if (spec.observe)
    spec.observe(peer, request, reply, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  return reply;
}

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
  ~Session() { shared_->gate.leave(address_); }

  void start() {
    deadline_.expires_after(shared_->limits.connectionDeadline);
    deadline_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
      if (ec) return;
      ++self->shared_->counters.closedDeadline;
      self->note("deadline", "connection open past its deadline: closed");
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
      if (!kvlframe::lengthAcceptable(n, self->maxRequest_)) {
        self->note("bad-frame", "length prefix " + std::to_string(n) + " outside 1.." + std::to_string(self->maxRequest_));
        return self->close();
      }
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

  void note(const char* kind, const std::string& detail) {
    if (shared_->limits.log) shared_->limits.log->note(kind, address_, "port=" + spec_.name + " " + detail);
  }

  std::optional<std::vector<uint8_t>> run() {
    return answerRequest(spec_, address_, payload_, [this](const std::string& why) { note("handler-failed", why); });
  }

  void handle() {
    idle_.cancel();  // the service's own work is bounded by the deadline alone
    if (!spec_.work) return answer(run());
    asio::post(*spec_.work, [self = shared_from_this()] {
      auto reply = self->run();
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
      if (ec || self->shared_->draining.load()) return self->close();  // draining: no next request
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

}  // namespace

FrameServer::FrameServer(asio::io_context& io, Limits limits) : io_(io), shared_(std::make_shared<Shared>(limits)) {}

FrameServer::~FrameServer() { stop(); }

int FrameServer::activeConnections() const { return shared_->gate.active(); }

const Counters& FrameServer::counters() const { return shared_->counters; }

const svcnet::ConnectionGate& FrameServer::gate() const { return shared_->gate; }

uint64_t FrameServer::acceptFailures() const {
  uint64_t n = 0;
  for (const auto& l : listeners_) n += l->failures();
  return n;
}

uint16_t FrameServer::listen(const std::string& address, uint16_t port, PortSpec spec, std::string* error) {
  auto l = svcnet::Listener::open(io_, address, port, shared_->limits.acceptBackoff, error);
  if (!l) return 0;
  specs_.push_back(std::make_unique<PortSpec>(std::move(spec)));
  const PortSpec& mine = *specs_.back();
  l->start([&mine, shared = shared_](asio::ip::tcp::socket socket, const std::string& address) {
    if (!shared->gate.admit(address)) {
      asio::error_code ignored;
      socket.close(ignored);  // over the bound or the peer's share: refused at once, the others stay served
      if (shared->limits.log) shared->limits.log->note("refused", address, "port=" + mine.name + " over the connection bound or the address's share");
      return;
    }
    asio::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    std::make_shared<Session>(std::move(socket), address, mine, shared)->start();
  });
  listeners_.push_back(l);
  return l->port();
}

const PortSpec* FrameServer::port(const std::string& name) const {
  for (const auto& s : specs_)
    if (s->name == name) return s.get();
  return nullptr;
}

std::shared_ptr<FrameServer::Shared> FrameServer::shared() const { return shared_; }

void FrameServer::stop() {
  shared_->draining.store(true);
  for (auto& l : listeners_) l->stop();
}

}  // namespace framesvc
