#include "platform/desktop/curl_http_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <set>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "platform/settings.h"
#include "stage/data/kv_store.h"
#include "util/log.h"

namespace platform::desktop {

namespace {
constexpr const char* kTag = "http-transport";
namespace m = host::method;

struct Connection {
  std::string url;
  long readMs = 5000;
  long connectMs = 3000;
  std::vector<std::string> headers;
  std::string method = "GET";
  // The response, once connect has run.
  int code = -1;
  std::string message;
  std::string headerText;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string body;
  size_t limit = 0;
  bool overLimit = false;
  // Silence watch of the transfer.
  std::chrono::steady_clock::time_point lastActivity;
  curl_off_t lastProgress = 0;
  bool silent = false;
  bool aborted = false;
  CURL* curl = nullptr;  // while connect runs
};

struct Table {
  std::mutex mutex;
  std::map<int, std::shared_ptr<Connection>> open;
  int next = 1;
};

// Set once the app quits: every transfer ends at its next progress call, and none starts.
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

void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string arg(const HostArgs& a, size_t i) { return i < a.size() ? hostValueToString(a[i]) : std::string(); }

std::shared_ptr<Connection> find(const HostArgs& a) {
  if (a.empty()) return nullptr;
  const int id = hostValueToInt(a[0]);
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.open.find(id);
  return it == t.open.end() ? nullptr : it->second;
}

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Ends the transfer once the server has been silent for the read time-out, or the app quits.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  auto* c = static_cast<Connection*>(user);
  if (g_aborted.load()) {
    c->aborted = true;
    return 1;
  }
  const auto now = std::chrono::steady_clock::now();
  // Until the connection stands, the connect time-out is the one that counts.
  curl_off_t connectedAfterUs = 0;
  if (curl_easy_getinfo(c->curl, CURLINFO_CONNECT_TIME_T, &connectedAfterUs) != CURLE_OK || connectedAfterUs == 0) {
    c->lastActivity = now;
    return 0;
  }
  if (downloaded + uploaded != c->lastProgress) {
    c->lastProgress = downloaded + uploaded;
    c->lastActivity = now;
  }
  if (now - c->lastActivity <= std::chrono::milliseconds(c->readMs)) return 0;
  c->silent = true;
  return 1;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* c = static_cast<Connection*>(user);
  const size_t n = size * count;
  c->lastActivity = std::chrono::steady_clock::now();
  if (c->body.size() + n > c->limit) {
    c->overLimit = true;
    return 0;  // ends the transfer with a write error
  }
  c->body.append(data, n);
  return n;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* c = static_cast<Connection*>(user);
  const size_t n = size * count;
  c->lastActivity = std::chrono::steady_clock::now();
  const std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response begins (after a redirect or an interim 100): only the last one is kept.
    c->headerText.clear();
    c->fields.clear();
    const auto first = line.find(' ');
    const auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
    c->message = second == std::string::npos ? std::string() : trim(line.substr(second + 1));
  } else if (const auto colon = line.find(':'); colon != std::string::npos) {
    c->fields.emplace_back(lower(trim(line.substr(0, colon))), trim(line.substr(colon + 1)));
  }
  c->headerText += line;
  return n;
}

int perform(Connection& c) {
  if (g_aborted.load()) {
    c.code = -1;
    c.message = "the app is quitting";
    return 1;
  }
  initCurl();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    c.message = "no transfer handle";
    return 1;
  }
  c.limit = size_t(settings().httpBodyLimit);
  c.body.clear();
  c.headerText.clear();
  c.fields.clear();
  c.message.clear();
  c.overLimit = false;
  c.silent = false;
  c.aborted = false;
  c.lastProgress = 0;
  c.curl = curl;
  char error[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (const auto& h : c.headers) headers = curl_slist_append(headers, h.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, c.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no alarm signals
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, c.connectMs);
  // The whole exchange, however the server paces its bytes.
  const long deadlineMs = std::max(1, settings().httpDeadlineMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, deadlineMs);
  // The read time-out is silence: no byte for that long ends the transfer. libcurl asks the
  // progress function at least once a second, and at every arrival.
  c.lastActivity = std::chrono::steady_clock::now();
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &c);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tessera");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &c);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &c);
  const CURLcode r = curl_easy_perform(curl);
  long code = -1;
  if (r == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_cleanup(curl);
  c.curl = nullptr;
  curl_slist_free_all(headers);
  if (r != CURLE_OK) {
    c.code = -1;
    c.body.clear();
    if (c.aborted)
      c.message = "the app is quitting";
    else if (c.overLimit)
      c.message = "response body over " + std::to_string(c.limit) + " bytes";
    else if (c.silent)
      c.message = "no answer within " + std::to_string(c.readMs) + " ms";
    else if (r == CURLE_OPERATION_TIMEDOUT && !c.headerText.empty())
      c.message = "the exchange took longer than " + std::to_string(deadlineMs) + " ms";
    else
      c.message = error[0] ? std::string(error) : std::string(curl_easy_strerror(r));
    if (!c.aborted) failureLog().failed(serverOf(c.url), c.message);
    return 1;
  }
  failureLog().answered(serverOf(c.url));
  c.code = int(code);
  return 0;
}

