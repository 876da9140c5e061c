#include "net/swl_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#ifndef __EMSCRIPTEN__
#include <sys/eventfd.h>
#endif
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "net/name_route.h"
#include "net/swl_clock.h"
#include "net/swl_tcp_handle.h"

namespace {
std::mutex g_initMutex;
int g_initCount = 0;
std::atomic<bool> g_aborted{false};

// Readable once the library is aborted, and from then on (it is never read), so a wait that
// polls it as well as its own socket wakes at once, even when it began just before the abort.
// -1 when the system gave none: waits then look at the flag every kAbortPollMs.
int abortFd() {
#ifdef __EMSCRIPTEN__
  return -1;  // (a web page has no event counters)
#else
  static const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return fd;
#endif
}
constexpr int kAbortPollMs = 200;
}  // namespace

void SWL_AbortAll() {
  g_aborted.store(true);
  const uint64_t one = 1;
  if (abortFd() >= 0) (void)!write(abortFd(), &one, sizeof one);
}

bool SWL_Aborted() { return g_aborted.load(); }

void SWL_Init() {
  std::lock_guard<std::mutex> lock(g_initMutex);
  // The signal setting belongs to the whole process, and SWL_Quit lowers the count without
  // restoring it.
  if (g_initCount++ == 0) signal(SIGPIPE, SIG_IGN);
}

void SWL_Quit() {
  std::lock_guard<std::mutex> lock(g_initMutex);
  if (g_initCount > 0) --g_initCount;
}

int SWL_Closesocket(int fd) { return fd < 0 ? -1 : close(fd); }

int SWL_TCP_Shutdown(int fd) { return fd < 0 ? -1 : shutdown(fd, SHUT_RDWR); }

bool SWL_EWOULDBLOCK(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINPROGRESS; }

// strerror_r is GNU's (answering the text) or POSIX's (answering 0 and filling the buffer).
const char* errorText(const char* gnu, const char*) { return gnu; }
const char* errorText(int, const char* buffer) { return buffer; }

void SWL_PrintError(const char* file, const char* function, int line) {
  const int err = errno;
  char text[128] = {0};
  std::fprintf(stderr, "%s %s %d %s\n", file, function, line, errorText(strerror_r(err, text, sizeof text), text));
}

int SWL_TCP_CreateSocket(int family) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SWL_PrintError(__FILE__, "_SWL_TCP_CreateSocket", __LINE__);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL, 0);
#ifdef __EMSCRIPTEN__
  // A page's sockets are WebSockets, which take no socket options.
  const bool optionsSet = true;
#else
  const int on = 1;
  const bool optionsSet = setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
#endif
  if (!optionsSet || flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    SWL_PrintError(__FILE__, "_SWL_TCP_CreateSocket", __LINE__);
    close(fd);
    return -1;
  }
  return fd;
}

int SWL_WaitFd(int fd, short events, int64_t timeoutMs) {
  const uint64_t start = KVL_CLIENT_LIB::GetTickCount();
  const int wake = abortFd();
  for (;;) {
    if (SWL_Aborted()) {
      errno = ECANCELED;
      return -1;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      const uint64_t spent = KVL_CLIENT_LIB::GetTickCount() - start;
      wait = spent >= uint64_t(timeoutMs) ? 0 : static_cast<int>(uint64_t(timeoutMs) - spent);
    }
    if (wake < 0 && (wait < 0 || wait > kAbortPollMs)) wait = kAbortPollMs;
    pollfd p[2] = {{fd, events, 0}, {wake, POLLIN, 0}};
    const int r = poll(p, wake >= 0 ? 2 : 1, wait);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return r;
    if (SWL_Aborted()) continue;
    if (r > 0) return (p[0].revents != 0) ? 1 : 0;
#ifdef __EMSCRIPTEN__
    // A page's poll never waits (its sockets move only when the page's main thread runs): the
    // wait is slept here in short steps instead of spun.
    if (wait != 0) usleep(5000);
#endif
    // A slice of the abort check ended, not the caller's time: wait on while it lasts.
    if (wake < 0 && (timeoutMs < 0 || KVL_CLIENT_LIB::GetTickCount() - start < uint64_t(timeoutMs))) continue;
    return 0;
  }
}

SWL_ConnectResult SWL_TCP_ConnectWithTimeout(int fd, const SWL_SockAddr& address, unsigned int timeoutMs) {
  sockaddr_storage ss;
  const socklen_t len = address.toSockaddr(ss);
  if (fd < 0 || len == 0 || SWL_Aborted()) return SWL_ConnectResult::Failed;
  int r;
  do {
    r = connect(fd, reinterpret_cast<const sockaddr*>(&ss), len);
  } while (r != 0 && errno == EINTR);
  if (r == 0 || errno == EISCONN) return SWL_ConnectResult::Connected;
  if (errno != EINPROGRESS && errno != EAGAIN && errno != EALREADY) return SWL_ConnectResult::Failed;
  if (timeoutMs == 0) return SWL_ConnectResult::NotYet;

  const int ready = SWL_WaitFd(fd, POLLOUT, timeoutMs);
  if (ready == 0) return SWL_ConnectResult::TimedOut;
  if (ready < 0) return SWL_ConnectResult::Failed;
  // Writable also means "the attempt is over", refused or unreachable included: only a socket
  // without a pending error is connected.
  int err = 0;
  socklen_t errLen = sizeof err;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) != 0 || err != 0) {
    errno = err;
    return SWL_ConnectResult::Failed;
  }
  return SWL_ConnectResult::Connected;
}

namespace {
// The descriptor passes to the handle only once connected; otherwise it is closed here. NotYet is
// treated like a failure, so a timeoutMs of 0 gives a handle only when the connect completes at
// once.
CSWL_TCP_Handle* connectTo(const SWL_SockAddr& address, unsigned int timeoutMs) {
  const int fd = SWL_TCP_CreateSocket(address.family);
  if (fd < 0) return nullptr;
  const SWL_ConnectResult r = SWL_TCP_ConnectWithTimeout(fd, address, timeoutMs);
  if (r != SWL_ConnectResult::Connected) {
    close(fd);
    return nullptr;
  }
  return new CSWL_TCP_Handle(fd);
}
}  // namespace

CSWL_TCP_Handle* SWL_TCP_Connect1(int port, const std::string& host, int localPort, unsigned int timeoutMs) {
  (void)localPort;
  if (port < 1 || port > 65535) return nullptr;
  SWL_SockAddr address;
  if (!SWL_ResolveHost(host, port, &address)) return nullptr;
  return connectTo(address, timeoutMs);
}

CSWL_TCP_Handle* SWL_TCP_Connect(uint32_t addressNet, int port, unsigned int timeoutMs) {
  if (port < 1 || port > 65535) return nullptr;
  return connectTo(SWL_SockAddr::ipv4(addressNet, port), timeoutMs);
}

CSWL_TCP_Handle* SWL_TCP_Connect(const std::string& addressAndPort, unsigned int timeoutMs) {
  uint32_t address = 0;
  int port = 0;
  if (!SWL_StringAddrToDigit(addressAndPort, &address, &port)) return nullptr;
  return SWL_TCP_Connect(address, port, timeoutMs);
}
