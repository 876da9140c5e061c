#pragma once
// One line on standard error per event (a refused connection, a bad frame, a store failure), with
// the peer and the command, at most a few lines a second of each kind: under attack the log says
// how many were left out instead of growing without bound.
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace svcnet {

class EventLog {
 public:
  explicit EventLog(int linesPerSecond = 5) : perSecond_(linesPerSecond) {}
  // kind: a word ("refused", "store-failed", …); peer: an address or ""; detail: free text.
  void note(const std::string& kind, const std::string& peer, const std::string& detail);
  uint64_t suppressed() const;

 private:
  struct Kind {
    std::chrono::steady_clock::time_point second{};
    int lines = 0;
    uint64_t skipped = 0;
  };
  const int perSecond_;
  mutable std::mutex lock_;  // guards kinds_ and the output
  std::map<std::string, Kind> kinds_;
  uint64_t suppressed_ = 0;
};

}  // namespace svcnet
