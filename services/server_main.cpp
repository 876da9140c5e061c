// tessera-server: the ranking, named-parameter and time services on one event loop, and the HTTP
// service (content files, share configuration, region) beside it.
#include <sys/resource.h>
#include <sys/stat.h>

#include <asio.hpp>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "services/frame_server.h"
#include "services/operator_view.h"
#include "services/http/http_service.h"
#include "services/params/param_protocol.h"
#include "services/ranking/ranking_protocol.h"
#include "services/ranking/redis_link.h"
#include "services/ranking/redis_store.h"
#include "services/ranking/sqlite_store.h"
#include "services/server_options.h"
#include "services/websocket/ws_frame_session.h"
#include "util/version.h"

namespace {

// Descriptors kept for everything that is not a client connection: the store's connections, the
// database, the listeners, the HTTP side, log and data files.
constexpr int kReservedDescriptors = 128;

// Raises the soft descriptor limit as far as the hard one allows, and keeps the connection bound
// below it: a process that runs out of descriptors first can accept no one, not even to refuse.
int connectionBudget(int wanted) {
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return wanted;
  if (lim.rlim_cur < lim.rlim_max) {
    rlimit raised = lim;
    raised.rlim_cur = lim.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) lim = raised;
  }
  const long long room = lim.rlim_cur == RLIM_INFINITY ? wanted : (long long)lim.rlim_cur - kReservedDescriptors;
  if (room >= wanted) return wanted;
  const int bound = room < 1 ? 1 : int(room);
  std::fprintf(stderr, "tessera-server: %llu descriptors allowed; serving at most %d connections instead of %d\n",
               (unsigned long long)lim.rlim_cur, bound, wanted);
  return bound;
}

}  // namespace

