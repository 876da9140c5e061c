// Any bytes as the start of a WebSocket frame: a header taken lies inside the bytes, keeps the
// caps (control frames whole and short, data no longer than allowed), reads the same from exactly
// its own bytes and needs more from one byte fewer; a server frame written reads back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "services/websocket/ws_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace wsframe;
  const std::span<const uint8_t> in(data, size);
  const uint64_t maxData = size > 0 ? uint64_t(data[0]) * 1031 : 0;
  Header h;
  const Parse p = parseHeader(in, maxData, &h);
  if (p != Parse::kOk) return 0;
  if (h.size > size || h.size < 2 || h.size > 14) __builtin_trap();
  const bool control = h.opcode >= kClose;
  if (h.opcode > kBinary && !(h.opcode >= kClose && h.opcode <= kPong)) __builtin_trap();
  if (control && (!h.fin || h.length > 125)) __builtin_trap();
  if (!control && h.length > maxData) __builtin_trap();
  Header again;
  if (parseHeader(in.first(h.size), maxData, &again) != Parse::kOk || again.length != h.length ||
      again.size != h.size || again.opcode != h.opcode)
    __builtin_trap();
  if (parseHeader(in.first(h.size - 1), maxData, &again) != Parse::kNeedMore) __builtin_trap();
  // What the server writes for this payload is read back as one whole frame of it.
  const size_t n = size_t(std::min<uint64_t>(h.length, size - h.size));
  const std::vector<uint8_t> frame = encode(h.opcode, in.subspan(h.size, n));
  Header back;
  if (parseHeader(frame, UINT64_MAX >> 1, &back) != Parse::kOk || back.length != n || back.opcode != h.opcode ||
      !back.fin || back.masked || back.size + n != frame.size())
    __builtin_trap();
  return 0;
}
