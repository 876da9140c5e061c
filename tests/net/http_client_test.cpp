// The HTTP client over the testing host, whose transport is the desktop's libcurl one, against
// nginx on 127.0.0.1 (bodies, a 404 page, cookies, headers, a body over the limit) and a peer of
// our own that never answers. The testing host also drops single transport methods, to show what
// the client makes of a host without them.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <memory>
#include <thread>

#include "net/http_client.h"
#include "platform/desktop/curl_http_transport.h"
#include "platform/host_classes.h"
#include "platform/settings.h"
#include "platform/testing/testing_host.h"
#include "tests/net/local_servers.h"

using platform::TestingHost;

namespace {
// SetUp makes this the client's body limit, and the two .bin files are sized from it.
constexpr int kLimit = 64 * 1024;

struct Result {
  bool succeeded;
  int code;
  std::string body;
  std::string error;
  std::string headers;
  std::string cookie;
};

// Runs one request through the shared client and copies all that the response holds, so tests can
// compare plain values. The client has no return value to check: success, code and error text are
// all read from the response.
Result get(const std::string& url, std::vector<std::string> headers = {}, const std::string& cookies = "",
           int type = CKvlHttpRequest::kTypeGet) {
  auto* request = new CKvlHttpRequest();
  request->setRequestType(type);
  request->setUrl(url);
  request->setTag("test");
  request->setHeaders(std::move(headers));
  request->setCookieText(cookies);
  CKvlHttpResponse response(request);
  CKvlHttpClient::getInstance()->GetHttpResult(request, &response);
  const auto& h = response.getResponseHeader();
  return {response.isSucceed(), response.getResponseCode(), response.getResponseText(),
          response.getErrorBuffer(), std::string(h.begin(), h.end()), response.getCookieText()};
}

// Takes the host's recorded calls and keeps the arguments of those to one method. Taking empties
// the record, so calls to other methods are lost too, and a second callsOf sees only what was
// called since.
std::vector<platform::HostArgs> callsOf(const std::string& method) {
  std::vector<platform::HostArgs> out;
  for (const auto& c : TestingHost::instance().takeCalls())
    if (c.method == method) out.push_back(c.args);
  return out;
}

// One nginx serves the whole suite, while the host, the settings and the time-outs are set up
// afresh for each test.
class HttpClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new nettest::Nginx();
    // One byte over the limit and exactly at it, to pin the boundary from both sides.
    server_->dir().write("www/big.bin", std::string(kLimit + 1, 'b'));
    server_->dir().write("www/fits.bin", std::string(kLimit, 'f'));
    std::string why;
    // The echo locations put brackets around the value, so a header that was not sent shows as
    // "[]" and cannot be mistaken for an empty reply.
    ok_ = server_->start(R"(
    location = /hello { return 200 "hello body"; }
    location = /cookie { add_header Set-Cookie "sid=abc123; Path=/"; return 200 "cookie set"; }
    location = /echo-cookie { return 200 "[$http_cookie]"; }
    location = /echo-header { return 200 "[$http_x_a]"; }
    location = /moved { return 302 /hello; }
    location = /elsewhere { return 302 "file:///etc/hostname"; }
    )",
                         &why);
    // A failed start is only reported here; the assertion in SetUp then fails each test.
    if (!ok_) std::fprintf(stderr, "nginx did not start: %s\n", why.c_str());
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(ok_) << "nginx is needed (scripts/deps.sh --test)";
    platform::Settings s;
    s.httpBodyLimit = kLimit;
    platform::setSettings(s);
    TestingHost::instance().install();
    CKvlHttpClient::getInstance()->setTimeouts(3, 5);
  }
  void TearDown() override {
    // Runs after each test, so the paths that end in an error must release their connection as
    // well.
    EXPECT_EQ(platform::desktop::curlHttpOpenConnections(), 0) << "a connection was never released";
    TestingHost::instance().uninstall();
    // Puts the defaults back, or the small body limit would stay in force for later tests in the
    // same program.
    platform::setSettings(platform::Settings{});
  }
  static std::string url(const std::string& path) { return server_->url(path); }

  static nettest::Nginx* server_;
  static bool ok_;
};
nettest::Nginx* HttpClientTest::server_ = nullptr;
bool HttpClientTest::ok_ = false;
}  // namespace

TEST_F(HttpClientTest, ABodyWithItsHeadersAndTheTimeOutsAsTheHostWasTold) {
  const Result r = get(url("/hello"));
  EXPECT_TRUE(r.succeeded);
  EXPECT_EQ(r.code, 200);
  EXPECT_EQ(r.body, "hello body");
  EXPECT_EQ(r.error, "");
  EXPECT_NE(r.headers.find("HTTP/1.1 200 OK"), std::string::npos) << r.headers;
  EXPECT_NE(r.headers.find("Content-Length: 10"), std::string::npos) << r.headers;
  EXPECT_EQ(r.cookie, "");
  const auto timeouts = callsOf(platform::host::method::kSetReadAndConnectTimeout);
  ASSERT_EQ(timeouts.size(), 1u);
  // SetUp gave seconds, connect first (3, 5). The host is told milliseconds, read time-out first,
  // hence 5000 and then 3000.
  EXPECT_EQ(platform::hostValueToInt(timeouts[0][1]), 5000);
  EXPECT_EQ(platform::hostValueToInt(timeouts[0][2]), 3000);
}

