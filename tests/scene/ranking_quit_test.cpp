// Quitting while the ranking server trickles its answer: the app ends at once instead of waiting
// for the exchange, which no time-out of its own would end soon (a byte every half second is never
// silent for the client's time-outs, and the test sets the overall deadline to an hour).
#include <sys/socket.h>

#include <atomic>

#include "driver_session.h"
#include "tests/net/local_servers.h"

namespace {

TEST(RankingQuit, QuitEndsTheAppWhileTheRankingServerTricklesAnAnswer) {
  std::atomic<bool> asked{false}, cut{false};
  nettest::TcpPeer trickle([&](int fd, nettest::TcpPeer& p) {
    char request[64];
    if (::recv(fd, request, sizeof request, 0) <= 0) return;
    asked = true;
    // A reply length the client accepts (the same either byte order), then its bytes one by one.
    const unsigned char length[4] = {0x00, 0x01, 0x01, 0x00};
    nettest::TcpPeer::writeAll(fd, std::string(reinterpret_cast<const char*>(length), 4));
    while (p.pause(500)) {
      if (::send(fd, "v", 1, MSG_NOSIGNAL) != 1) {
        cut = true;
        return;
      }
    }
  });
  // The HTTP services point at a port nothing listens on, so the app asks no server but ours.
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(nettest::freeTcpPort());
  nettest::TempDir dir;
  dir.write("settings.json", "{\"ranking_server\": \"127.0.0.1\", \"ranking_port\": " + std::to_string(trickle.port()) +
                                 ", \"ranking_deadline_ms\": 3600000, \"share_server\": \"" + nowhere +
                                 "\", \"ads_server\": \"" + nowhere + "\", \"level_server\": \"" + nowhere +
                                 "/\", \"region_server\": \"" + nowhere + "\"}");
  // A new install registers with the ranking service at start-up.
  tessera_test::DriverSession s({"--settings", dir.path() + "/settings.json"});
  for (int i = 0; i < 500 && !asked.load(); ++i) {
    s.ok("frames 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(asked.load()) << "the registration reached the server";
  s.ok("frames 60");  // the reply is under way
  EXPECT_FALSE(cut.load());

  s.send("quit");
  // Bounded for a loaded machine; without the abort the app would wait for the whole hour.
  EXPECT_EQ(s.finishWithin(5000), 0) << "the app did not end while the ranking server trickled";
  for (int i = 0; i < 500 && !cut.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(cut.load()) << "the exchange was closed by the app";
}

}  // namespace
