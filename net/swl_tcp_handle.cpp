#include "net/swl_tcp_handle.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "net/swl_address.h"
#include "net/swl_socket.h"

namespace {
// Serves both ends of the connection, for IPv4 only: another family answers -1. Either output
// pointer may be null, and on failure neither output is written.
int nameOf(int fd, bool peer, uint32_t* addressNet, int* port) {
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  const int r = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&ss), &len)
                     : getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len);
  SWL_SockAddr a;
  if (r != 0 || !a.fromSockaddr(reinterpret_cast<sockaddr*>(&ss), len) || a.family != AF_INET) return -1;
  if (addressNet) *addressNet = a.v4.s_addr;
  if (port) *port = ntohs(a.port);
  return 0;
}

int nameText(int fd, bool peer, std::string* text) {
  uint32_t a = 0;
  int p = 0;
  if (nameOf(fd, peer, &a, &p) != 0) return -1;
  if (text) *text = SWL_DigitToStringAddr(a, p);
  return 0;
}

// How long to wait for the socket: the rest of the silence time-out or of the deadline, whichever
// ends first (-1: no limit). Answers false once either has run out.
bool waitBudget(uint64_t lastProgress, unsigned int timeoutMs, const SWL_Deadline& deadline, int64_t* waitMs) {
  // The shorter limit wins: with a 5000 ms time-out, 2000 ms of silence so far and 1000 ms left to
  // the deadline, the answer is 1000. With neither limit it stays -1, which SWL_WaitFd takes as no
  // limit.
  int64_t budget = -1;
  if (timeoutMs != 0) {
    const uint64_t spent = KVL_CLIENT_LIB::GetTickCount() - lastProgress;
    if (spent >= timeoutMs) return false;
    budget = int64_t(timeoutMs - spent);
  }
  if (deadline.isSet()) {
    const uint64_t left = deadline.remainingMs();
    if (left == 0) return false;
    budget = budget < 0 ? int64_t(left) : std::min<int64_t>(budget, int64_t(left));
  }
  *waitMs = budget;
  return true;
}
}  // namespace

int CSWL_Sock_Handle::GetSockName(uint32_t* addressNet, int* port) const { return nameOf(fd_, false, addressNet, port); }

int CSWL_Sock_Handle::GetSockName(std::string* text) const { return nameText(fd_, false, text); }

void CSWL_Sock_Handle::Release() { delete this; }

CSWL_Sock_Handle::~CSWL_Sock_Handle() {
  if (fd_ >= 0) SWL_Closesocket(fd_);
}

void CSWL_TCP_Handle::Release() {
  // The shutdown has to come before delete, because the destructor closes the descriptor.
  if (status_ == kConnected) SWL_TCP_Shutdown(fd_);
  status_ = kNotConnected;
  delete this;
}

int CSWL_TCP_Handle::Send(const void* data, size_t length) {
  if (SWL_Aborted()) {
    broken_ = true;
    return -1;
  }
  for (;;) {
    const ssize_t n = send(fd_, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (SWL_EWOULDBLOCK(errno)) return 0;
    broken_ = true;
    return -1;
  }
}

int CSWL_TCP_Handle::SendAll(const void* data, size_t length, unsigned int timeoutMs, SWL_Deadline deadline) {
  const auto* p = static_cast<const char*>(data);
  size_t sent = 0;
  uint64_t lastProgress = KVL_CLIENT_LIB::GetTickCount();
  while (sent < length) {
    if (SWL_Aborted()) broken_ = true;
    if (broken_) return -1;
    const ssize_t n = send(fd_, p + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += size_t(n);
      lastProgress = KVL_CLIENT_LIB::GetTickCount();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && !SWL_EWOULDBLOCK(errno)) {
      broken_ = true;
      SWL_PrintError(__FILE__, "SendAll", __LINE__);
      return -1;
    }
    int64_t waitMs = 0;
    if (!waitBudget(lastProgress, timeoutMs, deadline, &waitMs)) break;
    SWL_WaitFd(fd_, POLLOUT, waitMs);
  }
  return static_cast<int>(sent);
}

int CSWL_TCP_Handle::Recv(void* buffer, size_t length) {
  if (SWL_Aborted()) {
    broken_ = true;
    return -1;
  }
  for (;;) {
    const ssize_t n = recv(fd_, buffer, length, MSG_DONTWAIT);
    if (n > 0) return static_cast<int>(n);
    if (n == 0) return length == 0 ? 0 : -1;
    if (errno == EINTR) continue;
    if (SWL_EWOULDBLOCK(errno)) return 0;
    broken_ = true;
    return -1;
  }
}

int CSWL_TCP_Handle::RecvAll(void* buffer, size_t length, unsigned int timeoutMs, SWL_Deadline deadline) {
  auto* p = static_cast<char*>(buffer);
  size_t got = 0;
  uint64_t lastProgress = KVL_CLIENT_LIB::GetTickCount();
  while (got < length) {
    // Nothing more is taken once the library is aborted: the exchange is over, as if closed.
    if (SWL_Aborted()) {
      broken_ = true;
      return -1;
    }
    const ssize_t n = recv(fd_, p + got, length - got, MSG_DONTWAIT);
    if (n > 0) {
      got += size_t(n);
      lastProgress = KVL_CLIENT_LIB::GetTickCount();
      continue;
    }
    if (n == 0) return -1;  // the peer closed
    if (errno == EINTR) continue;
    if (!SWL_EWOULDBLOCK(errno)) {
      broken_ = true;
      break;
    }
    int64_t waitMs = 0;
    if (!waitBudget(lastProgress, timeoutMs, deadline, &waitMs)) break;
    SWL_WaitFd(fd_, POLLIN, waitMs);
  }
  return static_cast<int>(got);
}

int CSWL_TCP_Handle::GetPeerName(uint32_t* addressNet, int* port) const { return nameOf(fd_, true, addressNet, port); }

int CSWL_TCP_Handle::GetPeerName(std::string* text) const { return nameText(fd_, true, text); }
