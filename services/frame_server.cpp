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
class TcpSession : public FrameSession<TcpSession> {
 public:
  TcpSession(asio::ip::tcp::socket socket, std::string address, const PortSpec& spec,
             std::shared_ptr<FrameServer::Shared> shared)
      : FrameSession(std::move(socket), std::move(address), spec, std::move(shared), "") {}

  void start() {
    startDeadline();
    readLength();
  }

 private:
  friend FrameSession<TcpSession>;

  void readLength() {
    readExactly(asio::buffer(length_), [](TcpSession& s) {
      const int32_t n = kvlframe::getI32(s.length_);
      if (!kvlframe::lengthAcceptable(n, s.maxRequest_)) {
        s.note("bad-frame", "length prefix " + std::to_string(n) + " outside 1.." + std::to_string(s.maxRequest_));
        return s.close();
      }
      s.expected_ = static_cast<size_t>(n);
      s.payload_.clear();
      s.readPayload();
    });
  }

  // The payload grows by what arrived, so a length prefix alone costs no memory.
  void readPayload() {
    const size_t want = std::min(chunk_.size(), expected_ - payload_.size());
    readSome(asio::buffer(chunk_.data(), want), [](TcpSession& s, size_t got) {
      s.payload_.insert(s.payload_.end(), s.chunk_.begin(), s.chunk_.begin() + long(got));
      if (s.payload_.size() < s.expected_) return s.readPayload();
      kvlframe::unscramble(s.payload_, s.key());
      s.handle();
    });
  }

  void answer(std::optional<std::vector<uint8_t>> reply) {
    if (closed() || !reply) return close();
    out_ = kvlframe::encode(*reply, key());
    write(asio::buffer(out_), [](TcpSession& s) {
      if (s.draining()) return s.close();  // draining: no next request
      s.readLength();
    });
  }

  uint8_t length_[4] = {};
  size_t expected_ = 0;
  std::array<uint8_t, 4096> chunk_;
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
    if (shared->admit(socket, address, "port=" + mine.name))
      std::make_shared<TcpSession>(std::move(socket), address, mine, shared)->start();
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
