// The HTTP side of tessera-server, run as a process and asked by an independent HTTP client.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/services/frame_client.h"

#include "services/http/content_files.h"
#include "services/http/http_request.h"
#include "services/http/online_answers.h"
#include "tests/services/local_processes.h"

namespace {

namespace fs = std::filesystem;

// Creates missing parent folders, so tests can name nested paths directly. The stream is a
// temporary: it replaces an existing file's content, and is flushed and closed at the end of the
// statement, before any request that follows. Binary mode leaves the bytes as given.
void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Status 0 stands for "no HTTP reply at all", which no real status equals, so a check for a
// definite status fails on a dead connection.
struct Answer {
  int status = 0;
  std::string body;
  std::string type;
};

// Each call makes its own client, so no connection state passes from one request to the next. The
// time-outs, 2 s to connect and 5 s to read, keep a server that hangs from hanging the test.
Answer get(int port, const std::string& path) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(2);
  client.set_read_timeout(5);
  auto res = client.Get(path.c_str());
  // The result is empty only when the exchange itself failed; a 404 is a result like any other and
  // reaches the caller with its status.
  if (!res) return {};
  return {res->status, res->body, res->get_header_value("Content-Type")};
}

class HttpServiceTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can take the port
  // as valid.
  void SetUp() override { ASSERT_GT(server.httpPort(), 0) << "tessera-server did not start its HTTP side"; }
  testsvc::LocalServer server;
};

TEST_F(HttpServiceTest, ServesContentFilesByPathWithTheirType) {
  // The length is given because the picture holds a NUL as its ninth byte: built from the bare
  // literal, the string would end after eight bytes and the test would miss a cut at the NUL.
  const std::string picture("\x89PNG\r\n\x1a\n\0\x01\x02", 11);
  writeFile(server.contentDir() / "kvl/picads/one.png", picture);
  writeFile(server.contentDir() / "kvl/adsinfo1.txt", "version:2;order:0;{item:a,b,c;}");
  auto png = get(server.httpPort(), "/kvl/picads/one.png");
  EXPECT_EQ(png.status, 200);
  EXPECT_EQ(png.body, picture);
  EXPECT_EQ(png.type, "image/png");
  // The query the app adds to its list requests does not change which file answers.
  auto list = get(server.httpPort(), "/kvl/adsinfo1.txt?key=org.tessera.puzzle&platform=android");
  EXPECT_EQ(list.status, 200);
  EXPECT_EQ(list.body, "version:2;order:0;{item:a,b,c;}");
  // An edit by the operator counts at the next request.
  writeFile(server.contentDir() / "kvl/adsinfo1.txt", "version:0;");
  EXPECT_EQ(get(server.httpPort(), "/kvl/adsinfo1.txt").body, "version:0;");
  EXPECT_EQ(get(server.httpPort(), "/kvl/missing.txt").status, 404);
  EXPECT_EQ(get(server.httpPort(), "/kvl").status, 404);  // a folder is no file
}

TEST_F(HttpServiceTest, NothingOutsideTheContentFolderIsServed) {
  writeFile(server.dataDir() / "secret.txt", "operator only");
  writeFile(server.contentDir() / "ok.txt", "ok");
  // One link is to a file and one to a folder, so both the last segment of a path and one in its
  // middle are tried as ways out.
  fs::create_symlink(server.dataDir() / "secret.txt", server.contentDir() / "link.txt");
  fs::create_directory_symlink(server.dataDir(), server.contentDir() / "up");
  for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/kvl/../../secret.txt", "/link.txt",
                           "/up/secret.txt", "/./ok.txt", "//ok.txt", "/ok.txt%00.png", "/..%5csecret.txt"}) {
    const auto a = get(server.httpPort(), path);
    // Any status but 200 will do, as malformed paths and missing files may be refused differently.
    // "/./ok.txt" and "//ok.txt" would lead to a real file inside the folder, yet must be refused
    // for their spelling.
    EXPECT_NE(a.status, 200) << path;
    EXPECT_EQ(a.body.find("operator only"), std::string::npos) << path;
  }
  // The plain path still answers, so the refusals above are not just a server that has stopped
  // serving.
  EXPECT_EQ(get(server.httpPort(), "/ok.txt").body, "ok");
}

