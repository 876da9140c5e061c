// The HTTP side of tessera-server, run as a process and asked by an independent HTTP client.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "services/http/content_files.h"
#include "services/http/online_answers.h"
#include "tests/services/local_processes.h"

namespace {

namespace fs = std::filesystem;

// Puts files into the folders of a running tessera-server, asks for them over HTTP on loopback and
// compares status, body and type. GoogleTest builds a new fixture for each test, so each one has
// its own server process and data folder and no files carry over. The files are written after the
// server has started, so the answers must reflect the disk at request time. The last test needs no
// server and calls the path check directly.
void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A status of 0 means that no HTTP response arrived.
struct Answer {
  int status = 0;
  std::string body;
  std::string type;
};

// Uses a new client per call. A failed connection or a timeout gives status 0, which matches
// neither the 200 nor the 404 the tests expect.
Answer get(int port, const std::string& path) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(2);
  client.set_read_timeout(5);
  auto res = client.Get(path.c_str());
  if (!res) return {};
  return {res->status, res->body, res->get_header_value("Content-Type")};
}

class HttpServiceTest : public ::testing::Test {
 protected:
  // The port stays 0 when the server's start line does not come or cannot be parsed; the failed
  // assertion then keeps the test body from running.
  void SetUp() override { ASSERT_GT(server.httpPort(), 0) << "tessera-server did not start its HTTP side"; }
  testsvc::LocalServer server;
};

TEST_F(HttpServiceTest, ServesContentFilesByPathWithTheirType) {
  // The length is given because the data holds a zero byte, where a plain C string would end.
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
  // Both links sit inside the content folder and their request paths hold no dots, so looking at
  // the path text alone cannot refuse them; the link targets matter.
  fs::create_symlink(server.dataDir() / "secret.txt", server.contentDir() / "link.txt");
  fs::create_directory_symlink(server.dataDir(), server.contentDir() / "up");
  for (const char* path : {"/../secret.txt", "/%2e%2e/secret.txt", "/kvl/../../secret.txt", "/link.txt",
                           "/up/secret.txt", "/./ok.txt", "//ok.txt", "/ok.txt%00.png", "/..%5csecret.txt"}) {
    const auto a = get(server.httpPort(), path);
    EXPECT_NE(a.status, 200) << path;
    // The body is checked besides the status, since an error answer could carry the text too.
    EXPECT_EQ(a.body.find("operator only"), std::string::npos) << path;
  }
  // Shows that the same server does serve a plain path, so the refusals above come from the paths.
  EXPECT_EQ(get(server.httpPort(), "/ok.txt").body, "ok");
}

TEST_F(HttpServiceTest, ShareConfigurationByLanguageWithACommonFallback) {
  EXPECT_EQ(get(server.httpPort(), "/ShareServer/getShare.do?type=1&lang=en").status, 404);  // no file yet
  // A language with its own entry gets that entry alone, and one without, such as ja below, gets
  // the "*" entry.
  writeFile(server.dataDir() / "share.json",
            R"({"zh": {"kvl_sharecontent1": "中文", "kvl_shareurl1": "http://a"}, "*": {"kvl_sharecontent1": "all"}})");
  auto zh = get(server.httpPort(), "/ShareServer/getShare.do?type=1&gameid=30&pkg=p&chnl=c&lang=zh&iosid=0");
  EXPECT_EQ(zh.status, 200);
  EXPECT_EQ(zh.body, R"({"kvl_sharecontent1":"中文","kvl_shareurl1":"http://a"})");
  EXPECT_EQ(get(server.httpPort(), "/ShareServer/getShare.do?lang=ja").body, R"({"kvl_sharecontent1":"all"})");
  // A file that no longer parses gives 404; the configuration read earlier is not used in its
  // place.
  writeFile(server.dataDir() / "share.json", "{broken");
  EXPECT_EQ(get(server.httpPort(), "/ShareServer/getShare.do?lang=zh").status, 404);
}

TEST_F(HttpServiceTest, RegionIsAnsweredInGbk) {
  EXPECT_EQ(get(server.httpPort(), "/kvl/getMyArea.do?format").status, 404);
  writeFile(server.dataDir() / "region.txt", "美国 加州\nsecond line ignored\n");
  auto a = get(server.httpPort(), "/kvl/getMyArea.do?format");
  EXPECT_EQ(a.status, 200);
  // Compared byte by byte: each of the four Chinese characters takes two bytes in GBK, so with the
  // space the body has 9 bytes and no line end.
  EXPECT_EQ(a.body, std::string("\xC3\xC0\xB9\xFA \xBC\xD3\xD6\xDD"));
}

TEST(ContentPath, PlainSegmentsOnly) {
  const fs::path root = fs::temp_directory_path() / ("tessera-content-" + std::to_string(::getpid()));
  writeFile(root / "a/b.txt", "x");
  EXPECT_TRUE(httpsvc::resolveContentPath(root, "/a/b.txt"));
  // Several of these, such as /a//b.txt and /a/./b.txt, would lead the file system to the existing
  // file, so they must be refused for their form.
  for (const char* bad : {"", "/", "a/b.txt", "/a//b.txt", "/a/./b.txt", "/a/../a/b.txt", "/a/b.txt/", "/a\\b.txt"})
    EXPECT_FALSE(httpsvc::resolveContentPath(root, bad)) << bad;
  // Length 9 keeps the zero byte after the 8 characters; without it this would be the valid path
  // from above.
  EXPECT_FALSE(httpsvc::resolveContentPath(root, std::string("/a/b.txt\0", 9)));
  fs::remove_all(root);
}

}  // namespace
