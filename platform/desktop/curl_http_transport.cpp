#include "platform/desktop/curl_http_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "platform/http_connections.h"
#include "platform/settings.h"

namespace platform::desktop {

namespace {
using http::HttpConnection;
using http::Outcome;

// What one transfer watches besides the connection itself.
struct Watch {
  HttpConnection& c;
  size_t limit = 0;
  bool overLimit = false;
  // Silence watch of the transfer.
  std::chrono::steady_clock::time_point lastActivity{};
  curl_off_t lastProgress = 0;
  bool silent = false;
  bool aborted = false;
  CURL* curl = nullptr;
};

void initCurl() {
  static std::once_flag once;
  // call_once makes later callers wait until the first initialisation is complete, so no thread
  // creates a transfer handle too early.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Ends the transfer once the server has been silent for the read time-out, or the app quits.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  auto* w = static_cast<Watch*>(user);
  if (http::transfersAborted()) {
    w->aborted = true;
    return 1;
  }
  const auto now = std::chrono::steady_clock::now();
  // Until the connection stands, the connect time-out is the one that counts.
  curl_off_t connectedAfterUs = 0;
  if (curl_easy_getinfo(w->curl, CURLINFO_CONNECT_TIME_T, &connectedAfterUs) != CURLE_OK || connectedAfterUs == 0) {
    w->lastActivity = now;
    return 0;
  }
  if (downloaded + uploaded != w->lastProgress) {
    w->lastProgress = downloaded + uploaded;
    w->lastActivity = now;
  }
  if (now - w->lastActivity <= std::chrono::milliseconds(w->c.readMs)) return 0;
  w->silent = true;
  return 1;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* w = static_cast<Watch*>(user);
  const size_t n = size * count;
  w->lastActivity = std::chrono::steady_clock::now();
  if (w->c.body.size() + n > w->limit) {
    w->overLimit = true;
    return 0;  // ends the transfer with a write error
  }
  w->c.body.append(data, n);
  return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* w = static_cast<Watch*>(user);
  const size_t n = size * count;
  w->lastActivity = std::chrono::steady_clock::now();
  http::addHeaderLine(w->c, std::string(data, n));
  return n;
}

Outcome perform(HttpConnection& c) {
  initCurl();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    c.message = "no transfer handle";
    return Outcome::kNotTried;
  }
  Watch w{c};
  w.limit = size_t(settings().httpBodyLimit);
  w.curl = curl;
  char error[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : c.headers)
    headers = curl_slist_append(headers, (value.empty() ? name + ";" : name + ":" + value).c_str());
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
  w.lastActivity = std::chrono::steady_clock::now();
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &w);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tessera");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &w);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &w);
  const CURLcode r = curl_easy_perform(curl);
  long code = -1;
  if (r == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  if (r != CURLE_OK) {
    if (w.aborted) {
      c.message = "the app is quitting";
      return Outcome::kNotTried;
    }
    if (w.overLimit)
      c.message = "response body over " + std::to_string(w.limit) + " bytes";
    else if (w.silent)
      c.message = "no answer within " + std::to_string(c.readMs) + " ms";
    else if (r == CURLE_OPERATION_TIMEDOUT && !c.headerText.empty())
      c.message = "the exchange took longer than " + std::to_string(deadlineMs) + " ms";
    else
      c.message = error[0] ? std::string(error) : std::string(curl_easy_strerror(r));
    return Outcome::kFailed;
  }
  c.code = int(code);
  return Outcome::kAnswered;
}
}  // namespace

void registerCurlHttpTransport() {
  initCurl();
  http::registerHttpTransport(perform);
}

bool registerCurlHttpMethod(const std::string& method) {
  initCurl();
  return http::registerHttpMethod(method, perform);
}

const std::vector<std::string>& curlHttpMethods() { return http::httpMethods(); }

void abortCurlHttpTransfers() { http::abortHttpTransfers(); }

int curlHttpOpenConnections() { return http::openHttpConnections(); }

}  // namespace platform::desktop
