#pragma once
// Plain socket helpers and the TCP connect with a time-out. Sockets are non-blocking; every wait
// is bounded by the caller's time-out on the monotonic clock (net/swl_clock.h).
#include <cstdint>
#include <string>

#include "net/swl_address.h"

class CSWL_TCP_Handle;

// A use count of the library; the first SWL_Init makes a write to a closed connection an error
// instead of a signal that ends the process.
void SWL_Init();
void SWL_Quit();

// For the app's quit, at once and for good: every wait of the library (a connect, a send, a
// receive, a DNS answer) ends now and every later call fails at once, so no worker is held on a
// server while the process exits, whatever the server does.
void SWL_AbortAll();
bool SWL_Aborted();

int SWL_Closesocket(int fd);
int SWL_TCP_Shutdown(int fd);
// True for the error numbers of an operation that would have to wait.
bool SWL_EWOULDBLOCK(int err);
// Prints "file function line " and the system error text of errno.
void SWL_PrintError(const char* file, const char* function, int line);
#define SWL_PRINT_ERROR() SWL_PrintError(__FILE__, __func__, __LINE__)

// A non-blocking stream socket of the family with the reuse-address option; -1 on failure.
int SWL_TCP_CreateSocket(int family);

// The outcomes of a connect with time-out.
enum class SWL_ConnectResult { Connected, Failed, TimedOut, NotYet };
// Connects fd to the address within timeoutMs (0: starts the connect only and answers NotYet
// unless it completed at once). A connect counts only when the socket reports no pending error.
SWL_ConnectResult SWL_TCP_ConnectWithTimeout(int fd, const SWL_SockAddr& address, unsigned int timeoutMs);

// Waits until fd is readable (events POLLIN) or writable (POLLOUT), up to timeoutMs (-1: no
// limit). Answers the poll result: >0 ready, 0 time-out, -1 error or aborted (errno ECANCELED).
// Signals do not shorten it; SWL_AbortAll does.
int SWL_WaitFd(int fd, short events, int64_t timeoutMs);

// Resolves host (GetAvalidIpAddr), connects within timeoutMs and answers a new connected handle,
// or null. The local port is not used.
CSWL_TCP_Handle* SWL_TCP_Connect1(int port, const std::string& host, int localPort, unsigned int timeoutMs);
// The same for an address as a number (network order) and a port, and for "a.b.c.d:port".
CSWL_TCP_Handle* SWL_TCP_Connect(uint32_t addressNet, int port, unsigned int timeoutMs);
CSWL_TCP_Handle* SWL_TCP_Connect(const std::string& addressAndPort, unsigned int timeoutMs);
