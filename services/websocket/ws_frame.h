#pragma once
// The WebSocket wire format (RFC 6455) as far as a server needs it: the handshake's accept key,
// a frame header read within caps, and a frame written. Pure functions over bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wsframe {

constexpr uint8_t kContinuation = 0x0, kText = 0x1, kBinary = 0x2, kClose = 0x8, kPing = 0x9, kPong = 0xA;

// The Sec-WebSocket-Accept value for a client's Sec-WebSocket-Key.
std::string acceptKey(std::string_view clientKey);
// Whether a client's key is what the handshake asks for: 16 bytes in base64.
bool keyAcceptable(std::string_view clientKey);

struct Header {
  bool fin = false;
  uint8_t opcode = 0;
  bool masked = false;
  uint8_t mask[4] = {};
  uint64_t length = 0;
  size_t size = 0;  // bytes of the header itself
};

enum class Parse { kNeedMore, kOk, kBad };
// Reads a frame header from the start of `in`. Bad: reserved bits set, an unknown opcode, a
// control frame fragmented or over 125 bytes, a length not in its shortest form or with the top
// bit set, or a data frame longer than maxData.
Parse parseHeader(std::span<const uint8_t> in, uint64_t maxData, Header* header);

// One unfragmented, unmasked frame (what a server sends).
std::vector<uint8_t> encode(uint8_t opcode, std::span<const uint8_t> payload);

}  // namespace wsframe
