#pragma once
// The framing that the ranking client and the ranking, parameter and time services share.
//
// On the wire every message is a 4-byte little-endian length n followed by n payload bytes. The
// payload is scrambled: every complete 4-byte little-endian word is XORed with a 32-bit key known
// to both ends, then every byte is inverted (the 1 to 3 bytes after the last complete word are
// only inverted). Ranking payloads start with a 12-byte command header.
//
// Pure functions over bytes: no sockets, no threads, no allocation beyond the returned buffers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kvlframe {

// The key both ends use unless the settings give another.
inline constexpr uint32_t kDefaultKey = 0x6B3A9D27u;
// The largest payload a receiver accepts unless told otherwise; a length prefix above it, zero or
// negative is no valid message and the connection is dropped.
inline constexpr int32_t kDefaultMaxPayload = 1 << 20;

inline constexpr size_t kLengthSize = 4;
inline constexpr size_t kHeaderSize = 12;
inline constexpr uint16_t kDirectionRequest = 1;
inline constexpr uint16_t kDirectionReply = 0x1001;
inline constexpr uint8_t kProtocolVersion = 1;

void scramble(std::span<uint8_t> payload, uint32_t key);
void unscramble(std::span<uint8_t> payload, uint32_t key);

// Little-endian fields.
void putU16(uint8_t* at, uint16_t v);
void putU32(uint8_t* at, uint32_t v);
inline void putI32(uint8_t* at, int32_t v) { putU32(at, static_cast<uint32_t>(v)); }
uint16_t getU16(const uint8_t* at);
uint32_t getU32(const uint8_t* at);
inline int32_t getI32(const uint8_t* at) { return static_cast<int32_t>(getU32(at)); }

// Whether a length prefix announces a payload a receiver may accept.
inline bool lengthAcceptable(int32_t n, int32_t maxPayload) { return n > 0 && n <= maxPayload; }

// The bytes to send for a payload: the length prefix and the scrambled payload.
std::vector<uint8_t> encode(std::span<const uint8_t> payload, uint32_t key);

// The command header at the start of a ranking payload.
struct Header {
  uint8_t zero = 0;
  uint8_t version = kProtocolVersion;
  uint16_t direction = kDirectionRequest;
  uint32_t command = 0;
  uint32_t bodyLength = 0;
};
void putHeader(uint8_t* at, const Header& h);
// Nothing when fewer than kHeaderSize bytes are given.
std::optional<Header> readHeader(std::span<const uint8_t> payload);

// A payload of header + body.
std::vector<uint8_t> commandPayload(uint32_t command, uint16_t direction,
                                    std::span<const uint8_t> body);

// NUL-padded text fields: copies at most size-1 bytes and pads with NULs; reads up to the first
// NUL or the field's end.
void putText(uint8_t* at, size_t size, const char* text);
std::string getText(const uint8_t* at, size_t size);

}  // namespace kvlframe
