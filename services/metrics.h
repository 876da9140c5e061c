#pragma once
// Counters and latency histograms per port and command, written out in the Prometheus text
// format (GET /metrics). Safe from any thread.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace svcnet {

class Metrics {
 public:
  // Upper bounds of the latency buckets, in seconds.
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
  void observe(const std::string& port, const std::string& command, double seconds, bool error);
  void storeFailure();
  // Gauges and counters owned elsewhere, read when the text is written: name, help, type, then
  // labelled values.
  using Sample = std::pair<std::string, double>;  // labels ("server=\"http\""), value
  void addSource(std::string name, std::string help, std::string type, std::function<std::vector<Sample>()> read);
  std::string text() const;

 private:
  struct Series {
    uint64_t requests = 0;
    uint64_t errors = 0;
    std::array<uint64_t, kBuckets.size()> buckets{};
    double sum = 0;
  };
  struct Source {
    std::string name, help, type;
    std::function<std::vector<Sample>()> read;
  };
  mutable std::mutex lock_;  // guards everything below
  std::map<std::pair<std::string, std::string>, Series> series_;
  uint64_t storeFailures_ = 0;
  std::vector<Source> sources_;
};

}  // namespace svcnet
