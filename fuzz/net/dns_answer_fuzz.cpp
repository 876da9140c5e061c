// Any datagram as a DNS answer: reading it never reads past it, and what it accepts holds together.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/dns_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint16_t id = size >= 2 ? uint16_t(data[0] << 8 | data[1]) : 0;
  std::vector<uint32_t> addresses;
  const DnsAnswer r = AnalyseDNSData(data, size, id, &addresses);
  // An accepted answer carries at least one address, and never more than its bytes could hold.
  if (r == DnsAnswer::Ok && (addresses.empty() || addresses.size() * 15 > size)) __builtin_trap();
  if (r != DnsAnswer::Ok && !addresses.empty()) __builtin_trap();
  for (size_t pos = 0; pos < size && pos < 64; ++pos) {
    size_t p = pos;
    if (SkipDotted(data, size, &p) && (p <= pos || p > size)) __builtin_trap();
  }
  return 0;
}
