#include "platform/http_connections.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "stage/data/kv_store.h"
#include "util/log.h"

namespace platform::http {

namespace {
constexpr const char* kTag = "http-transport";
namespace m = host::method;

struct Table {
  std::mutex mutex;
  std::map<int, std::shared_ptr<HttpConnection>> open;
  int next = 1;
};

std::atomic<bool> g_aborted{false};

// A server that cannot be reached is logged the first time only, until it answers again: the app
// asks the same unreachable service at every start and on every visit of some screens. The mark
// is kept in the key-value store, so a later start that finds the service still away is quiet too.
class FailureLog {
 public:
  void failed(const std::string& server, const std::string& why) {
    bool first = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (failing_.insert(server).second) {
        auto& kv = stage::KeyValueStore::instance();
        first = kv.getInt(key(server), 0) != 1;
        if (first) kv.setInt(key(server), 1);
      }
      known_.insert(server);
    }
    if (first)
      TLOGW(kTag, "GET to %s failed: %s (further failures there are not logged until it answers)", server.c_str(),
            why.c_str());
    else
      TLOGD(kTag, "GET to %s failed: %s", server.c_str(), why.c_str());
  }
  void answered(const std::string& server) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool wasFailing = failing_.erase(server) > 0;
    // The store is read once per server and run; after that only a failure marks it again.
    if (wasFailing || known_.insert(server).second) stage::KeyValueStore::instance().remove(key(server));
  }

 private:
  static std::string key(const std::string& server) { return "http_unreachable " + server; }

  std::mutex mutex_;
  std::set<std::string> failing_;  // failed since its last answer, in this run
  std::set<std::string> known_;    // its mark in the store is known in this run
};

FailureLog& failureLog() {
  static FailureLog* log = new FailureLog;
  return *log;
}

// Scheme, host and port of a URL: what the failure log tells servers apart by.
std::string serverOf(const std::string& url) {
  const auto scheme = url.find("://");
  const size_t from = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t end = url.find_first_of("/?#", from);
  std::string server = url.substr(0, end == std::string::npos ? url.size() : end);
  // Credentials in a URL never reach the log.
  if (const auto at = server.rfind('@'); at != std::string::npos && at > from) server.erase(from, at + 1 - from);
  return server;
}

// Never destroyed: a look-up thread may still finish a request while the process exits.
Table& table() {
  static Table* t = new Table;
  return *t;
}

std::string arg(const HostArgs& a, size_t i) { return i < a.size() ? hostValueToString(a[i]) : std::string(); }

std::shared_ptr<HttpConnection> find(const HostArgs& a) {
  if (a.empty()) return nullptr;
  const int id = hostValueToInt(a[0]);
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.open.find(id);
  return it == t.open.end() ? nullptr : it->second;
}

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

int perform(HttpConnection& c, Transfer transfer) {
  c.body.clear();
  c.headerText.clear();
  c.fields.clear();
  c.message.clear();
  c.code = -1;
  if (g_aborted.load()) {
    c.message = "the app is quitting";
    return 1;
  }
  const Outcome outcome = transfer(c);
  if (outcome == Outcome::kAnswered) {
    failureLog().answered(serverOf(c.url));
    return 0;
  }
  c.code = -1;
  c.body.clear();
  if (outcome == Outcome::kFailed) failureLog().failed(serverOf(c.url), c.message);
  return 1;
}

using Op = std::function<HostValue(const HostArgs&, Transfer)>;