using Op = std::function<HostValue(const HostArgs&)>;

const std::map<std::string, Op>& operations() {
  static const std::map<std::string, Op> ops = {
      {m::kCreateHttpURLConnection,
       [](const HostArgs& a) -> HostValue {
         const std::string url = arg(a, 0);
         const std::string scheme = lower(url.substr(0, 8));
         if (scheme.rfind("http://", 0) != 0 && scheme.rfind("https://", 0) != 0) return {};
         auto c = std::make_shared<Connection>();
         c->url = url;
         auto& t = table();
         std::lock_guard<std::mutex> lock(t.mutex);
         const int id = t.next++;
         if (t.next <= 0) t.next = 1;
         t.open[id] = std::move(c);
         return id;
       }},
      {m::kSetReadAndConnectTimeout,
       [](const HostArgs& a) -> HostValue {
         if (auto c = find(a); c && a.size() >= 3) {
           c->readMs = std::max(1, hostValueToInt(a[1]));
           c->connectMs = std::max(1, hostValueToInt(a[2]));
         }
         return {};
       }},
      {m::kAddRequestHeader,
       [](const HostArgs& a) -> HostValue {
         const std::string name = arg(a, 1), value = arg(a, 2);
         if (auto c = find(a); c && !name.empty() && !hasLineBreak(name) && !hasLineBreak(value) &&
                               name.find(':') == std::string::npos)
           c->headers.push_back(value.empty() ? name + ";" : name + ":" + value);
         return {};
       }},
      {m::kSetRequestMethod,
       [](const HostArgs& a) -> HostValue {
         if (auto c = find(a)) c->method = arg(a, 1);
         return {};
       }},
      {m::kConnect,
       [](const HostArgs& a) -> HostValue {
         auto c = find(a);
         if (!c) return 1;
         if (c->method != "GET") {
           c->message = "only GET is performed";
           return 1;
         }
         return perform(*c);
       }},
      {m::kGetResponseCode,
       [](const HostArgs& a) -> HostValue {
         auto c = find(a);
         return c ? c->code : -1;
       }},
      {m::kGetResponseHeaders,
       [](const HostArgs& a) -> HostValue {
         auto c = find(a);
         return c ? c->headerText : std::string();
       }},
      {m::kGetResponseHeaderByKey,
       [](const HostArgs& a) -> HostValue {
         auto c = find(a);
         if (!c) return {};
         const std::string key = lower(arg(a, 1));
         // As the phone's connection does: the last header of that name.
         for (auto it = c->fields.rbegin(); it != c->fields.rend(); ++it)
           if (it->first == key) return it->second;
         return {};
       }},
      {m::kGetResponseHeaderByKeyInt,
       [](const HostArgs& a) -> HostValue {
         auto c = find(a);
         if (!c) return -1;
         const std::string key = lower(arg(a, 1));
         for (auto it = c->fields.rbegin(); it != c->fields.rend(); ++it) {
           if (it->first != key) continue;
           char* end = nullptr;
           const long v = std::strtol(it->second.c_str(), &end, 10);
           return end != it->second.c_str() && v >= 0 && v <= 0x7fffffff ? int(v) : -1;
         }
         return -1;
       }},
      {m::kGetResponseContent,
       [](const HostArgs& a) -> HostValue {
         auto c = find(a);
         if (!c || c->code < 0) return {};
         return c->body;
       }},
      {m::kGetResponseMessage,
       [](const HostArgs& a) -> HostValue {
         auto c = find(a);
         return c ? c->message : std::string();
       }},
      {m::kDisconnect, [](const HostArgs&) -> HostValue { return {}; }},
      {m::kReleaseHttpURLConnection,
       [](const HostArgs& a) -> HostValue {
         if (a.empty()) return {};
         auto& t = table();
         std::lock_guard<std::mutex> lock(t.mutex);
         t.open.erase(hostValueToInt(a[0]));
         return {};
       }},
  };
  return ops;
}
}  // namespace

void registerCurlHttpTransport() {
  initCurl();
  for (const auto& [name, op] : operations()) CKvlJniHelper::getInstance().registerMethod(host::kHttpConnection, name, op);
}

bool registerCurlHttpMethod(const std::string& method) {
  const auto& ops = operations();
  auto it = ops.find(method);
  if (it == ops.end()) return false;
  initCurl();
  CKvlJniHelper::getInstance().registerMethod(host::kHttpConnection, it->first, it->second);
  return true;
}

const std::vector<std::string>& curlHttpMethods() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, op] : operations()) n.push_back(name);
    return n;
  }();
  return names;
}

void abortCurlHttpTransfers() { g_aborted.store(true); }

int curlHttpOpenConnections() {
  auto& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  return int(t.open.size());
}

}  // namespace platform::desktop
