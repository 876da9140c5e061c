// Quitting while a level-pack server trickles its answer: the app ends at once instead of waiting
// for the transfer, which no time-out of its own would end soon (one byte every half second is
// never silent, and the test sets the overall deadline to an hour).
#include <sys/socket.h>

#include <atomic>
#include <filesystem>

#include "driver_session.h"
#include "packs_session.h"
#include "tests/net/local_servers.h"

namespace {
namespace fs = std::filesystem;

TEST(PacksQuit, QuitEndsTheAppWhileAServerTricklesAnAnswer) {
  std::atomic<bool> asked{false}, cut{false};
  nettest::TcpPeer trickle([&](int fd, nettest::TcpPeer& p) {
    asked = true;
    nettest::TcpPeer::writeAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
    while (p.pause(500)) {
      if (::send(fd, "v", 1, MSG_NOSIGNAL) != 1) {
        cut = true;
        return;
      }
    }
  });
  nettest::TempDir dir;
  dir.write("settings.json", "{\"level_server\": \"http://127.0.0.1:" + std::to_string(trickle.port()) +
                                 "/\", \"http_deadline_ms\": 3600000}");
  tessera_test::DriverSession s({"--settings", dir.path() + "/settings.json", "--time", std::to_string(packstest::kDay1)});
  // The hex level selection makes the day's first check of its pack.
  s.ok("hex-levels");
  for (int i = 0; i < 1000 && !asked.load(); ++i) {
    s.ok("frames 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(asked.load()) << "the check reached the server";
  s.ok("frames 60");  // the transfer is under way
  EXPECT_FALSE(cut.load());

  s.send("quit");
  // Bounded for a loaded machine; without the abort the app would wait for the whole hour.
  EXPECT_EQ(s.finishWithin(20000), 0) << "the app did not end while the server trickled";
  for (int i = 0; i < 500 && !cut.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(cut.load()) << "the transfer was closed by the app";
}

}  // namespace
