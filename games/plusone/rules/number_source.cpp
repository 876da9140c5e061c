/*
 * Serves the queue before the random function; with neither, a draw gives the low bound.
 */
#include "games/plusone/rules/number_source.h"

#include <algorithm>

namespace plusone {

int QueuedNumberSource::draw(int low, int high) {
  if (!queued_.empty()) {
    const int n = queued_.front();
    queued_.pop_front();
    return std::clamp(n, low, high);
  }
  return random_ ? random_(low, high) : low;
}

}  // namespace plusone
