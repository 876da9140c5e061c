#pragma once
// What every connection of the service does the same way, whatever it speaks (framed requests
// over TCP or over a WebSocket, HTTP): its place under the connection bound, an overall deadline,
// an idle time on every wait for the client, an optional time limit for one stage (an HTTP head),
// one way to close, and work that may block handed to a pool and its result brought back to the
// connection's own strand. A session derives from Session<ItsOwnType> and speaks its protocol
// through read/write/offLoop; the limits are its server's SessionHost.
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "services/connection_gate.h"
#include "services/event_log.h"

namespace svcnet {

// Connections cut off by a time-out, by reason.
struct CutOffCounts {
  std::atomic<uint64_t> closedIdle{0};
  std::atomic<uint64_t> closedDeadline{0};
};

// What the connections of one server share. A server's own shared state derives from it, so the
// sessions keep it alive as long as they run.
struct SessionHost {
  SessionHost(int maxConnections, int maxPerAddress, std::chrono::milliseconds idle, std::chrono::milliseconds deadline,
              EventLog* eventLog, CutOffCounts& counts)
      : gate(maxConnections, maxPerAddress), idleTimeout(idle), connectionDeadline(deadline), log(eventLog),
        cutOffs(counts) {}
  SessionHost(const SessionHost&) = delete;
  SessionHost& operator=(const SessionHost&) = delete;

  // A place for a connection just accepted from `address`, or the socket closed at once (over the
  // bound or the address's share: the others stay served) and told under `label`.
  bool admit(asio::ip::tcp::socket& socket, const std::string& address, const std::string& label) {
    if (!gate.admit(address)) {
      asio::error_code ignored;
      socket.close(ignored);
      if (log) log->note("refused", address, label + " over the connection bound or the address's share");
      return false;
    }
    return true;
  }

  ConnectionGate gate;
  const std::chrono::milliseconds idleTimeout;
  const std::chrono::milliseconds connectionDeadline;
  EventLog* const log;  // nullptr: nowhere
  CutOffCounts& cutOffs;
  std::atomic<bool> draining{false};
};

template <class Derived>
class Session : public std::enable_shared_from_this<Derived> {
 public:
  // The place the gate gave this connection (taken before it was made) goes back with it.
  ~Session() { givePlaceBack(); }

 protected:
  // label: how the connection is named in the log ("port=rank").
  Session(asio::ip::tcp::socket socket, std::string address, std::shared_ptr<SessionHost> host, std::string label)
      : socket_(std::move(socket)), deadline_(socket_.get_executor()), idle_(socket_.get_executor()),
        stage_(socket_.get_executor()), address_(std::move(address)), label_(std::move(label)), host_(std::move(host)) {}

  // Past the deadline the connection closes, however it paces its bytes.
  void startDeadline() {
    deadline_.expires_after(host_->connectionDeadline);
    deadline_.async_wait([self = this->shared_from_this()](const asio::error_code& ec) {
      Session& s = *self;
      if (ec || s.closed_) return;
      ++s.host_->cutOffs.closedDeadline;
      s.note("deadline", "connection open past its deadline: closed");
      s.close();
    });
  }

  // A stage that must end within `limit` from now (however the bytes are paced): past it the
  // connection closes, counted in `count` and told as `kind`.
  void armStage(std::chrono::milliseconds limit, std::atomic<uint64_t>& count, const char* kind, const char* detail) {
    stage_.expires_after(limit);
    stage_.async_wait([self = this->shared_from_this(), &count, kind, detail](const asio::error_code& ec) {
      Session& s = *self;
      if (ec || s.closed_) return;
      ++count;
      s.note(kind, detail);
      s.close();
    });
  }
  void stopStage() { stage_.cancel(); }

