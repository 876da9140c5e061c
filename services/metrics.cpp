/*
 * Collects request counts, errors and durations per port and command under one mutex, and writes
 * them out as Prometheus text. Observing updates a series in place; values owned elsewhere are not
 * stored but fetched through their source functions while the text is written.
 */
#include "services/metrics.h"

#include <cstdio>
#include <vector>

namespace svcnet {
namespace {

// Short form for the le label: 0.0005 stays "0.0005" and 1.0 becomes "1".
std::string bound(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

}  // namespace

void Metrics::observe(const std::string& port, const std::string& command, double seconds, bool error) {
  std::lock_guard guard(lock_);
  // The first use of a pair creates its series with zeros, and no series is ever removed, so
  // callers should pass names from a small fixed set. They are later written into labels unescaped
  // and must hold no quote, backslash or line break.
  Series& s = series_[{port, command}];
  ++s.requests;
  if (error) ++s.errors;
  s.sum += seconds;
  // Buckets are cumulative, as the format wants: 0.003 s counts in all nine from 0.005 up.
  // Anything over 2.5 s is in none of them and shows in +Inf alone.
  for (size_t i = 0; i < kBuckets.size(); ++i)
    if (seconds <= kBuckets[i]) ++s.buckets[i];
}

void Metrics::storeFailure() {
  std::lock_guard guard(lock_);
  ++storeFailures_;
}

void Metrics::addSource(std::string name, std::string help, std::string type,
                        std::function<std::vector<Sample>()> read) {
  std::lock_guard guard(lock_);
  sources_.push_back(Source{std::move(name), std::move(help), std::move(type), std::move(read)});
}

std::string Metrics::text() const {
  std::lock_guard guard(lock_);
  std::string out;
  auto head = [&](const char* name, const char* help, const char* type) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
  };
  auto labels = [](const std::pair<std::string, std::string>& k) {
    return "port=\"" + k.first + "\",command=\"" + k.second + "\"";
  };
  // The series are walked once per metric, because the lines of one metric must stay together
  // below their HELP and TYPE.
  head("tessera_requests_total", "Requests answered or closed, by port and command.", "counter");
  for (const auto& [k, s] : series_) out += "tessera_requests_total{" + labels(k) + "} " + std::to_string(s.requests) + "\n";
  head("tessera_request_errors_total", "Requests answered with an error code or closed unanswered.", "counter");
  for (const auto& [k, s] : series_) out += "tessera_request_errors_total{" + labels(k) + "} " + std::to_string(s.errors) + "\n";
  head("tessera_request_duration_seconds", "Time from a whole request to its answer.", "histogram");
  for (const auto& [k, s] : series_) {
    for (size_t i = 0; i < kBuckets.size(); ++i)
      out += "tessera_request_duration_seconds_bucket{" + labels(k) + ",le=\"" + bound(kBuckets[i]) + "\"} " +
             std::to_string(s.buckets[i]) + "\n";
    out += "tessera_request_duration_seconds_bucket{" + labels(k) + ",le=\"+Inf\"} " + std::to_string(s.requests) + "\n";
    out += "tessera_request_duration_seconds_sum{" + labels(k) + "} " + number(s.sum) + "\n";
    out += "tessera_request_duration_seconds_count{" + labels(k) + "} " + std::to_string(s.requests) + "\n";
  }
  head("tessera_store_failures_total", "Requests the store could not serve (answered as store failed).", "counter");
  out += "tessera_store_failures_total " + std::to_string(storeFailures_) + "\n";
  // The sources run with the mutex held, so a read function must not call back into this Metrics:
  // the mutex is not recursive and would deadlock.
  for (const auto& src : sources_) {
    head(src.name.c_str(), src.help.c_str(), src.type.c_str());
    for (const auto& [l, v] : src.read()) out += src.name + (l.empty() ? "" : "{" + l + "}") + " " + number(v) + "\n";
  }
  return out;
}

}  // namespace svcnet
