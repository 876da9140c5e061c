#pragma once
// Socket addresses and the address helpers of the socket library. Every IPv4 address held as a
// number is in network byte order (as in in_addr.s_addr); ports given as int are host order.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>

struct SWL_SockAddr {
  int family = AF_UNSPEC;  // AF_INET or AF_INET6
  socklen_t length = 0;    // of the sockaddr the fields below make
  uint16_t port = 0;       // network byte order
  in_addr v4{};
  in6_addr v6{};
  uint32_t flowInfo = 0;
  uint32_t scopeId = 0;

  // The system form, for connect() and friends; answers its length.
  socklen_t toSockaddr(sockaddr_storage& out) const;
  // From the system form; false for a family other than IPv4 and IPv6.
  bool fromSockaddr(const sockaddr* sa, socklen_t len);
  static SWL_SockAddr ipv4(uint32_t addressNet, int port);
};

// Dotted text to a number; false when the text is not exactly four decimal parts 0..255.
bool SWL_inet_aton(const char* text, uint32_t* addressNet);
// Dotted text to a number; INADDR_NONE when the text is not one.
uint32_t SWL_inet_addr(const char* text);
// A number as dotted text into buffer (at least 16 bytes); answers buffer, or null when too small.
char* SWL_inet_ntoa_r(uint32_t addressNet, char* buffer, size_t size);
std::string SWL_inet_ntoa(uint32_t addressNet);
// "a.b.c.d:port" to address and port; false unless both parts are well formed.
bool SWL_StringAddrToDigit(const std::string& text, uint32_t* addressNet, int* port);
// Address and port as "a.b.c.d:port".
std::string SWL_DigitToStringAddr(uint32_t addressNet, int port);

// Asks the system resolver (stream socket, TCP, address-configured flag) and takes the first IPv4
// or IPv6 answer; a dotted address is taken as it is. True when an address was found.
bool GetAvalidIpAddr(const std::string& host, int port, SWL_SockAddr* out);
