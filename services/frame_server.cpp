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
    readMore();
  }

 private:
  friend FrameSession<TcpSession>;

  // Whatever the client has sent, up to a chunk: a short request comes with its length prefix in
  // one read, and bytes after it (the next request) wait in the chunk.
  void readMore() {
    if (begin_ > 0) {
      std::copy(chunk_.begin() + long(begin_), chunk_.begin() + long(end_), chunk_.begin());
      end_ -= begin_;
      begin_ = 0;
    }
    readSome(asio::buffer(chunk_.data() + end_, chunk_.size() - end_), [](TcpSession& s, size_t got) {
      s.end_ += got;
      s.takeRequest();
    });
  }

  // The request in the chunk so far: a length prefix, then the payload, which grows by what
  // arrived, so a length prefix alone costs no memory.
  void takeRequest() {
    if (expected_ == 0) {
      if (end_ - begin_ < 4) return readMore();
      const int32_t n = kvlframe::getI32(chunk_.data() + begin_);
      if (!kvlframe::lengthAcceptable(n, maxRequest_)) {
        note("bad-frame", "length prefix " + std::to_string(n) + " outside 1.." + std::to_string(maxRequest_));
        return close();
      }
      begin_ += 4;
      expected_ = static_cast<size_t>(n);
      payload_.clear();
    }
    const size_t take = std::min(end_ - begin_, expected_ - payload_.size());
    payload_.insert(payload_.end(), chunk_.begin() + long(begin_), chunk_.begin() + long(begin_ + take));
    begin_ += take;
    if (begin_ == end_) begin_ = end_ = 0;
    if (payload_.size() < expected_) return readMore();
    expected_ = 0;
    kvlframe::unscramble(payload_, key());
    handle();
  }

  void answer(std::optional<std::vector<uint8_t>> reply) {
    if (closed() || !reply) return close();
    out_ = kvlframe::encode(*reply, key());
    write(asio::buffer(out_), [](TcpSession& s) {
      if (s.draining()) return s.close();  // draining: no next request
      s.takeRequest();
    });
  }

  size_t expected_ = 0;  // the payload's length; 0: a length prefix comes next
  std::array<uint8_t, 4096> chunk_;
  size_t begin_ = 0, end_ = 0;  // what of chunk_ is read and not yet taken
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