int main(int argc, char** argv) {
  tesserasvc::ServerOptions o;
  std::string error;
  if (!tesserasvc::parseServerOptions(argc, argv, o, &error)) {
    std::fprintf(stderr, "tessera-server: %s\n%s", error.c_str(), tesserasvc::serverUsage().c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(tesserasvc::serverUsage().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("tessera-server %s\n", util::version());
    return 0;
  }
  std::error_code fsError;
  std::filesystem::create_directories(o.dataDir, fsError);

  rankingsvc::setRedisCommandTimeout(o.redisTimeoutMs);
  std::unique_ptr<rankingsvc::RankingStore> store;
  if (o.storage == "redis")
    store = rankingsvc::RedisStore::open(o.redisHost, o.redisPort, o.redisPrefix, &error);
  else if (o.storage == "redis-cluster")
    store = rankingsvc::RedisStore::openCluster(o.redisHost, o.redisPort, o.redisPrefix, &error);
  else
    store = rankingsvc::SqliteStore::open(o.dataDir + "/rankings.db", &error);
  if (!store) {
    std::fprintf(stderr, "tessera-server: %s\n", error.c_str());
    return 1;
  }
  paramsvc::ParamStore params(o.dataDir + "/parameters.json");

  asio::io_context io;
  // Storage calls may wait on a disk or a network: they never run on the loop that accepts and
  // answers, so a stalled store leaves the time and parameter ports served.
  asio::thread_pool storeThreads(static_cast<size_t>(o.storeThreads));
  tesserasvc::OperatorView view(io, storeThreads, *store);

  framesvc::Limits limits;
  limits.log = &view.log();
  // Framed and HTTP connections take their descriptors from one budget, shared out in proportion
  // when it is smaller than both bounds together.
  const long long wanted = (long long)o.maxConnections + o.httpMaxConnections;
  const long long budget = connectionBudget(int(std::min<long long>(wanted, INT32_MAX)));
  int httpMaxConnections = o.httpMaxConnections;
  limits.maxConnections = o.maxConnections;
  if (budget < wanted) {
    limits.maxConnections = int(std::max<long long>(1, budget * o.maxConnections / wanted));
    httpMaxConnections = int(std::max<long long>(1, budget - limits.maxConnections));
  }
  limits.maxPerAddress = o.maxPerAddress;
  limits.connectionDeadline = std::chrono::milliseconds(o.deadlineMs);
  limits.idleTimeout = std::chrono::milliseconds(o.idleMs);
  limits.maxPayload = o.maxPayload;
  limits.key = o.key;
  framesvc::FrameServer server(io, limits);

  const rankingsvc::RankingRules rules{o.refereeNeedsDevice};
  framesvc::PortSpec ranking{[&](std::span<const uint8_t> p) { return rankingsvc::handleRankingRequest(*store, p, rules); },
                             rankingsvc::kMaxRankingRequest, &storeThreads,
                             [&view](const std::string& peer, std::span<const uint8_t> rq,
                                     const std::optional<std::vector<uint8_t>>& reply, double s) {
                               view.observeRanking(peer, rq, reply, s);
                             },
                             "rank"};
  framesvc::PortSpec parameters{[&](std::span<const uint8_t> p) { return paramsvc::handleParamRequest(params, p); },
                                int32_t(paramsvc::kParamRequestSize), nullptr,
                                [&view](const std::string& peer, std::span<const uint8_t>,
                                        const std::optional<std::vector<uint8_t>>& reply, double s) {
                                  view.observeFrames("param", peer, reply, s);
                                },
                                "param"};
  framesvc::PortSpec clock{[](std::span<const uint8_t> p) { return paramsvc::handleTimeRequest(p, std::time(nullptr)); },
                           4, nullptr,
                           [&view](const std::string& peer, std::span<const uint8_t>,
                                   const std::optional<std::vector<uint8_t>>& reply, double s) {
                             view.observeFrames("time", peer, reply, s);
                           },
                           "time"};
  const uint16_t rank = server.listen(o.bind, uint16_t(o.rankPort), std::move(ranking), &error);
  const uint16_t param = rank ? server.listen(o.bind, uint16_t(o.paramPort), std::move(parameters), &error) : 0;
  const uint16_t time = param ? server.listen(o.bind, uint16_t(o.timePort), std::move(clock), &error) : 0;
  httpsvc::HttpLimits httpLimits;
  httpLimits.maxConnections = httpMaxConnections;
  httpLimits.maxPerAddress = o.maxPerAddress;
  httpLimits.idleTimeout = std::chrono::milliseconds(o.idleMs);
  httpLimits.headTimeout = std::chrono::milliseconds(o.httpHeadMs);
  httpLimits.connectionDeadline = std::chrono::milliseconds(o.httpDeadlineMs);
  httpLimits.log = &view.log();
  httpsvc::HttpService http(io, o.dataDir, httpLimits,
                            [&view](const std::string& peer, const httpsvc::HttpRequest* rq, int status, double s) {
                              view.observeHttp(peer, rq, status, s);
                            });
  http.setUpgrade([&server](const httpsvc::HttpRequest& rq, asio::ip::tcp::socket& socket, const std::string& peer,
                            std::string early) { return framesvc::takeWebSocket(server, rq, socket, peer, std::move(early)); });
  if (!o.webDir.empty()) http.setWebRoot(o.webDir);
  view.attach(server, http);
  const uint16_t web = time ? http.start(o.bind, o.httpPort, &error) : 0;
  if (!web) {
    std::fprintf(stderr, "tessera-server: %s\n", error.c_str());
    return 1;
  }

  // SIGTERM (and SIGINT) drains: no new connections, the open ones finish within the drain time,
  // then the process ends with 0. SIGHUP reads parameters.json again.
  asio::signal_set signals(io, SIGINT, SIGTERM, SIGHUP);
  asio::steady_timer drain(io);
  std::chrono::steady_clock::time_point drainUntil;
  std::function<void()> waitForDrain = [&] {
    if ((server.activeConnections() == 0 && http.server().activeConnections() == 0) ||
        std::chrono::steady_clock::now() >= drainUntil)
      return io.stop();
    drain.expires_after(std::chrono::milliseconds(20));
    drain.async_wait([&](const asio::error_code& ec) {
      if (!ec) waitForDrain();
    });
  };
  std::function<void(const asio::error_code&, int)> onSignal = [&](const asio::error_code& ec, int sig) {
    if (ec) return;
    if (sig == SIGHUP) {
      params.reload();
      view.log().note("reload", "", "parameters.json read again");
      signals.async_wait(onSignal);
      return;
    }
    view.log().note("draining", "", "no new connections; open ones finish");
    server.stop();
    http.stop();
    drainUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(o.drainMs);
    waitForDrain();
  };
  signals.async_wait(onSignal);
  std::printf("{\"rank_port\":%u,\"param_port\":%u,\"time_port\":%u,\"http_port\":%u}\n", rank, param, time, web);
  std::fflush(stdout);

  std::vector<std::thread> threads;
  for (int i = 1; i < o.threads; ++i) threads.emplace_back([&] { io.run(); });
  io.run();
  for (auto& t : threads) t.join();
  storeThreads.join();
  return 0;
}
