#pragma once
// What every connection of a FrameServer shares, whichever way it came in.
#include <atomic>

#include "services/frame_server.h"

namespace framesvc {

struct FrameServer::Shared {
  explicit Shared(Limits l) : limits(l), gate(l.maxConnections, l.maxPerAddress) {}
  const Limits limits;
  Counters counters;
  svcnet::ConnectionGate gate;
  std::atomic<bool> draining{false};
};

}  // namespace framesvc
