#include "net/dns_message.h"

#include <cstring>

namespace {
constexpr size_t kHeaderSize = 12;
constexpr size_t kMaxName = 255;
constexpr uint16_t kTypeA = 1;
constexpr uint16_t kClassIn = 1;

uint16_t read16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v & 0xff));
}

// Checks the name starting at start; answers the position after it where it stands (a pointer
// ends the name in place after two bytes).
bool walkName(const uint8_t* data, size_t length, size_t start, size_t* end) {
  size_t pos = start;
  size_t segmentStart = start;  // where the labels read since the last jump begin
  size_t nameBytes = 0;
  bool jumped = false;
  for (;;) {
    if (pos >= length) return false;
    const uint8_t len = data[pos];
    if (len == 0) {
      if (!jumped) *end = pos + 1;
      return nameBytes + 1 <= kMaxName;
    }
    if ((len & 0xc0) == 0xc0) {
      if (pos + 1 >= length) return false;
      const size_t target = size_t(((len & 0x3f) << 8) | data[pos + 1]);
      // Only to a name that starts before every byte read so far: each jump lands strictly
      // earlier than the last, so no name can lead back into itself.
      if (target >= segmentStart) return false;
      if (!jumped) *end = pos + 2;
      jumped = true;
      pos = segmentStart = target;
      continue;
    }
    if ((len & 0xc0) != 0) return false;  // the reserved label kinds
    nameBytes += size_t(len) + 1;
    if (nameBytes > kMaxName) return false;
    if (pos + 1 + len > length) return false;
    pos += 1 + size_t(len);
  }
}
}  // namespace

bool ParseDomainName(const std::string& name, std::vector<uint8_t>* out) {
  if (name.empty() || out == nullptr) return false;
  std::vector<uint8_t> form;
  size_t start = 0;
  for (;;) {
    const size_t dot = name.find('.', start);
    const size_t end = dot == std::string::npos ? name.size() : dot;
    const size_t len = end - start;
    if (len == 0 || len > 63) return false;
    form.push_back(uint8_t(len));
    form.insert(form.end(), name.begin() + long(start), name.begin() + long(end));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  form.push_back(0);
  if (form.size() > kMaxName) return false;
  *out = std::move(form);
  return true;
}

std::vector<uint8_t> BuildDnsQuery(uint16_t id, const std::string& name) {
  std::vector<uint8_t> qname;
  if (!ParseDomainName(name, &qname)) return {};
  std::vector<uint8_t> q;
  q.reserve(kHeaderSize + qname.size() + 4);
  put16(q, id);
  put16(q, 0x0100);  // a standard query, recursion desired
  put16(q, 1);       // one question
  put16(q, 0);
  put16(q, 0);
  put16(q, 0);
  q.insert(q.end(), qname.begin(), qname.end());
  put16(q, kTypeA);
  put16(q, kClassIn);
  return q;
}

bool SkipDotted(const uint8_t* data, size_t length, size_t* pos) {
  if (data == nullptr || pos == nullptr) return false;
  size_t end = 0;
  if (!walkName(data, length, *pos, &end)) return false;
  *pos = end;
  return true;
}

DnsAnswer AnalyseDNSData(const uint8_t* data, size_t length, uint16_t expectedId, std::vector<uint32_t>* addresses) {
  if (data == nullptr || length < kHeaderSize) return DnsAnswer::Malformed;
  if (read16(data) != expectedId) return DnsAnswer::WrongId;
  const uint16_t flags = read16(data + 2);
  if ((flags & 0x8000) == 0) return DnsAnswer::WrongId;  // a query, not an answer
  const unsigned rcode = flags & 0x000f;
  if (rcode == 5) return DnsAnswer::Refused;
  if (rcode != 0) return DnsAnswer::Failed;
  const uint16_t questions = read16(data + 4);
  const uint16_t answers = read16(data + 6);
  if (answers == 0) return DnsAnswer::Failed;

  size_t pos = kHeaderSize;
  for (unsigned i = 0; i < questions; ++i) {
    if (!SkipDotted(data, length, &pos) || length - pos < 4) return DnsAnswer::Malformed;
    pos += 4;
  }
  std::vector<uint32_t> found;
  for (unsigned i = 0; i < answers; ++i) {
    if (!SkipDotted(data, length, &pos) || length - pos < 10) return DnsAnswer::Malformed;
    const uint16_t type = read16(data + pos);
    const uint16_t cls = read16(data + pos + 2);
    const uint16_t dataLength = read16(data + pos + 8);
    pos += 10;
    if (length - pos < dataLength) return DnsAnswer::Malformed;
    if (type == kTypeA && cls == kClassIn) {
      if (dataLength != 4) return DnsAnswer::Malformed;
      uint32_t a;
      std::memcpy(&a, data + pos, 4);  // already in network order
      found.push_back(a);
    }
    pos += dataLength;
  }
  if (found.empty()) return DnsAnswer::Failed;
  if (addresses) *addresses = std::move(found);
  return DnsAnswer::Ok;
}
