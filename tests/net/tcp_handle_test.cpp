// TCP connect with time-out and the send and receive loops of the handle, against peers on
// 127.0.0.1: a closed port, a listener that never accepts, peers that pause, close or stall.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "net/swl_address.h"
#include "net/swl_clock.h"
#include "net/swl_socket.h"
#include "net/swl_tcp_handle.h"
#include "tests/net/local_servers.h"

using nettest::TcpPeer;

namespace {
uint64_t now() { return KVL_CLIENT_LIB::GetTickCount(); }

SWL_TCP_HandlePtr connectTo(int port, unsigned int timeoutMs = 1000) {
  return SWL_TCP_HandlePtr(SWL_TCP_Connect1(port, "127.0.0.1", 0, timeoutMs));
}

void noScript(int, TcpPeer&) {}
}  // namespace

TEST(TcpConnect, ClosedPortIsAFailureNotAConnection) {
  // The refused attempt leaves the socket writable with an error pending; that is no connection.
  const int port = nettest::freeTcpPort();
  EXPECT_EQ(connectTo(port), nullptr);

  const int fd = SWL_TCP_CreateSocket(AF_INET);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(SWL_TCP_ConnectWithTimeout(fd, SWL_SockAddr::ipv4(SWL_inet_addr("127.0.0.1"), port), 1000),
            SWL_ConnectResult::Failed);
  close(fd);
}

TEST(TcpConnect, ConnectsByNameNumberAndTextAndKnowsItsPeer) {
  TcpPeer peer(noScript);
  for (auto* h : {SWL_TCP_Connect1(peer.port(), "localhost", 0, 1000),
                  SWL_TCP_Connect(SWL_inet_addr("127.0.0.1"), peer.port(), 1000),
                  SWL_TCP_Connect("127.0.0.1:" + std::to_string(peer.port()), 1000)}) {
    SWL_TCP_HandlePtr handle(h);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->status(), CSWL_TCP_Handle::kConnected);
    std::string text;
    ASSERT_EQ(handle->GetPeerName(&text), 0);
    EXPECT_EQ(text, "127.0.0.1:" + std::to_string(peer.port()));
  }
  EXPECT_EQ(SWL_TCP_Connect("127.0.0.1", 1000), nullptr);          // no port
  EXPECT_EQ(SWL_TCP_Connect("127.0.0.1:0", 1000), nullptr);        // port out of range
  EXPECT_EQ(SWL_TCP_Connect1(peer.port(), "", 0, 1000), nullptr);  // no host
}

TEST(TcpConnect, AListenerThatNeverAnswersTimesOutOnTime) {
  TcpPeer listener(noScript, /*accept=*/false);
  SWL_TCP_HandlePtr first = connectTo(listener.port());  // takes the only place in its queue
  ASSERT_NE(first, nullptr);
  const uint64_t start = now();
  EXPECT_EQ(connectTo(listener.port(), 300), nullptr);
  const uint64_t spent = now() - start;
  EXPECT_GE(spent, 290u);
  EXPECT_LT(spent, 2000u);
}

TEST(TcpHandle, RecvAllWaitsThroughAPauseShorterThanTheTimeOut) {
  TcpPeer peer([](int fd, TcpPeer& p) {
    TcpPeer::writeAll(fd, std::string(60, 'a'));
    p.pause(300);
    TcpPeer::writeAll(fd, std::string(40, 'b'));
    p.pause(1000);
  });
  SWL_TCP_HandlePtr h = connectTo(peer.port());
  ASSERT_NE(h, nullptr);
  char buf[100];
  ASSERT_EQ(h->RecvAll(buf, sizeof buf, 1000), 100);
  EXPECT_EQ(std::string(buf, 100), std::string(60, 'a') + std::string(40, 'b'));
}

TEST(TcpHandle, RecvAllReportsAPeerThatClosesEarly) {
  TcpPeer peer([](int fd, TcpPeer&) { TcpPeer::writeAll(fd, std::string(60, 'a')); });
  SWL_TCP_HandlePtr h = connectTo(peer.port());
  ASSERT_NE(h, nullptr);
  char buf[100];
  EXPECT_EQ(h->RecvAll(buf, sizeof buf, 2000), -1);
  EXPECT_EQ(h->Recv(buf, sizeof buf), -1);
}

TEST(TcpHandle, SilenceEndsRecvAllWithWhatArrived) {
  TcpPeer peer([](int fd, TcpPeer& p) {
    TcpPeer::writeAll(fd, "abc");
    p.pause(3000);
  });
  SWL_TCP_HandlePtr h = connectTo(peer.port());
  ASSERT_NE(h, nullptr);
  char buf[10];
  const uint64_t start = now();
  EXPECT_EQ(h->RecvAll(buf, sizeof buf, 200), 3);
  EXPECT_LT(now() - start, 2000u);
  EXPECT_EQ(h->Recv(buf, sizeof buf), 0);  // nothing there yet is no error
  EXPECT_FALSE(h->broken());
}

