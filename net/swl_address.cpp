/*
 * Converts addresses between the system's sockaddr forms, SWL_SockAddr and dotted text, and looks
 * up host names. Dotted text is parsed through SWL_inet_aton, so the helpers accept the same
 * strict form. Ports are swapped to network order when an int enters the structure, and copied
 * unswapped between the structure and a sockaddr.
 */
#include "net/swl_address.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>

socklen_t SWL_SockAddr::toSockaddr(sockaddr_storage& out) const {
  // Zeroing the whole storage leaves no stray bytes in the padding or unused fields. A family
  // other than the two below returns 0, which callers can take as no address.
  std::memset(&out, 0, sizeof out);
  if (family == AF_INET) {
    auto* sin = reinterpret_cast<sockaddr_in*>(&out);
    sin->sin_family = AF_INET;
    sin->sin_port = port;
    sin->sin_addr = v4;
    return sizeof(sockaddr_in);
  }
  if (family == AF_INET6) {
    auto* sin6 = reinterpret_cast<sockaddr_in6*>(&out);
    sin6->sin6_family = AF_INET6;
    sin6->sin6_port = port;
    sin6->sin6_addr = v6;
    sin6->sin6_flowinfo = flowInfo;
    sin6->sin6_scope_id = scopeId;
    return sizeof(sockaddr_in6);
  }
  return 0;
}

// The object is reset first, so a failed call leaves AF_UNSPEC rather than the earlier address.
// The length is checked per family before the full structure is read.
bool SWL_SockAddr::fromSockaddr(const sockaddr* sa, socklen_t len) {
  *this = SWL_SockAddr{};
  if (sa == nullptr) return false;
  if (sa->sa_family == AF_INET && len >= socklen_t(sizeof(sockaddr_in))) {
    sockaddr_in sin;
    // Copying into a local avoids relying on the alignment of the caller's pointer.
    std::memcpy(&sin, sa, sizeof sin);
    family = AF_INET;
    length = sizeof(sockaddr_in);
    port = sin.sin_port;
    v4 = sin.sin_addr;
    return true;
  }
  if (sa->sa_family == AF_INET6 && len >= socklen_t(sizeof(sockaddr_in6))) {
    sockaddr_in6 sin6;
    std::memcpy(&sin6, sa, sizeof sin6);
    family = AF_INET6;
    length = sizeof(sockaddr_in6);
    port = sin6.sin6_port;
    v6 = sin6.sin6_addr;
    flowInfo = sin6.sin6_flowinfo;
    scopeId = sin6.sin6_scope_id;
    return true;
  }
  return false;
}

SWL_SockAddr SWL_SockAddr::ipv4(uint32_t addressNet, int port) {
  SWL_SockAddr a;
  a.family = AF_INET;
  a.length = sizeof(sockaddr_in);
  // The cast keeps the low 16 bits, so port must already be within 0..65535.
  a.port = htons(static_cast<uint16_t>(port));
  a.v4.s_addr = addressNet;
  return a;
}

bool SWL_inet_aton(const char* text, uint32_t* addressNet) {
  // inet_pton, unlike inet_aton, refuses the short and octal forms ("1.2", "010.0.0.1"), so a
  // text means one address only.
  in_addr a{};
  if (text == nullptr || inet_pton(AF_INET, text, &a) != 1) return false;
  // Written only on success; a null addressNet makes the call a plain validity check.
  if (addressNet) *addressNet = a.s_addr;
  return true;
}

uint32_t SWL_inet_addr(const char* text) {
  uint32_t a = 0;
  return SWL_inet_aton(text, &a) ? a : INADDR_NONE;
}

char* SWL_inet_ntoa_r(uint32_t addressNet, char* buffer, size_t size) {
  in_addr a{};
  a.s_addr = addressNet;
  if (buffer == nullptr || inet_ntop(AF_INET, &a, buffer, static_cast<socklen_t>(size)) == nullptr) return nullptr;
  return buffer;
}

std::string SWL_inet_ntoa(uint32_t addressNet) {
  char buffer[INET_ADDRSTRLEN];
  return SWL_inet_ntoa_r(addressNet, buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

bool SWL_StringAddrToDigit(const std::string& text, uint32_t* addressNet, int* port) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 >= text.size() || text.size() - colon - 1 > 5) return false;
  int p = 0;
  for (size_t i = colon + 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    p = p * 10 + (text[i] - '0');
  }
  if (p < 1 || p > 65535) return false;
  uint32_t a = 0;
  if (!SWL_inet_aton(text.substr(0, colon).c_str(), &a)) return false;
  // Both outputs are written only after address and port have passed, so a failure leaves them
  // unchanged.
  if (addressNet) *addressNet = a;
  if (port) *port = p;
  return true;
}

std::string SWL_DigitToStringAddr(uint32_t addressNet, int port) {
  return SWL_inet_ntoa(addressNet) + ":" + std::to_string(port);
}

bool GetAvalidIpAddr(const std::string& host, int port, SWL_SockAddr* out) {
  if (out == nullptr || host.empty()) return false;
  uint32_t dotted = 0;
  if (SWL_inet_aton(host.c_str(), &dotted)) {
    *out = SWL_SockAddr::ipv4(dotted, port);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = AI_ADDRCONFIG;
  addrinfo* list = nullptr;
  // No service name is passed, so the answers carry no port; it is filled in below.
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || list == nullptr) return false;
  bool found = false;
  // Stops at the first usable answer, in the resolver's order. The answer is copied by value into
  // out, so it outlives freeaddrinfo.
  for (addrinfo* ai = list; ai != nullptr && !found; ai = ai->ai_next) {
    SWL_SockAddr a;
    if (!a.fromSockaddr(ai->ai_addr, ai->ai_addrlen)) continue;
    // A zero IPv4 answer carries no address of its own.
    if (a.family == AF_INET && a.v4.s_addr == 0) continue;
    a.port = htons(static_cast<uint16_t>(port));
    *out = a;
    found = true;
  }
  freeaddrinfo(list);
  return found;
}
