// A headless run (every test, benchmark and screenshot) asks only the servers its settings name:
// the built-in addresses are fixed ports on the machine, which something else may hold and answer.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "driver_session.h"
#include "tests/net/local_servers.h"

namespace {

// The warning and error lines of the app's log that hold text.
std::vector<std::string> WarningsWith(const std::string& log, const std::string& text) {
  std::vector<std::string> out;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);)
    if ((line.rfind("W/", 0) == 0 || line.rfind("E/", 0) == 0) && line.find(text) != std::string::npos)
      out.push_back(line);
  return out;
}

// Start-up, the menu and the hex levels (which look for a level pack), with the app's workers
// given real time to ask what they ask at start.
void RunAWhile(tessera_test::DriverSession& s, const std::function<bool()>& done = {}) {
  s.ok("frames 30");
  s.ok("hex-levels");
  for (int i = 0; i < 100 && !(done && done()); ++i) {
    s.ok("frames 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST(HeadlessServers, WithoutSettingsNoServerIsAsked) {
  nettest::TempDir data;
  {
    tessera_test::DriverSession s({}, data.path());
    RunAWhile(s);
    EXPECT_EQ(s.finish(), 0);
  }
  const std::string log = data.path() + "/tessera.log";
  for (const char* asked : {"GET to", "127.0.0.1", "fallback address"})
    EXPECT_TRUE(WarningsWith(log, asked).empty()) << asked << ": " << WarningsWith(log, asked).front();
  EXPECT_FALSE(WarningsWith(log, "no ranking server set").empty()) << "the ranking client was given a server";
}

TEST(HeadlessServers, TheServersTheSettingsNameAreAsked) {
  std::atomic<int> http{0}, frames{0};
  // One listener for every service: HTTP requests get a 404, framed ones are counted and closed.
  nettest::TcpPeer peer([&](int fd, nettest::TcpPeer& self) {
    char head[4] = {};
    for (int got = 0; got < 4 && self.pause(1);) {
      const ssize_t n = recv(fd, head + got, 4 - got, MSG_DONTWAIT);
      if (n == 0) break;
      if (n > 0) got += int(n);
    }
    if (std::string(head, 4) == "GET ") {
      ++http;
      nettest::TcpPeer::writeAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else {
      ++frames;
    }
  });
  const std::string port = std::to_string(peer.port()), base = "\"http://127.0.0.1:" + port + "\"";
  nettest::TempDir data;
  data.write("settings.json", "{\"share_server\": " + base + ", \"ads_server\": " + base + ", \"region_server\": " +
                                  base + ", \"level_server\": " + base + ", \"ranking_server\": \"127.0.0.1\", " +
                                  "\"ranking_port\": " + port + ", \"param_server\": \"127.0.0.1\", \"param_port\": " +
                                  port + "}");
  tessera_test::DriverSession s({}, data.path());
  RunAWhile(s, [&] { return http > 0 && frames > 0; });
  EXPECT_GT(http.load(), 0) << "no HTTP service named was asked";
  EXPECT_GT(frames.load(), 0) << "no framed service named was asked";
  EXPECT_EQ(s.finish(), 0);
}

}  // namespace