TEST_F(HttpClientTest, ANotFoundPageStillCountsAndCarriesItsBody) {
  const Result r = get(url("/nothing-here"));
  // Success means that an answer was transferred; the status is for the caller to judge.
  EXPECT_TRUE(r.succeeded);
  EXPECT_EQ(r.code, 404);
  EXPECT_NE(r.body.find("404 Not Found"), std::string::npos) << r.body;
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttp) {
  EXPECT_EQ(get(url("/moved")).body, "hello body");
  // The redirect itself comes from a good http server, but its target has the file scheme, so the
  // whole request fails and no status of the first answer is left over.
  const Result r = get(url("/elsewhere"));
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.code, -1);
}

TEST_F(HttpClientTest, TheSetCookieHeaderIsKept) {
  EXPECT_EQ(get(url("/cookie")).cookie, "sid=abc123; Path=/");
}

TEST_F(HttpClientTest, CookiesGoOnlyToTheirOwnHost) {
  // The old rule sent every cookie whose domain occurred anywhere in the URL.
  const std::string cookies = "#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\tmine\t1\n# comment\n"
                              "evil.test\tFALSE\t/\tFALSE\t0\tstolen\t2\n"
                              ".0.0.1\tTRUE\t/\tFALSE\t0\ttail\t3\n";
  EXPECT_EQ(get(url("/echo-cookie?from=evil.test"), {}, cookies).body, "[mine=1]");
  EXPECT_EQ(get(url("/echo-cookie"), {}, "evil.test\tFALSE\t/\tFALSE\t0\tstolen\t2\n").body, "[]");
}

TEST_F(HttpClientTest, HeaderLinesSplitAtTheFirstColonAndKeepTheirBlank) {
  // Empties the record so that the counts below cover only this test's requests.
  TestingHost::instance().takeCalls();
  EXPECT_EQ(get(url("/echo-header"), {"X-A:1"}).body, "[1]");
  auto added = callsOf(platform::host::method::kAddRequestHeader);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(platform::hostValueToString(added[0][1]), "X-A");
  EXPECT_EQ(platform::hostValueToString(added[0][2]), "1");

  // Only the first colon splits, so the value is " 1:2" with its blank; the server reads it
  // without the blank. The last entry would add a second X-A header through its line break if it
  // were passed on.
  EXPECT_EQ(get(url("/echo-header"), {"X-A: 1:2", "no colon here", "X-B: x\r\nX-A: injected"}).body, "[1:2]");
  added = callsOf(platform::host::method::kAddRequestHeader);
  ASSERT_EQ(added.size(), 1u) << "lines without a colon or with a line break are not sent";
  EXPECT_EQ(platform::hostValueToString(added[0][2]), " 1:2");
}

TEST_F(HttpClientTest, OtherRequestTypesAndNullRequestsDoNothing) {
  TestingHost::instance().takeCalls();
  const Result r = get(url("/hello"), {}, "", CKvlHttpRequest::kTypePost);
  EXPECT_FALSE(r.succeeded);
  // Code 0 with no error text tells a request that was never tried from a failed one, which gives
  // -1 in the tests of unreachable servers.
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.body, "");
  CKvlHttpResponse response(nullptr);
  CKvlHttpClient::getInstance()->GetHttpResult(nullptr, &response);
  // The record was emptied at the start and not read since, so this covers both the POST and the
  // null request.
  EXPECT_TRUE(TestingHost::instance().takeCalls().empty()) << "no traffic at all";
  // A new request is a POST, which sends nothing, so a caller must set the GET type first, as
  // get() does.
  EXPECT_EQ(CKvlHttpRequest().getRequestType(), CKvlHttpRequest::kTypePost);
}

TEST_F(HttpClientTest, AServerThatCannotBeReachedIsAFailedConnect) {
  // The port was free a moment ago, so nobody listens there and the connect is refused at once.
  const Result r = get("http://127.0.0.1:" + std::to_string(nettest::freeTcpPort()) + "/");
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.code, -1);
  EXPECT_EQ(r.error, "connect failed");
  // This scheme is turned down before there is a connection, which gives the error of the first
  // step instead of the connect error. The text is compared letter by letter, spelling included.
  EXPECT_EQ(get("file:///etc/hostname").error, "HttpURLConnetcion init failed");
}

