// tessera-server: the ranking, named-parameter and time services on one event loop, and the HTTP
// service (content files, share configuration, region) beside it.
#include <sys/stat.h>

#include <asio.hpp>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "services/frame_server.h"
#include "services/http/http_service.h"
#include "services/params/param_protocol.h"
#include "services/ranking/ranking_protocol.h"
#include "services/ranking/redis_store.h"
#include "services/ranking/sqlite_store.h"
#include "services/server_options.h"

// Exits with 2 for a bad command line, 1 when the store or a port cannot be opened, and 0 after
// --help or an orderly stop.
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
  std::error_code fsError;
  // The error_code overload does not throw. With SQLite storage, a directory that could not be
  // made shows up next as a failure to open rankings.db.
  std::filesystem::create_directories(o.dataDir, fsError);

  std::unique_ptr<rankingsvc::RankingStore> store;
  if (o.storage == "redis")
    store = rankingsvc::RedisStore::open(o.redisHost, o.redisPort, o.redisPrefix, &error);
  else
    store = rankingsvc::SqliteStore::open(o.dataDir + "/rankings.db", &error);
  if (!store) {
    std::fprintf(stderr, "tessera-server: %s\n", error.c_str());
    return 1;
  }
  paramsvc::ParamStore params(o.dataDir + "/parameters.json");

  asio::io_context io;
  framesvc::Limits limits;
  limits.maxConnections = o.maxConnections;
  limits.connectionDeadline = std::chrono::milliseconds(o.deadlineMs);
  limits.maxPayload = o.maxPayload;
  limits.key = o.key;
  framesvc::FrameServer server(io, limits);

  // A port of 0 means failure, and each later service starts only if the one before it did. If the
  // ranking port is taken, param, time and web all become 0, the single check below catches it,
  // and error still holds the first cause.
  const uint16_t rank = server.listen(o.bind, uint16_t(o.rankPort), [&](std::span<const uint8_t> p) {
    return rankingsvc::handleRankingRequest(*store, p);
  }, &error);
  const uint16_t param = rank ? server.listen(o.bind, uint16_t(o.paramPort), [&](std::span<const uint8_t> p) {
    return paramsvc::handleParamRequest(params, p);
  }, &error) : 0;
  const uint16_t time = param ? server.listen(o.bind, uint16_t(o.timePort), [](std::span<const uint8_t> p) {
    return paramsvc::handleTimeRequest(p, std::time(nullptr));
  }, &error) : 0;
  httpsvc::HttpService http(o.dataDir);
  const uint16_t web = time ? http.start(o.bind, o.httpPort, &error) : 0;
  if (!web) {
    std::fprintf(stderr, "tessera-server: %s\n", error.c_str());
    return 1;
  }

  asio::signal_set signals(io, SIGINT, SIGTERM);
  // The pending wait also keeps io.run() from running out of work before a signal arrives.
  signals.async_wait([&](const asio::error_code&, int) {
    server.stop();
    http.stop();
    io.stop();
  });
  // Printed once all four services have started, and flushed because stdout is usually buffered
  // when it leads to a pipe, where a launching process may be waiting for the ports.
  std::printf("{\"rank_port\":%u,\"param_port\":%u,\"time_port\":%u,\"http_port\":%u}\n", rank, param, time, web);
  std::fflush(stdout);

  std::vector<std::thread> threads;
  // Counting starts at 1 because the main thread runs the loop too: --threads 2 adds one thread.
  // The joins keep the store and params, which the handlers hold by reference, alive until no
  // thread uses them.
  for (int i = 1; i < o.threads; ++i) threads.emplace_back([&] { io.run(); });
  io.run();
  for (auto& t : threads) t.join();
  return 0;
}
