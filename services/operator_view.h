#pragma once
// What an operator sees of a running tessera-server: the metrics of every port (GET /metrics),
// the store's health (GET /healthz, 200 only while the store answers) and the event log. The
// health is checked on the store's own threads once a second, so /healthz never waits on it.
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/event_log.h"
#include "services/frame_server.h"
#include "services/http/http_service.h"
#include "services/metrics.h"
#include "services/ranking/ranking_store.h"

namespace tesserasvc {

class OperatorView {
 public:
  OperatorView(asio::io_context& io, asio::thread_pool& storeThreads, rankingsvc::RankingStore& store);

  svcnet::EventLog& log() { return log_; }
  svcnet::Metrics& metrics() { return metrics_; }

  // Observers for the ports' specs and the HTTP side.
  void observeRanking(const std::string& peer, std::span<const uint8_t> request,
                      const std::optional<std::vector<uint8_t>>& reply, double seconds);
  void observeFrames(const char* port, const std::string& peer, const std::optional<std::vector<uint8_t>>& reply,
                     double seconds);
  void observeHttp(const std::string& peer, const httpsvc::HttpRequest* rq, int status, double seconds);

  // The connection gauges of both servers, the routes /metrics and /healthz, and the first check.
  void attach(const framesvc::FrameServer& frames, httpsvc::HttpService& http);
  bool storeUp() const;

 private:
  void scheduleCheck();

  asio::io_context& io_;
  asio::thread_pool& storeThreads_;
  rankingsvc::RankingStore& store_;
  svcnet::EventLog log_;
  svcnet::Metrics metrics_;
  asio::steady_timer timer_;
  std::atomic<bool> up_{false};
  std::atomic<bool> checking_{false};
  std::atomic<long long> checkedAt_{0};  // steady-clock milliseconds of the last finished check
};

}  // namespace tesserasvc
