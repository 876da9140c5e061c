/*
 * Writes events to stderr under a lock, capping the lines of each kind per window; a window opens
 * with an event, at least one second after the previous one opened.
 */
#include "services/event_log.h"

#include <cstdio>

namespace svcnet {

void EventLog::note(const std::string& kind, const std::string& peer, const std::string& detail) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard guard(lock_);
  Kind& k = kinds_[kind];
  if (now - k.second >= std::chrono::seconds(1)) {
    k.second = now;
    k.lines = 0;
  }
  if (k.lines >= perSecond_) {
    ++k.skipped;
    ++suppressed_;
    return;
  }
  ++k.lines;
  std::string line = "tessera-server: " + kind + " peer=" + (peer.empty() ? "-" : peer) + " " + detail;
  // The skipped count outlives the window: with perSecond_ 5, eight quick events print five lines,
  // and the next printed one reports 3 more.
  if (k.skipped) {
    line += " (" + std::to_string(k.skipped) + " more " + kind + " events not logged)";
    k.skipped = 0;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

uint64_t EventLog::suppressed() const {
  std::lock_guard guard(lock_);
  return suppressed_;
}

}  // namespace svcnet
