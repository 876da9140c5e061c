#pragma once
// What every connection of a FrameServer shares, whichever way it came in (TCP, a WebSocket), and
// the part of its sessions that is the same both ways: a whole request handed to the port's
// handler and the reply brought back.
#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "services/frame_server.h"
#include "services/session_core.h"

namespace framesvc {

struct FrameServer::Shared : svcnet::SessionHost {
  explicit Shared(Limits l)
      : SessionHost(l.maxConnections, l.maxPerAddress, l.idleTimeout, l.connectionDeadline, l.log, counters),
        limits(l) {}
  const Limits limits;
  Counters counters;
};

// A connection to one framed port. The session reads a request into payload_ (unscrambled) and
// calls handle(); its answer(reply) gets the handler's reply (nothing: close) on its own strand.
template <class Derived>
class FrameSession : public svcnet::Session<Derived> {
 protected:
  // labelSuffix: after the port's name in the log ("-ws").
  FrameSession(asio::ip::tcp::socket socket, std::string address, const PortSpec& spec,
               std::shared_ptr<FrameServer::Shared> shared, const std::string& labelSuffix)
      : svcnet::Session<Derived>(std::move(socket), std::move(address), shared, "port=" + spec.name + labelSuffix),
        spec_(spec), shared_(std::move(shared)), maxRequest_(std::min(spec.maxRequest, shared_->limits.maxPayload)) {}

  void handle() {
    this->offLoop(
        spec_.work,
        [](FrameSession& s) {
          return answerRequest(s.spec_, s.address(), s.payload_, [&s](const std::string& why) { s.note("handler-failed", why); });
        },
        [](Derived& s, std::optional<std::vector<uint8_t>> reply) { s.answer(std::move(reply)); });
  }

  uint32_t key() const { return shared_->limits.key; }

  const PortSpec& spec_;
  const std::shared_ptr<FrameServer::Shared> shared_;
  const int32_t maxRequest_;
  std::vector<uint8_t> payload_;
};

}  // namespace framesvc