const std::map<std::string, Op>& operations() {
  static const std::map<std::string, Op> ops = {
      {m::kCreateHttpURLConnection,
       [](const HostArgs& a, Transfer) -> HostValue {
         const std::string url = arg(a, 0);
         const std::string scheme = lowerAscii(url.substr(0, 8));
         if (scheme.rfind("http://", 0) != 0 && scheme.rfind("https://", 0) != 0) return {};
         auto c = std::make_shared<HttpConnection>();
         c->url = url;
         auto& t = table();
         std::lock_guard<std::mutex> lock(t.mutex);
         const int id = t.next++;
         if (t.next <= 0) t.next = 1;
         t.open[id] = std::move(c);
         return id;
       }},
      {m::kSetReadAndConnectTimeout,
       [](const HostArgs& a, Transfer) -> HostValue {
         if (auto c = find(a); c && a.size() >= 3) {
           c->readMs = std::max(1, hostValueToInt(a[1]));
           c->connectMs = std::max(1, hostValueToInt(a[2]));
         }
         return {};
       }},
      {m::kAddRequestHeader,
       [](const HostArgs& a, Transfer) -> HostValue {
         const std::string name = arg(a, 1), value = arg(a, 2);
         if (auto c = find(a); c && !name.empty() && !hasLineBreak(name) && !hasLineBreak(value) &&
                               name.find(':') == std::string::npos)
           c->headers.emplace_back(name, value);
         return {};
       }},
      {m::kSetRequestMethod,
       [](const HostArgs& a, Transfer) -> HostValue {
         if (auto c = find(a)) c->method = arg(a, 1);
         return {};
       }},
      {m::kConnect,
       [](const HostArgs& a, Transfer transfer) -> HostValue {
         auto c = find(a);
         if (!c) return 1;
         if (c->method != "GET") {
           c->message = "only GET is performed";
           return 1;
         }
         return perform(*c, transfer);
       }},
      {m::kGetResponseCode,
       [](const HostArgs& a, Transfer) -> HostValue {
         auto c = find(a);
         return c ? c->code : -1;
       }},
      {m::kGetResponseHeaders,
       [](const HostArgs& a, Transfer) -> HostValue {
         auto c = find(a);
         return c ? c->headerText : std::string();
       }},
      {m::kGetResponseHeaderByKey,
       [](const HostArgs& a, Transfer) -> HostValue {
         auto c = find(a);
         if (!c) return {};
         const std::string key = lowerAscii(arg(a, 1));
         // As the phone's connection does: the last header of that name.
         for (auto it = c->fields.rbegin(); it != c->fields.rend(); ++it)
           if (it->first == key) return it->second;
         return {};
       }},
      {m::kGetResponseHeaderByKeyInt,
       [](const HostArgs& a, Transfer) -> HostValue {
         auto c = find(a);
         if (!c) return -1;
         const std::string key = lowerAscii(arg(a, 1));
         for (auto it = c->fields.rbegin(); it != c->fields.rend(); ++it) {
           if (it->first != key) continue;
           char* end = nullptr;
           const long v = std::strtol(it->second.c_str(), &end, 10);
           return end != it->second.c_str() && v >= 0 && v <= 0x7fffffff ? int(v) : -1;
         }
         return -1;
       }},
      {m::kGetResponseContent,
       [](const HostArgs& a, Transfer) -> HostValue {
         auto c = find(a);
         if (!c || c->code < 0) return {};
         return c->body;
       }},
      {m::kGetResponseMessage,
       [](const HostArgs& a, Transfer) -> HostValue {
         auto c = find(a);
         return c ? c->message : std::string();
       }},
      {m::kDisconnect, [](const HostArgs&, Transfer) -> HostValue { return {}; }},
      {m::kReleaseHttpURLConnection,
       [](const HostArgs& a, Transfer) -> HostValue {
         if (a.empty()) return {};
         auto& t = table();
         std::lock_guard<std::mutex> lock(t.mutex);
         t.open.erase(hostValueToInt(a[0]));
         return {};
       }},
  };
  return ops;
}

void registerOne(const std::string& name, const Op& op, Transfer transfer) {
  CKvlJniHelper::getInstance().registerMethod(host::kHttpConnection, name,
                                              [op, transfer](const HostArgs& a) { return op(a, transfer); });
}
}  // namespace

std::string lowerAscii(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string trimSpace(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

void addHeaderLine(HttpConnection& c, const std::string& line) {
  if (line.rfind("HTTP/", 0) == 0) {
    c.headerText.clear();
    c.fields.clear();
    const auto first = line.find(' ');
    const auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    c.message = second == std::string::npos ? std::string() : trimSpace(line.substr(second + 1));
  } else if (const auto colon = line.find(':'); colon != std::string::npos) {
    c.fields.emplace_back(lowerAscii(trimSpace(line.substr(0, colon))), trimSpace(line.substr(colon + 1)));
  }
  c.headerText += line;
}

void registerHttpTransport(Transfer transfer) {
  for (const auto& [name, op] : operations()) registerOne(name, op, transfer);
}

bool registerHttpMethod(const std::string& method, Transfer transfer) {
  const auto& ops = operations();
  auto it = ops.find(method);
  if (it == ops.end()) return false;
  registerOne(it->first, it->second, transfer);
  return true;
}

const std::vector<std::string>& httpMethods() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, op] : operations()) n.push_back(name);
    return n;
  }();
  return names;
}

void abortHttpTransfers() { g_aborted.store(true); }
bool transfersAborted() { return g_aborted.load(); }

int openHttpConnections() {
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  return int(t.open.size());
}

}  // namespace platform::http