TEST_F(HttpServiceTest, ShareConfigurationByLanguageWithACommonFallback) {
  EXPECT_EQ(get(server.httpPort(), "/ShareServer/getShare.do?type=1&lang=en").status, 404);  // no file yet
  writeFile(server.dataDir() / "share.json",
            R"({"zh": {"kvl_sharecontent1": "中文", "kvl_shareurl1": "http://a"}, "*": {"kvl_sharecontent1": "all"}})");
  auto zh = get(server.httpPort(), "/ShareServer/getShare.do?type=1&gameid=30&pkg=p&chnl=c&lang=zh&iosid=0");
  EXPECT_EQ(zh.status, 200);
  // The answer is the object of that language alone, written without the file's spaces. A language
  // without an entry, such as "ja" below, gets the "*" object instead.
  EXPECT_EQ(zh.body, R"({"kvl_sharecontent1":"中文","kvl_shareurl1":"http://a"})");
  EXPECT_EQ(get(server.httpPort(), "/ShareServer/getShare.do?lang=ja").body, R"({"kvl_sharecontent1":"all"})");
  // An unreadable file counts as no file: the answer turns to 404 rather than staying at what the
  // earlier, valid file gave.
  writeFile(server.dataDir() / "share.json", "{broken");
  EXPECT_EQ(get(server.httpPort(), "/ShareServer/getShare.do?lang=zh").status, 404);
}

TEST_F(HttpServiceTest, ADeeplyNestedShareFileIsRefusedAndTheServiceAnswersOn) {
  // A million arrays inside one another: a parser that recurses once per level without a bound
  // would run out of stack and take the process down. The second request, after a valid file is
  // put back, shows that the process survived.
  writeFile(server.dataDir() / "share.json", std::string(1'000'000, '[') + std::string(1'000'000, ']'));
  EXPECT_EQ(get(server.httpPort(), "/ShareServer/getShare.do?lang=zh").status, 404);
  writeFile(server.dataDir() / "share.json", R"({"*": {"kvl_sharecontent1": "all"}})");
  EXPECT_EQ(get(server.httpPort(), "/ShareServer/getShare.do?lang=ja").body, R"({"kvl_sharecontent1":"all"})");
}

TEST_F(HttpServiceTest, RegionIsAnsweredInGbk) {
  EXPECT_EQ(get(server.httpPort(), "/kvl/getMyArea.do?format").status, 404);
  writeFile(server.dataDir() / "region.txt", "美国 加州\nsecond line ignored\n");
  auto a = get(server.httpPort(), "/kvl/getMyArea.do?format");
  EXPECT_EQ(a.status, 200);
  // The file is UTF-8 and the answer GBK, two bytes for each Chinese character: four characters
  // and a space make the 9 bytes here. Only the first line counts, and its line end is not sent.
  EXPECT_EQ(a.body, std::string("\xC3\xC0\xB9\xFA \xBC\xD3\xD6\xDD"));
}

// What the server sends back to raw bytes, up to its close or the time.
std::string rawExchange(int port, const std::string& bytes, int timeoutMs = 5000) {
  // Only the socket side of FrameClient is used: sendRaw adds no length prefix and scrambles
  // nothing, so the server sees exactly these bytes, malformed ones included.
  testsvc::FrameClient c(port);
  if (!c.sendRaw(bytes.data(), bytes.size())) return "";
  // The time-out starts again with each piece received. A request that leaves the connection open
  // makes this wait until the server closes or falls silent for that long, hence the "Connection:
  // close" in many requests.
  return c.readUntilClosed(timeoutMs);
}

// The prefix is 9 characters long and atoi stops at the space after the digits, so "HTTP/1.1 206
// ..." gives 206. An empty or foreign reply gives 0.
int statusOf(const std::string& reply) {
  return reply.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(reply.c_str() + 9) : 0;
}

// Takes everything after the first blank line, so with two replies on one connection the second
// one's head would be part of it. A reply without a blank line gives "".
std::string bodyOf(const std::string& reply) {
  const size_t end = reply.find("\r\n\r\n");
  return end == std::string::npos ? "" : reply.substr(end + 4);
}

TEST_F(HttpServiceTest, OneRangeAtMostAndHeadWithoutABody) {
  std::string bytes;
  // The byte at offset i is the letter i % 26, so a range shifted by one shows: offset 10 is 'k',
  // and bytes 10-14 are "klmno".
  for (int i = 0; i < 1000; ++i) bytes += char('a' + i % 26);
  writeFile(server.contentDir() / "r.txt", bytes);
  std::string manyRanges = "bytes=0-";
  // 1001 ranges in about 3 KB of header. The expected 200 means they must be dropped as ranges,
  // not refused as too long a head, as the 20 KB one is in the next test.
  for (int i = 0; i < 1000; ++i) manyRanges += ",0-";
  struct Case { const char* what; std::string range; int status; std::string body; std::string contentRange; };
  // Both ends of a range are inclusive, so 10-14 is five bytes. "-3" counts from the end: 1000 - 3
  // = 997. Offset 1000 is the first one past the last byte, hence 416, with the size alone in
  // Content-Range.
  const Case cases[] = {
      {"one range", "bytes=10-14", 206, bytes.substr(10, 5), "bytes 10-14/1000"},
      {"to the end", "bytes=995-", 206, bytes.substr(995), "bytes 995-999/1000"},
      {"the last bytes", "bytes=-3", 206, bytes.substr(997), "bytes 997-999/1000"},
      {"past the end is cut", "bytes=990-5000", 206, bytes.substr(990), "bytes 990-999/1000"},
      {"a thousand ranges get the whole file", manyRanges, 200, bytes, ""},
      {"an unreadable range gets the whole file", "bytes=x-y", 200, bytes, ""},
      {"a range past the end", "bytes=1000-", 416, "", "bytes */1000"},
  };
  for (const auto& c : cases) {
    const std::string reply = rawExchange(server.httpPort(), "GET /r.txt HTTP/1.1\r\nHost: x\r\nRange: " + c.range +
                                                                 "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusOf(reply), c.status) << c.what;
    // The body of a 416 is left open, so the empty string in that row is not an expectation.
    if (c.status != 416) {
      EXPECT_EQ(bodyOf(reply), c.body) << c.what;
    }
    if (!c.contentRange.empty()) {
      EXPECT_NE(reply.find("Content-Range: " + c.contentRange + "\r\n"), std::string::npos) << c.what;
    }
  }
  // HEAD must announce the length that GET would send, 1000, and then send nothing after the blank
  // line.
  const std::string head = rawExchange(server.httpPort(), "HEAD /r.txt HTTP/1.1\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(statusOf(head), 200);
  EXPECT_NE(head.find("Content-Length: 1000\r\n"), std::string::npos);
  EXPECT_EQ(bodyOf(head), "");
  // Two requests on one connection, sent together, are answered in order.
  const std::string two = rawExchange(server.httpPort(),
                                      "GET /r.txt HTTP/1.1\r\nRange: bytes=0-1\r\n\r\n"
                                      "GET /r.txt HTTP/1.1\r\nRange: bytes=2-3\r\nConnection: close\r\n\r\n");
  // Matching the blank line together with the letters ties them to the start of a body: "ab" is
  // bytes 0-1 and "cd" bytes 2-3. Only the second request asks for a close, as the first must keep
  // the connection open.
  EXPECT_NE(two.find("\r\n\r\nab"), std::string::npos);
  EXPECT_NE(two.find("\r\n\r\ncd"), std::string::npos);
}

TEST_F(HttpServiceTest, HeadsAreCappedAndBodiesRefused) {
  writeFile(server.contentDir() / "ok.txt", "ok");
  std::string manyHeaders = "GET /ok.txt HTTP/1.1\r\n";
  for (int i = 0; i < 65; ++i) manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
  std::string sixtyFour = "GET /ok.txt HTTP/1.1\r\nConnection: close\r\n";
  // 63 lines here and the Connection line make 64, the largest count accepted; manyHeaders has 65
  // and is one over.
  for (int i = 0; i < 63; ++i) sixtyFour += "X-" + std::to_string(i) + ": v\r\n";
  std::string longHeader = "GET /ok.txt HTTP/1.1\r\nX-Long: " + std::string(20000, 'v') + "\r\n\r\n";
  struct Case { const char* what; std::string request; int status; };
  // The rows that expect 200 ask for "Connection: close", so that reading ends with the reply. The
  // NUL row gives its length, 45, because the literal would otherwise end at the NUL and the
  // request would arrive cut short.
  const Case cases[] = {
      {"65 header lines", manyHeaders + "\r\n", 431},
      {"a head of 20 KB", longHeader, 431},
      {"a body", "GET /ok.txt HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", 413},
      {"two lengths, however harmless the first", "GET /ok.txt HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 0\r\n\r\n", 400},
      {"a length of nothing is no body", "GET /ok.txt HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 200},
      {"a chunked body", "GET /ok.txt HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 413},
      {"another method", "POST /ok.txt HTTP/1.1\r\n\r\n", 405},
      {"another version", "GET /ok.txt HTTP/2.0\r\n\r\n", 505},
      {"no version", "GET /ok.txt\r\n\r\n", 400},
      {"a header without a colon", "GET /ok.txt HTTP/1.1\r\nbroken\r\n\r\n", 400},
      {"a bad escape", "GET /ok%zz.txt HTTP/1.1\r\n\r\n", 400},
      {"a NUL in a value", std::string("GET /ok.txt HTTP/1.1\r\nUpgrade: we\0bsocket\r\n\r\n", 45), 400},
      {"a bare CR in a value", "GET /ok.txt HTTP/1.1\r\nX-A: one\rX-B: two\r\n\r\n", 400},
      {"a control byte in the path", "GET /ok.txt\x01 HTTP/1.1\r\n\r\n", 400},
      {"a tab in the path", "GET /ok\t.txt HTTP/1.1\r\n\r\n", 400},
      {"a tab inside a value is fine", "GET /ok.txt HTTP/1.1\r\nX-A: one\ttwo\r\nConnection: close\r\n\r\n", 200},
      {"64 header lines are fine", sixtyFour + "\r\n", 200},
  };
  for (const auto& c : cases) EXPECT_EQ(statusOf(rawExchange(server.httpPort(), c.request)), c.status) << c.what;
}

TEST(HttpServiceLimits, SlowHeadsAndIdleConnectionsAreCutOffWhileOthersAreServed) {
  // The limits are small so that the test can reach them quickly. The clients below use different
  // loopback addresses, so that connections of one step do not use up the share of three of
  // another.
  testsvc::LocalServer server({"--http-head-ms", "600", "--idle-ms", "400", "--http-max-connections", "6",
                               "--max-per-address", "3"});
  ASSERT_GT(server.httpPort(), 0);
  writeFile(server.contentDir() / "ok.txt", "ok");
  // A head trickled a byte at a time is cut off at the head time-out, though it is never idle.
  testsvc::FrameClient trickle(server.httpPort(), "127.0.0.2");
  const std::string slow = "GET /ok.txt HTTP/1.1\r\nX-Slow: ";
  bool cut = false;
  // Each step sends one byte and waits at most 50 ms, well under the idle time of 400 ms, so
  // idleness should not end it. About twelve steps reach the 600 ms for a head; the 200 only bound
  // the loop.
  for (size_t i = 0; i < 200 && !cut; ++i) {
    // After the prefix the header value just keeps growing, so the head never completes.
    const char c = i < slow.size() ? slow[i] : 'v';
    trickle.sendRaw(&c, 1);
    if (i == 3) {
      EXPECT_EQ(get(server.httpPort(), "/ok.txt").body, "ok") << "others are served meanwhile";
    }
    // This wait also paces the trickle. If the server sends a reply before closing, each call
    // takes one byte of it and returns false, and the close is seen once those bytes are read.
    cut = trickle.closedWithin(50);
  }
  EXPECT_TRUE(cut) << "the head time-out bounds a trickled head";
  // Blank lines before a head are allowed, but they count toward its time-out too: a stream of
  // them alone is cut off like any other trickle.
  testsvc::FrameClient blanks(server.httpPort(), "127.0.0.2");
  cut = false;
  for (size_t i = 0; i < 200 && !cut; ++i) {
    blanks.sendRaw("\r\n", 2);
    cut = blanks.closedWithin(50);
  }
  EXPECT_TRUE(cut) << "blank lines alone are cut off at the head time-out";
  // Silent connections close at the idle time; one address holds only its share.
  std::vector<std::unique_ptr<testsvc::FrameClient>> silent;
  for (int i = 0; i < 3; ++i) silent.push_back(std::make_unique<testsvc::FrameClient>(server.httpPort(), "127.0.0.3"));
  testsvc::FrameClient overShare(server.httpPort(), "127.0.0.3");
  EXPECT_TRUE(overShare.closedWithin(2000)) << "a fourth connection from one address";
  for (int i = 0; i < 3; ++i) silent.push_back(std::make_unique<testsvc::FrameClient>(server.httpPort(), "127.0.0.4"));
  testsvc::FrameClient overBound(server.httpPort(), "127.0.0.5");
  EXPECT_TRUE(overBound.closedWithin(2000)) << "a seventh connection over the bound of six";
  for (auto& c : silent) EXPECT_TRUE(c->closedWithin(10000)) << "a silent connection closes at the idle time";
  std::string after;
  // The server may release its places slightly after the clients see the close, and a refused
  // request gives an empty body, so this tries again for about 5 s.
  for (int i = 0; i < 100 && after != "ok"; ++i) {
    after = get(server.httpPort(), "/ok.txt").body;
    if (after != "ok") std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(after, "ok");
}

// A file larger than any buffer arrives whole, in order.
TEST_F(HttpServiceTest, ALargeFileIsStreamedWhole) {
  // The 7 extra bytes keep the size from being a multiple of a usual buffer size, so the last
  // piece is a short one.
  std::string big(5 * 1024 * 1024 + 7, '\0');
  // Neighbouring bytes differ by about 31 (0, 30, 61, ...), so lost or shifted bytes show up in
  // the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char((i * 7919) >> 8);
  writeFile(server.contentDir() / "big.zip", big);
  auto a = get(server.httpPort(), "/big.zip");
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.type, "application/zip");
  // Compared inside EXPECT_TRUE so that a failure prints the size, not megabytes of binary data.
  EXPECT_TRUE(a.body == big) << "got " << a.body.size() << " bytes";
}

// The value of a header of a raw reply, "" when it has none.
std::string headerOf(const std::string& reply, const std::string& name) {
  // The + 2 keeps the line end of the last header, so each header line ends in CRLF, and body text
  // cannot match. Without a blank line, npos + 2 wraps round to 1 and no header is found.
  const std::string head = reply.substr(0, reply.find("\r\n\r\n") + 2);
  // The line end in front makes the name match whole: "Encoding" is not found inside
  // "Content-Encoding". Case matters here.
  const size_t at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "";
  // Skips the name and four more characters, the CRLF before it and the ": " after it.
  const size_t from = at + name.size() + 4;
  return head.substr(from, head.find("\r\n", from) - from);
}

TEST(AcceptEncoding, GzipOnlyWhenTheClientTakesIt) {
  struct Case { const char* header; bool gzip; };
  // A weight counts from 0.001 to 1 with at most three decimals; zero refuses, and a malformed
  // weight or an unknown parameter is taken as a refusal too. Names are compared without regard to
  // case, and whole, so "gzipped" is not gzip.
  const Case cases[] = {
      {"gzip", true}, {"gzip, deflate, br", true}, {"deflate, gzip;q=0.5", true}, {"GZIP ; Q=1.000", true},
      {"x-gzip", true}, {"*", true}, {"br, *;q=0.1", true}, {"gzip;q=0.001", true},
      {"", false}, {"identity", false}, {"br, deflate", false}, {"gzip;q=0", false}, {"gzip;q=0.000", false},
      {"*;q=0", false}, {"gzip;q=0, *", false},  // gzip named and refused: "*" does not bring it back
      {"gzip;q=2", false}, {"gzip;q=1.5", false}, {"gzip;q=0.0001", false}, {"gzip;q=", false},
      {"gzip;level=9", false}, {"gzipped", false}, {",,,", false},
  };
  for (const auto& c : cases) {
    const std::string h = c.header;
    EXPECT_EQ(httpsvc::acceptsGzip(&h), c.gzip) << c.header;
  }
  EXPECT_FALSE(httpsvc::acceptsGzip(nullptr)) << "no header: the file as it is";
}

// The web page's folder with compressed forms beside its files, as the web build leaves it.
TEST(HttpCompression, ACompressedFormIsSentOnlyToClientsThatTakeItAndNeverByAPathTrick) {
  // The process id keeps test processes running at the same time apart; remove_all clears what an
  // earlier run with the same id may have left.
  const fs::path web = fs::temp_directory_path() / ("tessera-gz-web-" + std::to_string(::getpid()));
  const fs::path outside = fs::temp_directory_path() / ("tessera-gz-outside-" + std::to_string(::getpid()));
  fs::remove_all(web);
  fs::remove_all(outside);
  // The ".gz" contents are plain labels, not gzip data: the server is to send the stored bytes
  // untouched, and the label tells which file it picked.
  const std::string script(3000, 'j'), scriptGz = "GZ-of-script";
  writeFile(web / "app.js", script);
  writeFile(web / "app.js.gz", scriptGz);
  writeFile(web / "index.html", "<p>page</p>");
  writeFile(web / "index.html.gz", "GZ-of-page");
  writeFile(web / "stale.js", "new script");
  writeFile(web / "stale.js.gz", "GZ-of-an-old-script");
  writeFile(web / "only.js.gz", "GZ-without-its-file");
  writeFile(web / "linked.js", "linked");
  writeFile(outside / "secret.gz", "operator only");
  fs::create_symlink(outside / "secret.gz", web / "linked.js.gz");
  const auto now = fs::last_write_time(web / "stale.js");
  // An hour is far beyond any file time resolution, so this form is clearly older than its file.
  // The forms of the other files are written after them, so age does not rule those out.
  fs::last_write_time(web / "stale.js.gz", now - std::chrono::hours(1));
  testsvc::LocalServer server({"--web", web.string()});
  ASSERT_GT(server.httpPort(), 0);

  const std::string gzip = "Accept-Encoding: gzip, deflate, br\r\n";
  struct Case {
    const char* what;
    std::string request;
    int status;
    std::string body;
    const char* encoding;  // the Content-Encoding sent ("" none)
    bool vary;
  };
  // Vary is expected wherever a compressed form in the folder belongs to the file, even when the
  // plain one is sent, because another client could get a different body at the same address. A
  // form that links out of the folder counts as none.
  const Case cases[] = {
      {"gzip taken", "GET /app.js HTTP/1.1\r\n" + gzip, 200, scriptGz, "gzip", true},
      {"the page at /", "GET / HTTP/1.1\r\n" + gzip, 200, "GZ-of-page", "gzip", true},
      {"no Accept-Encoding", "GET /app.js HTTP/1.1\r\n", 200, script, "", true},
      {"gzip refused", "GET /app.js HTTP/1.1\r\nAccept-Encoding: gzip;q=0, br\r\n", 200, script, "", true},
      {"a range gets the file as it is", "GET /app.js HTTP/1.1\r\n" + gzip + "Range: bytes=0-3\r\n", 206, "jjjj", "",
       true},
      {"an older compressed form is not the file", "GET /stale.js HTTP/1.1\r\n" + gzip, 200, "new script", "", true},
      {"a compressed form without its file", "GET /only.js HTTP/1.1\r\n" + gzip, 404, "not found\n", "", false},
      {"a compressed form linked out of the folder", "GET /linked.js HTTP/1.1\r\n" + gzip, 200, "linked", "", false},
      {"the compressed file by its own name is a file", "GET /app.js.gz HTTP/1.1\r\n" + gzip, 200, scriptGz, "", false},
  };
  for (const auto& c : cases) {
    // The rows stop after their last header line; the close and the blank line that ends the head
    // are added here.
    const std::string reply = rawExchange(server.httpPort(), c.request + "Connection: close\r\n\r\n");
    EXPECT_EQ(statusOf(reply), c.status) << c.what;
    EXPECT_EQ(bodyOf(reply), c.body) << c.what;
    EXPECT_EQ(headerOf(reply, "Content-Encoding"), c.encoding) << c.what;
    EXPECT_EQ(headerOf(reply, "Vary") == "Accept-Encoding", c.vary) << c.what;
    // The length is that of the form sent: 12 for the compressed script, 3000 for the plain one.
    EXPECT_EQ(headerOf(reply, "Content-Length"), std::to_string(c.body.size())) << c.what;
    if (*c.encoding) {
      EXPECT_EQ(headerOf(reply, "Accept-Ranges"), "") << c.what << ": no ranges of a compressed form";
      EXPECT_EQ(headerOf(reply, "Content-Type"), c.body == scriptGz ? "text/javascript; charset=utf-8"
                                                                      : "text/html; charset=utf-8")
          << c.what << ": the type of what it decompresses to";
    }
  }
  const std::string head = rawExchange(server.httpPort(), "HEAD /app.js HTTP/1.1\r\n" + gzip + "Connection: close\r\n\r\n");
  EXPECT_EQ(headerOf(head, "Content-Length"), std::to_string(scriptGz.size()));
  EXPECT_EQ(headerOf(head, "Content-Encoding"), "gzip");
  EXPECT_EQ(bodyOf(head), "");
  fs::remove_all(web);
  fs::remove_all(outside);
}

TEST(ContentPath, PlainSegmentsOnly) {
  // The resolver is called directly, without a server, so paths that an HTTP client might tidy up
  // reach it unchanged.
  const fs::path root = fs::temp_directory_path() / ("tessera-content-" + std::to_string(::getpid()));
  writeFile(root / "a/b.txt", "x");
  EXPECT_TRUE(httpsvc::resolveContentPath(root, "/a/b.txt"));
  // Several of these, such as "/a//b.txt" and "/a/../a/b.txt", would lead to the existing file, so
  // the refusal comes from their form and not from a missing file.
  for (const char* bad : {"", "/", "a/b.txt", "/a//b.txt", "/a/./b.txt", "/a/../a/b.txt", "/a/b.txt/", "/a\\b.txt"})
    EXPECT_FALSE(httpsvc::resolveContentPath(root, bad)) << bad;
  // Length 9 includes the NUL after the 8 characters; without it the string would be the valid
  // path accepted above.
  EXPECT_FALSE(httpsvc::resolveContentPath(root, std::string("/a/b.txt\0", 9)));
  fs::remove_all(root);
}

}  // namespace
