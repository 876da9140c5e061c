/*
 * Runs one GET through the host's connection object and copies the outcome into the response.
 * GetHttpResult creates the connection, sets timeouts, headers and cookies, connects, reads
 * status, headers and body, disconnects, and only then decides between success and failure. The
 * connection wrapper releases the host object on each way out, early returns included. The client
 * itself holds just the two timeouts, so concurrent requests share no other state here.
 */
#include "net/http_client.h"

#include <mutex>

#include "net/http_cookies.h"
#include "platform/host_classes.h"
#include "platform/kvl_jni_helper.h"
#include "platform/settings.h"
#include "util/log.h"

namespace {
constexpr const char* kTag = "http";
namespace m = platform::host::method;

// The host's connection object for one request; let go of when the request is over.
class KvlHttpURLConnection {
 public:
  explicit KvlHttpURLConnection(const std::string& url) {
    handle_ = jni().call(platform::host::kHttpConnection, m::kCreateHttpURLConnection, {url});
  }
  ~KvlHttpURLConnection() {
    if (valid()) jni().callStaticVoidMethod(platform::host::kHttpConnection, m::kReleaseHttpURLConnection, {handle_});
  }
  // Copying is barred because two wrappers around one handle would each release it.
  KvlHttpURLConnection(const KvlHttpURLConnection&) = delete;
  KvlHttpURLConnection& operator=(const KvlHttpURLConnection&) = delete;

  // A host object is any answer but "nothing" (0, empty, false).
  bool valid() const {
    if (std::holds_alternative<std::monostate>(handle_)) return false;
    if (std::holds_alternative<std::string>(handle_)) return !std::get<std::string>(handle_).empty();
    return platform::hostValueToDouble(handle_) != 0;
  }

  platform::HostValue call(const char* method, platform::HostArgs extra = {}, bool* reached = nullptr) {
    // The handle goes first in the argument list, followed by the method's own arguments in their
    // given order. The optional reached flag is handed on to the helper, which lets connect tell
    // an answer of 0 from a call that never arrived.
    platform::HostArgs args{handle_};
    for (auto& a : extra) args.push_back(std::move(a));
    return jni().call(platform::host::kHttpConnection, method, args, reached);
  }

 private:
  static CKvlJniHelper& jni() { return CKvlJniHelper::getInstance(); }

  platform::HostValue handle_;
};

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// The mutex and the slot are function-local statics, so they are set up on first use and do not
// depend on the order in which other files' globals are initialised.
std::mutex& instanceMutex() {
  static std::mutex m;
  return m;
}
CKvlHttpClient*& instanceSlot() {
  static CKvlHttpClient* p = nullptr;
  return p;
}
}  // namespace

void KvlWriteHeaderData(const char* text, size_t length, CKvlHttpResponse* response) {
  if (response == nullptr) return;
  // Null text becomes an empty header whatever length was passed, so the copy never starts from a
  // null pointer.
  response->setResponseHeader(text == nullptr ? "" : text, text == nullptr ? 0 : length);
}

CKvlHttpClient* CKvlHttpClient::getInstance() {
  std::lock_guard<std::mutex> lock(instanceMutex());
  CKvlHttpClient*& p = instanceSlot();
  if (p == nullptr) p = new CKvlHttpClient();
  return p;
}

// Pointers handed out by getInstance dangle after this, so no thread may still be inside
// GetHttpResult. A second call deletes a null pointer, which does nothing, and a later getInstance
// makes a new client with the default timeouts.
void CKvlHttpClient::destroyInstance() {
  std::lock_guard<std::mutex> lock(instanceMutex());
  delete instanceSlot();
  instanceSlot() = nullptr;
}

void CKvlHttpClient::GetHttpResult(CKvlHttpRequest* request, CKvlHttpResponse* response) {
  if (request == nullptr || response == nullptr) return;
  if (request->getRequestType() != CKvlHttpRequest::kTypeGet) return;

  KvlHttpURLConnection conn(request->getUrl());
  if (!conn.valid()) {
    response->setSucceed(false);
    response->setErrorBuffer("HttpURLConnetcion init failed");
    return;
  }
  // The timeouts are kept in seconds and passed in milliseconds, read before connect: the defaults
  // go out as 5000 and 3000.
  conn.call(m::kSetReadAndConnectTimeout, {getReadTimeout() * 1000, getConnectTimeout() * 1000});

  for (const std::string& line : request->getHeaders()) {
    const auto colon = line.find(':');
    // A line that starts with the colon has no name and is skipped too. A line break inside a line
    // could start another header, which is why such a line is dropped whole.
    if (colon == std::string::npos || colon == 0 || hasLineBreak(line)) continue;
    conn.call(m::kAddRequestHeader, {line.substr(0, colon), line.substr(colon + 1)});
  }
  if (!request->getCookieText().empty()) {
    // The cookie text may cover many hosts, so it is narrowed to this URL's host first. When
    // nothing matches, no Cookie header is added.
    const std::string cookies = BuildCookieHeader(request->getCookieText(), request->getUrl());
    if (!cookies.empty()) conn.call(m::kAddRequestHeader, {std::string("Cookie"), cookies});
  }

  conn.call(m::kSetRequestMethod, {std::string("GET")});
  bool reached = false;
  // Connect answers 0 for success, the same number an unanswered call could yield, so reached has
  // to be tested along with it.
  const int connected = platform::hostValueToInt(conn.call(m::kConnect, {}, &reached));
  // A transport that has no connect step has not transferred anything either.
  if (!reached || connected != 0) {
    response->setSucceed(false);
    response->setErrorBuffer("connect failed");
    response->setResponseCode(-1);
    return;
  }

  const int code = platform::hostValueToInt(conn.call(m::kGetResponseCode));
  const std::string headers = platform::hostValueToString(conn.call(m::kGetResponseHeaders));
  KvlWriteHeaderData(headers.data(), headers.size(), response);
  const std::string cookie = platform::hostValueToString(conn.call(m::kGetResponseHeaderByKey, {std::string("set-cookie")}));
  if (!cookie.empty()) response->setCookieText(cookie);
  conn.call(m::kGetResponseHeaderByKeyInt, {std::string("Content-Length")});

  const std::string body = platform::hostValueToString(conn.call(m::kGetResponseContent));
  // The limit applies to the body as already read and decides whether the response keeps it. A
  // body of exactly the limit is kept; one byte more leaves the response data empty.
  const size_t limit = size_t(platform::settings().httpBodyLimit);
  const bool tooLarge = body.size() > limit;
  response->setResponseData(tooLarge ? std::string() : body);

  const std::string message = platform::hostValueToString(conn.call(m::kGetResponseMessage));
  conn.call(m::kDisconnect);

  response->setResponseCode(code);
  // This case must precede the range test, which -1 would also match; here the host's own message
  // becomes the error text.
  if (code == -1) {
    response->setSucceed(false);
    response->setErrorBuffer(message);
  } else if (code < 100 || code > 599) {
    // No status line was read: the server never answered this request.
    response->setSucceed(false);
    response->setErrorBuffer("no response code");
  } else if (tooLarge) {
    TLOGW(kTag, "response of %zu bytes refused (limit %zu)", body.size(), limit);
    // The response code set above stays, so a refused body can come with code 200. Callers have to
    // look at isSucceed before the code.
    response->setSucceed(false);
    response->setErrorBuffer("response body too large");
  } else {
    response->setSucceed(true);
  }
}
