/*
 * Looks names up through getaddrinfo and yields one IPv4 address in network order.
 * SWL_Gethostbyname3 takes dotted text directly and passes other names to SWL_SystemResolve4,
 * which picks the first usable address and lets SWL_DecodeAliasAddress translate it if the
 * canonical name carries a key.
 */
#include "net/system_resolver.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "net/swl_address.h"

namespace {
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

uint8_t SWL_AliasSubstitute(uint16_t key, uint8_t encoded) {
  // For key 0x0102 and byte 0x03: 0x03 ^ 0x02 is 1, times 167 is 167, plus 0x01 gives 168.
  return uint8_t(((encoded ^ (key & 0xff)) * 167 + (key >> 8)) & 0xff);
}

bool SWL_DecodeAliasAddress(const std::string& alias, uint32_t* addressNet) {
  const size_t markerLength = std::strlen(kAliasMarker);
  if (addressNet == nullptr || alias.size() < markerLength + 4 || alias.compare(0, markerLength, kAliasMarker) != 0)
    return false;
  uint16_t key = 0;
  for (size_t i = markerLength; i < markerLength + 4; ++i) {
    const int v = hexValue(alias[i]);
    if (v < 0) return false;
    // Each digit shifts in four bits, the first ending up highest: "01a2" gives 0x01a2. The
    // address is not touched until all four digits have proved valid.
    key = uint16_t(key << 4 | v);
  }
  uint8_t bytes[4];
  std::memcpy(bytes, addressNet, 4);
  for (uint8_t& b : bytes) b = SWL_AliasSubstitute(key, b);
  std::memcpy(addressNet, bytes, 4);
  return true;
}

uint32_t SWL_SystemResolve4(const std::string& name) {
  if (name.empty()) return 0;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  // Without this flag ai_canonname stays null and no alias would be decoded. getaddrinfo fills it
  // in the first entry only, hence the use of list, not ai, further down.
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0 || list == nullptr) return 0;
  uint32_t address = 0;
  for (addrinfo* ai = list; ai != nullptr; ai = ai->ai_next) {
    if (ai->ai_family != AF_INET || ai->ai_addrlen < socklen_t(sizeof(sockaddr_in))) continue;
    sockaddr_in sin;
    std::memcpy(&sin, ai->ai_addr, sizeof sin);
    address = sin.sin_addr.s_addr;
    break;
  }
  if (address != 0 && list->ai_canonname != nullptr) SWL_DecodeAliasAddress(list->ai_canonname, &address);
  freeaddrinfo(list);
  return address;
}

uint32_t SWL_Gethostbyname3(const std::string& name) {
  uint32_t dotted = 0;
  if (SWL_inet_aton(name.c_str(), &dotted)) return dotted;
  return SWL_SystemResolve4(name);
}