TEST_F(HttpClientTest, WhatAHostWithoutSomeTransportMethodsGives) {
  struct Case {
    const char* missing;
    bool succeeded;
    int code;
    const char* body;
    const char* error;
  } cases[] = {
      {"createHttpURLConnection", false, 0, "", "HttpURLConnetcion init failed"},
      // Nothing was transferred: no success, whatever the rest of the host answers.
      {"connect", false, -1, "", "connect failed"},
      // No status code was read: the answer is unknown.
      {"getResponseCode", false, 0, "hello body", "no response code"},
      {"getResponseContent", true, 200, "", ""},
      {"setReadAndConnectTimeout", true, 200, "hello body", ""},
      {"setRequestMethod", true, 200, "hello body", ""},
      {"getResponseHeaders", true, 200, "hello body", ""},
      {"getResponseMessage", true, 200, "hello body", ""},
      {"disconnect", true, 200, "hello body", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(TestingHost::instance().setAnswer(std::string("missing ") + c.missing));
    const Result r = get(url("/hello"));
    EXPECT_EQ(r.succeeded, c.succeeded) << c.missing;
    EXPECT_EQ(r.code, c.code) << c.missing;
    EXPECT_EQ(r.error, c.error) << c.missing;
    if (c.succeeded) {
      EXPECT_EQ(r.body, c.body) << c.missing;
    }
    ASSERT_TRUE(TestingHost::instance().setAnswer(std::string("present ") + c.missing));
    EXPECT_EQ(get(url("/hello")).body, "hello body") << "present " << c.missing;
  }
}

TEST_F(HttpClientTest, BodiesAboveTheLimitFail) {
  // The limit is inclusive: 65536 bytes pass and 65537 fail.
  EXPECT_EQ(get(url("/fits.bin")).body.size(), size_t(kLimit));
  Result r = get(url("/big.bin"));
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.body, "");

  // A host that hands the whole body over at once is held to the same limit.
  CKvlJniHelper::getInstance().registerMethod(platform::host::kHttpConnection, platform::host::method::kGetResponseContent,
                                              [](const platform::HostArgs&) { return platform::HostValue{std::string(kLimit + 1, 'x')}; });
  // The server's ten bytes no longer matter, since the replaced method answers with 65537. The
  // status had been read by then, so the code stays 200 although the request fails.
  r = get(url("/hello"));
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.code, 200);
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(r.error, "response body too large");
}

TEST_F(HttpClientTest, AServerFallingSilentEndsAtTheReadTimeOut) {
  // Promises 100 bytes, sends 11 and keeps the connection open. The client sees neither a full
  // body nor an end of stream, so only its read time-out can finish the request.
  nettest::TcpPeer silent([](int fd, nettest::TcpPeer& p) {
    nettest::TcpPeer::writeAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part");
    p.pause(8000);
  });
  CKvlHttpClient::getInstance()->setTimeouts(1, 1);
  const auto start = std::chrono::steady_clock::now();
  const Result r = get("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
  const auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.code, -1);
  EXPECT_LT(spent, std::chrono::milliseconds(4000));
  // The lower bound shows that the client did wait for its 1 s time-out; the upper one lies well
  // below the peer's 8 s pause, so the peer did not end it.
  EXPECT_GE(spent, std::chrono::milliseconds(900));
}

TEST_F(HttpClientTest, AServerThatTricklesEndsAtTheDeadline) {
  // One byte every 200 ms is never silent for the read time-out; only the deadline ends it.
  std::atomic<bool> cut{false};
  nettest::TcpPeer trickle([&](int fd, nettest::TcpPeer& p) {
    nettest::TcpPeer::writeAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n");
    for (int i = 0; i < 100; ++i) {
      if (!p.pause(200)) return;
      if (::send(fd, "x", 1, MSG_NOSIGNAL) != 1) {
        cut = true;
        return;
      }
    }
  });
  platform::Settings s;
  s.httpBodyLimit = kLimit;
  s.httpDeadlineMs = 1500;
  platform::setSettings(s);
  CKvlHttpClient::getInstance()->setTimeouts(1, 1);
  const Result r = get("http://127.0.0.1:" + std::to_string(trickle.port()) + "/");
  EXPECT_FALSE(r.succeeded);
  EXPECT_EQ(r.code, -1);
  EXPECT_EQ(r.body, "");
}

TEST_F(HttpClientTest, ManyThreadsShareOneClient) {
  // Without an instance the eight threads race to create it, and all must get the same one.
  CKvlHttpClient::destroyInstance();
  std::atomic<CKvlHttpClient*> seen[8] = {};
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      // Each thread writes its own slot, and the slots are compared only after the joins.
      seen[i] = CKvlHttpClient::getInstance();
      if (get(url("/hello")).body == "hello body") ++good;
    });
  for (auto& t : threads) t.join();
  for (auto& s : seen) EXPECT_EQ(s.load(), seen[0].load());
  EXPECT_EQ(good.load(), 8);
}