TEST(TcpHandle, ADeadlineEndsATricklingPeerWhateverTheSilenceTimeOut) {
  // One byte every 50 ms never lets a 1 s silence time-out run out; the deadline still ends it.
  TcpPeer peer([](int fd, TcpPeer& p) {
    for (int i = 0; i < 60 && p.pause(50); ++i) TcpPeer::writeAll(fd, "x");
  });
  SWL_TCP_HandlePtr h = connectTo(peer.port());
  ASSERT_NE(h, nullptr);
  char buf[100];
  const uint64_t start = now();
  const int got = h->RecvAll(buf, sizeof buf, 1000, SWL_Deadline::in(300));
  const uint64_t spent = now() - start;
  EXPECT_GE(got, 1);
  EXPECT_LT(got, 100);
  EXPECT_GE(spent, 290u);
  EXPECT_LT(spent, 1500u);
}

TEST(TcpDeadline, CutsSingleWaitsToWhatIsLeft) {
  EXPECT_EQ(SWL_Deadline::none().clampMs(5000), 5000u);
  EXPECT_FALSE(SWL_Deadline::none().passed());
  const SWL_Deadline soon = SWL_Deadline::in(200);
  EXPECT_LE(soon.clampMs(5000), 200u);
  EXPECT_GE(soon.clampMs(5000), 100u);
  EXPECT_EQ(soon.clampMs(50), 50u);
  const SWL_Deadline past{KVL_CLIENT_LIB::GetTickCount() - 1};
  EXPECT_TRUE(past.passed());
  EXPECT_EQ(past.clampMs(5000), 0u);
}

TEST(TcpHandle, SendAllDeliversEverything) {
  TcpPeer peer([](int fd, TcpPeer& p) { p.readAll(fd); });
  const std::string data(1 << 20, 'z');  // more than a socket buffer holds: the loop must wait
  {
    SWL_TCP_HandlePtr h = connectTo(peer.port());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->SendAll(data.data(), data.size(), 2000), int(data.size()));
  }
  for (int i = 0; i < 200 && peer.received().size() < data.size(); ++i) usleep(10000);
  EXPECT_EQ(peer.received().size(), data.size());
}

TEST(TcpHandle, SendAllOnABrokenHandleFailsWithoutSending) {
  TcpPeer peer([](int fd, TcpPeer&) {
    // Reset only once the client's first bytes came: a reset before the client has seen its
    // connect finish would make the connect itself fail on a slow machine.
    char c;
    recv(fd, &c, 1, 0);
    linger l{1, 0};  // close with a reset, so the next send fails hard
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  });
  SWL_TCP_HandlePtr h = connectTo(peer.port());
  ASSERT_NE(h, nullptr);
  const std::string chunk(1000, 'q');
  int r = 0;
  for (int i = 0; i < 100 && r >= 0; ++i) {
    r = h->SendAll(chunk.data(), chunk.size(), 500);
    usleep(10000);
  }
  ASSERT_EQ(r, -1);
  ASSERT_TRUE(h->broken());

  // Put a pipe where the socket was: a send that touched the descriptor would show up in it.
  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_NONBLOCK), 0);
  ASSERT_GE(dup2(pipeFds[1], h->fd()), 0);
  const uint64_t start = now();
  EXPECT_EQ(h->SendAll(chunk.data(), chunk.size(), 5000), -1);
  EXPECT_EQ(h->Send(chunk.data(), chunk.size()), -1);
  EXPECT_LT(now() - start, 1000u);
  char c;
  EXPECT_EQ(read(pipeFds[0], &c, 1) == 1 ? 1 : 0, 0) << "SendAll wrote to a broken handle";
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST(TcpAddress, TextAndNumbersRoundTrip) {
  uint32_t a = 0;
  int port = 0;
  ASSERT_TRUE(SWL_StringAddrToDigit("10.1.2.3:6600", &a, &port));
  EXPECT_EQ(port, 6600);
  EXPECT_EQ(SWL_DigitToStringAddr(a, port), "10.1.2.3:6600");
  for (const char* bad : {"10.1.2.3", "10.1.2.3:", "10.1.2.3:70000", "10.1.2:80", "010.1.2.3:80", "host:80", ":80",
                          "10.1.2.3:8a"})
    EXPECT_FALSE(SWL_StringAddrToDigit(bad, &a, &port)) << bad;
  EXPECT_EQ(SWL_inet_addr("1.2.3.4.5"), INADDR_NONE);
  char small[8];
  EXPECT_EQ(SWL_inet_ntoa_r(SWL_inet_addr("100.100.100.100"), small, sizeof small), nullptr);
}
