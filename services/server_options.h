#pragma once
// The command line of tessera-server.
#include <cstdint>
#include <string>

namespace tesserasvc {

struct ServerOptions {
  std::string dataDir;             // --data-dir: the database, parameters.json and the HTTP answers
  std::string bind = "127.0.0.1";  // --bind
  int rankPort = 6600;             // --rank-port (0: any free port)
  int paramPort = 6500;            // --param-port
  int timePort = 6701;             // --time-port
  int httpPort = 8080;             // --http-port: content files, share configuration, region
  std::string webDir;              // --web: the web page's folder, served at "/" beside the content files
  std::string storage = "sqlite";  // --storage sqlite|redis|redis-cluster
  std::string redisHost = "127.0.0.1";
  int redisPort = 6379;            // --redis HOST:PORT, or --redis-cluster HOST:PORT (any one node)
  std::string redisPrefix = "tessera:";  // --redis-prefix
  int redisTimeoutMs = 2000;       // --redis-timeout-ms: a Redis command slower than this is a store failure
  int threads = 2;                 // --threads
  int maxConnections = 1024;       // --max-connections
  int httpMaxConnections = 512;    // --http-max-connections
  int httpHeadMs = 5000;           // --http-head-ms: a request head must be whole this long after its first byte
  int httpDeadlineMs = 120000;     // --http-deadline-ms: the longest one HTTP connection may stay open
  int maxPerAddress = 64;          // --max-per-address: the share of the bound one peer address may take
  int idleMs = 3000;               // --idle-ms: a connection with no byte for this long is closed
  int drainMs = 10000;             // --drain-ms: the longest SIGTERM waits for open connections
  bool refereeNeedsDevice = false;  // --referee-device required: refuse the referee commands of older apps
  int storeThreads = 4;            // --store-threads: where storage calls run, off the event loop
  int deadlineMs = 10000;          // --deadline-ms: the longest a connection may stay
  int32_t maxPayload = 1 << 20;    // --max-frame: the largest frame payload accepted
  uint32_t key = 0;                // --scramble-key (hex or decimal); the shared default otherwise
  bool help = false;
  bool version = false;
};

// Fills options from argv; false with *error set on an unknown option or a bad value.
bool parseServerOptions(int argc, char** argv, ServerOptions& options, std::string* error);
std::string serverUsage();
// $XDG_DATA_HOME/tessera/server, else ~/.local/share/tessera/server.
std::string defaultServerDataDir();

}  // namespace tesserasvc