  // Some bytes from the client into `into`; then(self, n). An error or the idle time closes.
  template <class Then>
  void readSome(asio::mutable_buffer into, Then then) {
    armIdle();
    socket_.async_read_some(into, [self = this->shared_from_this(), then = std::move(then)](const asio::error_code& ec,
                                                                                            size_t n) mutable {
      Session& s = *self;
      if (ec || s.closed_) return s.close();
      then(*self, n);
    });
  }

  // Exactly the bytes of `into`; then(self). An error or the idle time (between any two bytes) closes.
  template <class Then>
  void readExactly(asio::mutable_buffer into, Then then) {
    armIdle();
    asio::async_read(socket_, into, [self = this->shared_from_this(), then = std::move(then)](const asio::error_code& ec,
                                                                                              size_t) mutable {
      Session& s = *self;
      if (ec || s.closed_) return s.close();
      then(*self);
    });
  }

  // All of `bytes` (which must live until then); then(self). An error or the idle time closes.
  template <class Then>
  void write(asio::const_buffer bytes, Then then) {
    armIdle();
    asio::async_write(socket_, bytes, [self = this->shared_from_this(), then = std::move(then)](const asio::error_code& ec,
                                                                                               size_t) mutable {
      Session& s = *self;
      if (ec || s.closed_) return s.close();
      then(*self);
    });
  }

  // work(self) where it may block (on `pool`; nullptr: here, for work that never blocks), then
  // then(self, result) back on this connection's strand. Meanwhile the client is not waited on,
  // so only the deadline bounds the service's own work; then() finds the session closed if it
  // passed.
  template <class Work, class Then>
  void offLoop(asio::thread_pool* pool, Work work, Then then) {
    idle_.cancel();
    Derived& me = static_cast<Derived&>(*this);
    if (!pool) return then(me, work(me));
    asio::post(*pool, [self = this->shared_from_this(), work = std::move(work), then = std::move(then)]() mutable {
      auto result = work(*self);
      Session& s = *self;
      asio::post(s.socket_.get_executor(), [self, result = std::move(result), then = std::move(then)]() mutable {
        then(*self, std::move(result));
      });
    });
  }

  // A plain close: what was written still goes out whole before the end of the stream (no
  // lingering option is set), and a shutdown first would add nothing but a system call.
  void close() {
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    socket_.close(ignored);
    stopTimers();
  }

  // Ends after the answer in flight: the client gets an orderly end of the stream, then the close.
  void closeAfterSending() {
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    close();
  }

  // The socket goes on elsewhere (a protocol switch): this session stops its timers and lets go
  // of it, open.
  void release() {
    closed_ = true;
    stopTimers();
    givePlaceBack();
  }

  // The place under the bound goes back now rather than when the session's last handler has run:
  // before a protocol switch answers, which the client may follow at once with a new connection.
  void givePlaceBack() {
    if (!holdsPlace_) return;
    holdsPlace_ = false;
    host_->gate.leave(address_);
  }

  void note(const char* kind, const std::string& detail) const {
    if (host_->log) host_->log->note(kind, address_, label_ + " " + detail);
  }

  bool closed() const { return closed_; }
  bool draining() const { return host_->draining.load(); }
  const std::string& address() const { return address_; }
  asio::ip::tcp::socket& socket() { return socket_; }

 private:
  void armIdle() {
    idle_.expires_after(host_->idleTimeout);
    idle_.async_wait([self = this->shared_from_this()](const asio::error_code& ec) {
      Session& s = *self;
      if (ec || s.closed_) return;
      ++s.host_->cutOffs.closedIdle;
      s.close();
    });
  }

  void stopTimers() {
    deadline_.cancel();
    idle_.cancel();
    stage_.cancel();
  }

  asio::ip::tcp::socket socket_;
  asio::steady_timer deadline_, idle_, stage_;
  const std::string address_;
  const std::string label_;
  std::shared_ptr<SessionHost> host_;
  bool closed_ = false;
  bool holdsPlace_ = true;
};

}  // namespace svcnet
