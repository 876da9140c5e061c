// A client's WebSocket bytes, cut into reads any way. Arbitrary bytes: the reader never holds
// more than one frame header or one control frame it has not taken, and gives out no more data
// than came in. Frames a client may send, built from the input: the data stream and the pings'
// bodies come out exactly as sent, whatever the cuts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "services/websocket/ws_frame.h"

namespace {

using wsframe::StreamReader;
constexpr size_t kMaxData = 700;

struct Cuts {
  uint32_t state;
  size_t next(size_t left) {
    state = state * 1103515245u + 12345u;
    return std::min(left, size_t(1 + (state >> 16) % 300));
  }
};

void maskedFrame(std::vector<uint8_t>& out, uint8_t first, std::span<const uint8_t> payload, uint8_t seed) {
  out.push_back(first);
  const size_t n = payload.size();
  if (n < 126) {
    out.push_back(uint8_t(0x80 | n));
  } else {
    out.push_back(0x80 | 126);
    out.push_back(uint8_t(n >> 8));
    out.push_back(uint8_t(n));
  }
  const uint8_t mask[4] = {seed, uint8_t(seed * 3 + 1), uint8_t(seed * 7 + 2), uint8_t(seed ^ 0x5A)};
  out.insert(out.end(), mask, mask + 4);
  for (size_t i = 0; i < n; ++i) out.push_back(payload[i] ^ mask[i & 3]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool structured = data[0] & 1;
  Cuts cuts{data[1]};
  const std::span<const uint8_t> rest(data + 2, size - 2);

  std::vector<uint8_t> wire, wantStream;
  std::vector<std::vector<uint8_t>> wantPings;
  if (structured) {
    // Each step: a kind byte, a length byte, then that many payload bytes (from the input).
    bool inMessage = false;
    for (size_t at = 0; at + 2 <= rest.size();) {
      const uint8_t kind = rest[at];
      const size_t n = std::min<size_t>({rest[at + 1] * (kind & 0x10 ? 3u : 1u), rest.size() - at - 2, kMaxData});
      const auto payload = rest.subspan(at + 2, n);
      at += 2 + n;
      if (kind & 0x20 && n <= 125) {
        maskedFrame(wire, 0x89, payload, kind);
        wantPings.emplace_back(payload.begin(), payload.end());
        continue;
      }
      const bool fin = kind & 0x40;
      maskedFrame(wire, uint8_t((fin ? 0x80 : 0) | (inMessage ? 0x0 : 0x2)), payload, kind);
      inMessage = !fin;
      wantStream.insert(wantStream.end(), payload.begin(), payload.end());
    }
  } else {
    wire.assign(rest.begin(), rest.end());
  }

  StreamReader reader(kMaxData);
  std::vector<uint8_t> gotStream;
  std::vector<std::vector<uint8_t>> gotPings;
  size_t fed = 0;
  bool bad = false;
  while (fed < wire.size() && !bad) {
    const size_t n = cuts.next(wire.size() - fed);
    reader.feed(std::span(wire).subspan(fed, n));
    fed += n;
    while (!bad) {
      auto e = reader.next();
      if (e.kind == StreamReader::Event::kNeedMore) {
        if (reader.buffered() > 14 + 125) __builtin_trap();
        break;
      }
      if (e.kind == StreamReader::Event::kBad) bad = true;
      if (e.body.size() > 125) __builtin_trap();
      if (e.kind == StreamReader::Event::kPing) gotPings.push_back(e.body);
      // The caller takes the stream as it grows.
      auto& s = reader.stream();
      gotStream.insert(gotStream.end(), s.begin(), s.end());
      s.clear();
      if (gotStream.size() > fed) __builtin_trap();
    }
  }
  if (structured) {
    if (bad || gotStream != wantStream || gotPings != wantPings) __builtin_trap();
  }
  return 0;
}
