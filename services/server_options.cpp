/*
 * Turns the command line into a filled ServerOptions, and supplies the usage text and the fallback
 * data directory. Parsing is one pass from left to right: a flag stands alone, while an option
 * with a value consumes the next argument, checks it where a range or word list applies, and
 * stores it at once, so a repeated option keeps its last value. The first bad argument ends the
 * pass with false, and fields stored before it stay changed. The data directory default is worked
 * out only after the pass, when no option has given one.
 */
#include "services/server_options.h"

#include <cerrno>
#include <cstdlib>

#include "net/frame/kvl_frame.h"

namespace tesserasvc {
namespace {

// Accepts text only if the whole of it is an integer within lo..hi, both ends included. Base 0
// lets strtoll choose the radix from the prefix, so 0x1F is 31, 010 is 8 and 10 is ten. out is
// written even when the range check fails, so it means something only after true.
bool number(const std::string& text, long long lo, long long hi, long long& out) {
  if (text.empty()) return false;
  // strtoll reports overflow through errno but does not clear it on success, so a value left by an
  // earlier call would make a good number look bad.
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 0);
  // Text such as 80x leaves end on the x and is refused; text without digits leaves end at its
  // start and is refused by the same test.
  return errno == 0 && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

// The defaults in this text are written by hand, apart from the initialisers in ServerOptions, so
// a changed default has to be changed here as well.
std::string serverUsage() {
  return "usage: tessera-server [options]\n"
         "  --data-dir DIR        database, parameters.json, HTTP answers (default: $XDG_DATA_HOME/tessera/server)\n"
         "  --bind ADDRESS        address to listen on (default 127.0.0.1)\n"
         "  --rank-port N         ranking commands (default 6600; 0 picks a free port)\n"
         "  --param-port N        named parameters (default 6500)\n"
         "  --time-port N         server time (default 6701)\n"
         "  --http-port N         HTTP: the files of DIR/content, share configuration, region (default 8080)\n"
         "                        and the framed ports as WebSocket at /frames/rank, /frames/param, /frames/time\n"
         "  --web FOLDER          HTTP also serves the web page's folder (cross-origin isolated)\n"
         "  --storage KIND        sqlite (default), redis or redis-cluster\n"
         "  --redis HOST:PORT     the Redis server for --storage redis (default 127.0.0.1:6379)\n"
         "  --redis-cluster HOST:PORT  any node of a Redis Cluster (implies --storage redis-cluster)\n"
         "  --redis-prefix TEXT   prefix of every Redis key (default tessera:)\n"
         "  --redis-timeout-ms N  a Redis command slower than this answers store failed (default 2000)\n"
         "  --threads N           event-loop threads (default 2)\n"
         "  --max-connections N   connections served at once (default 1024)\n"
         "  --http-max-connections N  HTTP connections served at once (default 512)\n"
         "  --http-head-ms N      a request head must be whole this long after its first byte (default 5000)\n"
         "  --http-deadline-ms N  the longest one HTTP connection may stay open (default 120000)\n"
         "  --max-per-address N   connections one peer address may hold at once (default 64)\n"
         "  --idle-ms N           close a connection that sends nothing for this long (default 3000)\n"
         "  --deadline-ms N       the longest one connection may stay open (default 10000)\n"
         "  --drain-ms N          on SIGTERM, the longest open connections may take to finish (default 10000)\n"
         "  --referee-device WHEN optional (default): the referee commands of older apps, which name no\n"
         "                        device, are answered; required: they answer code 1\n"
         "  --store-threads N     threads that call the store, off the event loop (default 4)\n"
         "  --max-frame N         largest frame payload accepted, in bytes (default 1048576)\n"
         "  --scramble-key K      the frame scrambling key (default: the app's built-in key)\n"
         "  --help                this text\n"
         "  --version             the version of tessera-server\n"
         "On start it prints one line: {\"rank_port\":N,\"param_port\":N,\"time_port\":N,\"http_port\":N}.\n";
}

// With HOME=/home/u and no XDG_DATA_HOME this gives /home/u/.local/share/tessera/server. With
// neither variable the result is relative, so it depends on the directory the server is started
// from.
std::string defaultServerDataDir() {
  // A variable set to nothing counts as unset; otherwise the path would start at the root, as
  // /tessera/server.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tessera/server";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/tessera/server";
  return "tessera-server-data";
}

bool parseServerOptions(int argc, char** argv, ServerOptions& o, std::string* error) {
  // The initialiser of key is 0, so the shared default goes in before the loop, where
  // --scramble-key can still replace it, even with an explicit 0.
  o.key = kvlframe::kDefaultKey;
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    if (opt == "--help" || opt == "-h") {
      o.help = true;
      // Parsing goes on after a flag, so a bad option further along still makes the call return
      // false.
      continue;
    }
    if (opt == "--version") {
      o.version = true;
      continue;
    }
    if (i + 1 >= argc) {
      if (error) *error = "missing value after " + opt;
      return false;
    }
    // Advancing i here keeps the loop from reading the value as an option. The value is taken
    // whatever it looks like: --bind --version stores the text --version and sets no flag.
    const std::string v = argv[++i];
    long long n = 0;
    // Returns false itself, so a branch can report and leave in one statement.
    auto bad = [&] {
      if (error) *error = "bad value for " + opt + ": " + v;
      return false;
    };
    if (opt == "--data-dir") o.dataDir = v;
    else if (opt == "--bind") o.bind = v;
    else if (opt == "--web") o.webDir = v;
    else if (opt == "--rank-port") { if (!number(v, 0, 65535, n)) return bad(); o.rankPort = int(n); }
    else if (opt == "--param-port") { if (!number(v, 0, 65535, n)) return bad(); o.paramPort = int(n); }
    else if (opt == "--time-port") { if (!number(v, 0, 65535, n)) return bad(); o.timePort = int(n); }
    else if (opt == "--http-port") { if (!number(v, 0, 65535, n)) return bad(); o.httpPort = int(n); }
    else if (opt == "--storage") { if (v != "sqlite" && v != "redis" && v != "redis-cluster") return bad(); o.storage = v; }
    else if (opt == "--redis" || opt == "--redis-cluster") {
      // Splitting at the last colon lets the host hold colons of its own: ::1:6379 gives host ::1
      // and port 6379.
      const auto colon = v.rfind(':');
      // The npos test must come before number(): npos + 1 wraps to 0, and a bare 6379 would then
      // pass as a port with no host. Port 0 is refused here, unlike for the listening ports,
      // because there is nothing to connect to.
      if (colon == std::string::npos || colon == 0 || !number(v.substr(colon + 1), 1, 65535, n)) return bad();
      o.redisHost = v.substr(0, colon);
      o.redisPort = int(n);
      // --redis leaves storage as it was. Both options fill the same host and port, so the later
      // one wins, and a later --storage overrides the kind implied here.
      if (opt == "--redis-cluster") o.storage = "redis-cluster";
    } else if (opt == "--redis-prefix") o.redisPrefix = v;
    else if (opt == "--redis-timeout-ms") { if (!number(v, 1, 600000, n)) return bad(); o.redisTimeoutMs = int(n); }
    else if (opt == "--threads") { if (!number(v, 1, 256, n)) return bad(); o.threads = int(n); }
    else if (opt == "--max-connections") { if (!number(v, 1, 1000000, n)) return bad(); o.maxConnections = int(n); }
    else if (opt == "--http-max-connections") { if (!number(v, 1, 1000000, n)) return bad(); o.httpMaxConnections = int(n); }
    else if (opt == "--http-head-ms") { if (!number(v, 1, 3600000, n)) return bad(); o.httpHeadMs = int(n); }
    else if (opt == "--http-deadline-ms") { if (!number(v, 1, 86400000, n)) return bad(); o.httpDeadlineMs = int(n); }
    else if (opt == "--max-per-address") { if (!number(v, 1, 1000000, n)) return bad(); o.maxPerAddress = int(n); }
    else if (opt == "--idle-ms") { if (!number(v, 1, 3600000, n)) return bad(); o.idleMs = int(n); }
    else if (opt == "--drain-ms") { if (!number(v, 0, 3600000, n)) return bad(); o.drainMs = int(n); }
    else if (opt == "--referee-device") {
      if (v != "optional" && v != "required") return bad();
      // optional stores false, so it can undo an earlier required.
      o.refereeNeedsDevice = v == "required";
    } else if (opt == "--store-threads") { if (!number(v, 1, 256, n)) return bad(); o.storeThreads = int(n); }
    else if (opt == "--deadline-ms") { if (!number(v, 1, 3600000, n)) return bad(); o.deadlineMs = int(n); }
    else if (opt == "--max-frame") { if (!number(v, 16, 1 << 30, n)) return bad(); o.maxPayload = int32_t(n); }
    else if (opt == "--scramble-key") { if (!number(v, 0, 0xFFFFFFFFLL, n)) return bad(); o.key = uint32_t(n); }
    else {
      if (error) *error = "unknown option " + opt;
      return false;
    }
  }
  // An explicit but empty --data-dir value ends up here too.
  if (o.dataDir.empty()) o.dataDir = defaultServerDataDir();
  return true;
}

}  // namespace tesserasvc
