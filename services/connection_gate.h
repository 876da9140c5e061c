#pragma once
// How many connections a server holds at once: a bound over all its ports and a share per peer
// address, so that one peer cannot take every place. Safe from any thread.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace svcnet {

class ConnectionGate {
 public:
  ConnectionGate(int maxConnections, int maxPerAddress) : max_(maxConnections), perAddressMax_(maxPerAddress) {}

  // Takes a place for one connection from this address; false when the bound or the share is full.
  bool admit(const std::string& address);
  // Gives back a place admit() gave.
  void leave(const std::string& address);

  int active() const { return active_.load(); }
  uint64_t refusedOverBound() const { return overBound_.load(); }
  uint64_t refusedOverShare() const { return overShare_.load(); }

 private:
  const int max_;
  const int perAddressMax_;
  std::atomic<int> active_{0};
  std::atomic<uint64_t> overBound_{0};
  std::atomic<uint64_t> overShare_{0};
  std::mutex lock_;  // guards perAddress_
  std::unordered_map<std::string, int> perAddress_;
};

}  // namespace svcnet
