// The web page's HTTP: the browser's fetch behind the same connection table as the desktop's
// libcurl (platform/http_connections.h), so the app's online code sees the same host operations.
//
// The app's HTTP runs on worker threads, where a synchronous fetch may wait; the page's main
// thread runs the frames and must never wait, so a request made there fails at once, unsent.
// What the browser's fetch cannot do the way libcurl does:
// - it has one time-out for the whole exchange, so the read and connect time-outs cannot end a
//   silent server sooner: the overall deadline ("http_deadline_ms") bounds every request;
// - the body arrives whole before it can be measured, so a body over "http_body_limit" is
//   refused after it came (it is never handed to the app);
// - redirects are followed by the browser, and a cross-origin server must allow the page.
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop/curl_http_transport.h"
#include "platform/http_connections.h"
#include "platform/settings.h"

namespace platform::desktop {

namespace {
using http::HttpConnection;
using http::Outcome;

Outcome perform(HttpConnection& c) {
  if (emscripten_is_main_browser_thread()) {
    c.message = "HTTP is not performed on the page's main thread";
    return Outcome::kNotTried;
  }
  const long deadlineMs = std::max(1, settings().httpDeadlineMs);
  const size_t limit = size_t(std::max(0, settings().httpBodyLimit));
  // Name, value, name, value, ..., null: what the fetch takes.
  std::vector<const char*> headers;
  for (const auto& [name, value] : c.headers) {
    headers.push_back(name.c_str());
    headers.push_back(value.c_str());
  }
  headers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(deadlineMs);
  attr.requestHeaders = headers.data();
  const auto t0 = std::chrono::steady_clock::now();
  emscripten_fetch_t* f = emscripten_fetch(&attr, c.url.c_str());
  if (f == nullptr) {
    c.message = "no fetch could be made";
    return Outcome::kNotTried;
  }
  const long tookMs =
      long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
  Outcome outcome = Outcome::kFailed;
  if (f->status == 0) {
    // No response at all: the browser tells no more than that (a refused connection, a name
    // that does not resolve, a server that another origin's rules keep from the page).
    c.message = tookMs >= deadlineMs ? "the exchange took longer than " + std::to_string(deadlineMs) + " ms"
                                     : "the server could not be reached";
  } else if (f->numBytes > limit) {
    c.message = "response body over " + std::to_string(limit) + " bytes";
  } else {
    http::addHeaderLine(c, "HTTP/1.1 " + std::to_string(f->status) + " " + std::string(f->statusText) + "\r\n");
    const size_t length = emscripten_fetch_get_response_headers_length(f);
    std::string text(length + 1, '\0');
    text.resize(emscripten_fetch_get_response_headers(f, text.data(), text.size()));
    while (!text.empty() && text.back() == '\0') text.pop_back();
    size_t from = 0;
    while (from < text.size()) {
      size_t end = text.find('\n', from);
      end = end == std::string::npos ? text.size() : end + 1;
      http::addHeaderLine(c, text.substr(from, end - from));
      from = end;
    }
    http::addHeaderLine(c, "\r\n");
    c.body.assign(f->data ? f->data : "", size_t(f->numBytes));
    c.code = int(f->status);
    outcome = Outcome::kAnswered;
  }
  emscripten_fetch_close(f);
  return outcome;
}
}  // namespace

void registerCurlHttpTransport() { http::registerHttpTransport(perform); }
bool registerCurlHttpMethod(const std::string& method) { return http::registerHttpMethod(method, perform); }
const std::vector<std::string>& curlHttpMethods() { return http::httpMethods(); }
void abortCurlHttpTransfers() { http::abortHttpTransfers(); }
int curlHttpOpenConnections() { return http::openHttpConnections(); }

}  // namespace platform::desktop
