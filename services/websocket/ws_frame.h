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

// A client's frames read as they arrive, however the bytes are cut: the payloads of its binary
// messages (whole or in fragments) become one byte stream, unmasked; control frames come out whole.
// Refused: an unmasked or text frame, a fragment out of order, and whatever parseHeader refuses.
// It holds at most one frame header or one control frame of bytes not yet taken.
class StreamReader {
 public:
  explicit StreamReader(uint64_t maxData) : maxData_(maxData) {}

  struct Event {
    enum Kind { kNeedMore, kData, kPing, kPong, kClose, kBad } kind = kNeedMore;
    std::vector<uint8_t> body;  // a control frame's payload, unmasked
    const char* why = "";       // kBad
  };

  // Bytes read from the client.
  void feed(std::span<const uint8_t> bytes) { in_.insert(in_.end(), bytes.begin(), bytes.end()); }
  // The next thing the bytes fed hold: kData when a data frame or some of its payload was taken
  // (stream() may have grown). After kBad nothing more is read.
  Event next();
  // The data bytes taken so far and not consumed by the caller.
  std::vector<uint8_t>& stream() { return stream_; }
  size_t buffered() const { return in_.size(); }

 private:
  const uint64_t maxData_;
  std::vector<uint8_t> in_;      // bytes fed, not taken yet
  std::vector<uint8_t> stream_;  // unmasked data
  uint64_t dataLeft_ = 0;        // of the data frame being read
  uint8_t mask_[4] = {};
  size_t maskAt_ = 0;
  bool inMessage_ = false;
  bool bad_ = false;
};

}  // namespace wsframe
