// The library-wide abort of the app's quit, against peers on 127.0.0.1 that never let a wait end
// by themselves: every wait under way ends and every later call fails at once. The abort cannot be
// undone, so it has this program to itself.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "net/swl_address.h"
#include "net/swl_socket.h"
#include "net/swl_tcp_handle.h"
#include "tests/net/local_servers.h"

using nettest::TcpPeer;

namespace {
constexpr unsigned int kLong = 30000;

SWL_TCP_HandlePtr connectTo(int port, unsigned int timeoutMs = 1000) {
  return SWL_TCP_HandlePtr(SWL_TCP_Connect1(port, "127.0.0.1", 0, timeoutMs));
}

// Holds the connection open and silent, reading nothing, until the peer is stopped.
void stall(int, TcpPeer& p) {
  while (p.pause(1000)) {
  }
}

// One byte every 100 ms: never silent long enough for a time-out of a second.
void trickle(int fd, TcpPeer& p) {
  while (p.pause(100)) TcpPeer::writeAll(fd, "x");
}

}  // namespace

TEST(TcpAbort, EveryWaitEndsAndEveryLaterCallFailsAtOnce) {
  SWL_Init();
  TcpPeer silent(stall), trickling(trickle), accepting(stall);
  TcpPeer queueFull(stall, /*accept=*/false);
  SWL_TCP_HandlePtr queueTaker = connectTo(queueFull.port());  // takes the only place in its queue
  ASSERT_NE(queueTaker, nullptr);

  SWL_TCP_HandlePtr toSilent = connectTo(silent.port()), toTrickling = connectTo(trickling.port()),
                    notRead = connectTo(silent.port());
  ASSERT_NE(toSilent, nullptr);
  ASSERT_NE(toTrickling, nullptr);
  ASSERT_NE(notRead, nullptr);

  // Waits that nothing but the abort ends soon: silence time-outs and deadlines of half a minute
  // (bounded all the same, so a failing run ends too).
  const std::string big(64 << 20, 'b');  // far more than the socket buffers take
  struct Wait {
    const char* name;
    std::function<int()> run;
    int expected;
  };
  std::vector<Wait> waits = {
      {"a receive from a silent peer",
       [&] {
         char buf[16];
         return toSilent->RecvAll(buf, sizeof buf, kLong);
       },
       -1},
      {"a receive from a trickling peer",
       [&] {
         std::vector<char> buf(1 << 20);
         return toTrickling->RecvAll(buf.data(), buf.size(), 1000, SWL_Deadline::in(kLong));
       },
       -1},
      {"a send to a peer that reads nothing", [&] { return notRead->SendAll(big.data(), big.size(), kLong); }, -1},
      {"a connect to a listener that never accepts",
       [&] { return connectTo(queueFull.port(), kLong) == nullptr ? -1 : 0; }, -1},
  };
  std::vector<std::future<int>> running;
  for (auto& w : waits) running.push_back(std::async(std::launch::async, w.run));
  for (size_t i = 0; i < waits.size(); ++i)
    ASSERT_EQ(running[i].wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << waits[i].name << " ended before the abort";

  SWL_AbortAll();
  EXPECT_TRUE(SWL_Aborted());
  // A generous bound for a loaded machine; without the abort none of them ends before kLong.
  for (size_t i = 0; i < waits.size(); ++i) {
    ASSERT_EQ(running[i].wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << waits[i].name << " still waits after the abort";
    EXPECT_EQ(running[i].get(), waits[i].expected) << waits[i].name;
  }
  EXPECT_TRUE(toSilent->broken());
  EXPECT_TRUE(notRead->broken());

  // Later calls fail without waiting, even where the network would serve them.
  EXPECT_EQ(connectTo(accepting.port()), nullptr);
  EXPECT_EQ(SWL_TCP_Connect("127.0.0.1:" + std::to_string(accepting.port()), 1000), nullptr);
  char buf[4];
  EXPECT_EQ(toTrickling->Recv(buf, sizeof buf), -1) << "bytes are there, yet nothing is taken";
  EXPECT_EQ(toTrickling->RecvAll(buf, sizeof buf, 1000), -1);
  EXPECT_EQ(queueTaker->Send("abcd", 4), -1);
  EXPECT_EQ(queueTaker->SendAll("abcd", 4, 1000), -1);
  EXPECT_EQ(SWL_WaitFd(queueTaker->fd(), POLLOUT, 1000), -1) << "a writable socket still reports the abort";
  SWL_Quit();
}
