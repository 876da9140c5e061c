/*
 * Admission reserves a place in the overall count before checking the address's share, and each
 * refusal undoes that reservation.
 */
#include "services/connection_gate.h"

namespace svcnet {

bool ConnectionGate::admit(const std::string& address) {
  // fetch_add returns the earlier count: with max_ 2, a third caller reads 2 and is refused.
  if (active_.fetch_add(1) >= max_) {
    --active_;
    ++overBound_;
    return false;
  }
  std::lock_guard guard(lock_);
  int& mine = perAddress_[address];
  if (mine >= perAddressMax_) {
    if (mine == 0) perAddress_.erase(address);
    --active_;
    ++overShare_;
    return false;
  }
  ++mine;
  return true;
}

void ConnectionGate::leave(const std::string& address) {
  {
    std::lock_guard guard(lock_);
    auto it = perAddress_.find(address);
    if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
  }
  --active_;
}

}  // namespace svcnet
