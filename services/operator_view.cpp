/*
 * Gives an operator the state of the running services: observers turn each answer into metrics
 * and, for notable failures, a log line, while a repeating check records whether the store
 * answers. The ping runs on the store's threads and leaves its result in atomics, so the metrics
 * and health routes read it without waiting for the store. attach() ties this together: it pings
 * once, registers the sources and routes, then starts the check.
 */
#include "services/operator_view.h"

#include "net/frame/kvl_frame.h"
#include "services/ranking/ranking_protocol.h"

namespace tesserasvc {
namespace {

// Steady time, so a change of the system clock cannot make a check look stale or fresh; the value
// has meaning only as a difference from another one.
long long nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A health answer older than this says the check itself is stuck: the store does not answer.
constexpr long long kStaleMs = 5000;

}  // namespace

OperatorView::OperatorView(asio::io_context& io, asio::thread_pool& storeThreads, rankingsvc::RankingStore& store)
    : io_(io), storeThreads_(storeThreads), store_(store), timer_(io) {}

void OperatorView::observeRanking(const std::string& peer, std::span<const uint8_t> request,
                                  const std::optional<std::vector<uint8_t>>& reply, double seconds) {
  const auto header = kvlframe::readHeader(request);
  // A request without a readable header shares one fixed label, so garbage from clients does not
  // add series.
  const std::string command = header ? rankingsvc::commandName(header->command) : "not_a_command";
  const bool storeFailed = reply && rankingsvc::isStoreFailure(request, *reply);
  const bool error = !reply || storeFailed || rankingsvc::isErrorReply(*reply);
  metrics_.observe("rank", command, seconds, error);
  // A store failure is also an error, so it is tested first: it adds to both counters but writes
  // one log line.
  if (storeFailed) {
    metrics_.storeFailure();
    log_.note("store-failed", peer, "port=rank command=" + command);
  } else if (!reply) {
    log_.note("bad-request", peer, "port=rank command=" + command + " closed unanswered");
  } else if (error) {
    log_.note("request-error", peer, "port=rank command=" + command + " code=" + std::to_string((*reply)[12]));
  }
}

void OperatorView::observeFrames(const char* port, const std::string& peer,
                                 const std::optional<std::vector<uint8_t>>& reply, double seconds) {
  const std::string command = std::string(port) == "param" ? "parameter" : "time";
  // These ports have no error replies to look into here: any reply counts as success and no reply
  // as an error.
  metrics_.observe(port, command, seconds, !reply);
  if (!reply) log_.note("bad-request", peer, std::string("port=") + port + " command=" + command + " closed unanswered");
}

// The route label comes from a fixed list, not from the path itself, since a client could
// otherwise create a new series with every path it invents. Without a request, its head having
// been refused, the label stays "refused".
void OperatorView::observeHttp(const std::string& peer, const httpsvc::HttpRequest* rq, int status, double seconds) {
  std::string route = "refused";
  if (rq) {
    if (rq->path == "/metrics") route = "metrics";
    else if (rq->path == "/healthz") route = "healthz";
    else if (rq->path == "/ShareServer/getShare.do") route = "share";
    else if (rq->path == "/kvl/getMyArea.do") route = "region";
    else if (rq->header("upgrade")) route = "websocket";  // the frames then count under their own port
    else route = "content";
  }
  metrics_.observe("http", route, seconds, status >= 400);
  // The log is narrower than the error metric, which counts every status from 400. A 404 is left
  // out, as is a 4xx for a refused head; a 403 on a parsed request and any 5xx are logged.
  if (status >= 500 || (rq && status >= 400 && status != 404))
    log_.note("http-error", peer, "port=http command=" + route + " status=" + std::to_string(status));
}

// Needs both a good last ping and a recent one. A ping that hangs never updates checkedAt_, so up_
// may still say true, but once the last result is 5000 ms old the store counts as down.
bool OperatorView::storeUp() const { return up_.load() && nowMs() - checkedAt_.load() < kStaleMs; }

void OperatorView::scheduleCheck() {
  // The exchange lets one ping be queued or running at a time. If the store hangs, later ticks
  // skip this block, so the checks hold up one pool thread instead of one more each second.
  if (!checking_.exchange(true)) {
    asio::post(storeThreads_, [this] {
      const bool ok = store_.ping();
      // Compared before up_ is overwritten, so a line is logged when the state changes and not at
      // every ping.
      if (ok != up_.load()) log_.note(ok ? "store-up" : "store-down", "", "the store answers " + std::string(ok ? "again" : "no more"));
      up_.store(ok);
      checkedAt_.store(nowMs());
      // Cleared last, so the next ping cannot start before this one's result is stored.
      checking_.store(false);
    });
  }
  // Armed again whether or not a ping was started, so checking resumes by itself once a stuck one
  // returns. A cancelled timer arrives with an error and ends the chain.
  timer_.expires_after(std::chrono::seconds(1));
  timer_.async_wait([this](const asio::error_code& ec) {
    if (!ec) scheduleCheck();
  });
}

// Must run before the HTTP service starts, as it adds routes. The sources keep references to both
// servers and the routes keep this object, so all of them must live as long as metrics can be
// asked for.
void OperatorView::attach(const framesvc::FrameServer& frames, httpsvc::HttpService& http) {
  // This first ping runs on the caller's thread and may block it; in return storeUp() has a real
  // result before the first scheduled check ends.
  up_.store(store_.ping());
  checkedAt_.store(nowMs());
  const httpsvc::HttpServer& web = http.server();
  using Samples = std::vector<svcnet::Metrics::Sample>;
  metrics_.addSource("tessera_open_connections", "Connections open now.", "gauge", [&frames, &web] {
    return Samples{{"server=\"frames\"", double(frames.activeConnections())}, {"server=\"http\"", double(web.activeConnections())}};
  });
  metrics_.addSource("tessera_refused_connections_total", "Connections closed at once: over the bound or the address's share.",
                     "counter", [&frames, &web] {
    return Samples{{"server=\"frames\",reason=\"bound\"", double(frames.gate().refusedOverBound())},
                   {"server=\"frames\",reason=\"share\"", double(frames.gate().refusedOverShare())},
                   {"server=\"http\",reason=\"bound\"", double(web.gate().refusedOverBound())},
                   {"server=\"http\",reason=\"share\"", double(web.gate().refusedOverShare())}};
  });
  metrics_.addSource("tessera_closed_connections_total", "Connections cut off by a time-out.", "counter", [&frames, &web] {
    return Samples{{"server=\"frames\",reason=\"idle\"", double(frames.counters().closedIdle.load())},
                   {"server=\"frames\",reason=\"deadline\"", double(frames.counters().closedDeadline.load())},
                   {"server=\"http\",reason=\"idle\"", double(web.counters().closedIdle.load())},
                   {"server=\"http\",reason=\"head\"", double(web.counters().closedHeadTimeout.load())},
                   {"server=\"http\",reason=\"deadline\"", double(web.counters().closedDeadline.load())}};
  });
  metrics_.addSource("tessera_accept_failures_total", "Accepts that failed (out of descriptors: accepting pauses).",
                     "counter", [&frames, &web] {
    return Samples{{"server=\"frames\"", double(frames.acceptFailures())}, {"server=\"http\"", double(web.acceptFailures())}};
  });
  metrics_.addSource("tessera_store_up", "1 while the store answers its health check.", "gauge",
                     [this] { return Samples{{"", storeUp() ? 1.0 : 0.0}}; });
  metrics_.addSource("tessera_log_lines_suppressed_total", "Event log lines left out by the rate limit.", "counter",
                     [this] { return Samples{{"", double(log_.suppressed())}}; });

  http.addRoute("/metrics", [this](const httpsvc::HttpRequest&) {
    httpsvc::HttpAnswer a;
    a.status = 200;
    a.contentType = "text/plain; version=0.0.4; charset=utf-8";
    a.body = metrics_.text();
    return a;
  });
  http.addRoute("/healthz", [this](const httpsvc::HttpRequest&) {
    httpsvc::HttpAnswer a;
    // The 503 covers a failed ping as well as a check that has gone stale, and the body follows
    // from the status so that storeUp() is asked once and the two cannot disagree.
    a.status = storeUp() ? 200 : 503;
    a.body = a.status == 200 ? "ok\n" : "store does not answer\n";
    return a;
  });
  scheduleCheck();
}

}  // namespace tesserasvc
