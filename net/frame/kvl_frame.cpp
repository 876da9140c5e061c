/*
 * Packs integers, text and command headers into bytes, and wraps finished payloads for sending. A
 * command goes through commandPayload, which puts the header before the body, and then through
 * encode, which adds the length and scrambles what follows it. The length stays in clear, so a
 * receiver can tell how much to read before it has a payload to unscramble. On the way in,
 * unscramble must run before readHeader, which expects plain bytes.
 */
#include "net/frame/kvl_frame.h"

#include <cstring>

namespace kvlframe {
namespace {

void xorWords(std::span<uint8_t> p, uint32_t key) {
  // The division drops the remainder: 10 bytes give 2 words, so bytes 8 and 9 keep their values
  // here.
  const size_t words = p.size() / 4;
  for (size_t i = 0; i < words; ++i) putU32(&p[i * 4], getU32(&p[i * 4]) ^ key);
}

void invert(std::span<uint8_t> p) {
  for (uint8_t& b : p) b = static_cast<uint8_t>(~b);
}

}  // namespace

void scramble(std::span<uint8_t> payload, uint32_t key) {
  xorWords(payload, key);
  invert(payload);
}

// Undoes scramble with the same key. Inverting is itself an XOR with all ones, so the two steps
// could swap places without changing the bytes.
void unscramble(std::span<uint8_t> payload, uint32_t key) {
  invert(payload);
  xorWords(payload, key);
}

void putU16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

void putU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t getU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

uint32_t getU32(const uint8_t* at) {
  // The casts come before the shifts because a byte of 0x80 or more, shifted by 24 as a plain int,
  // would not fit the sign bit.
  return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

std::vector<uint8_t> encode(std::span<const uint8_t> payload, uint32_t key) {
  std::vector<uint8_t> out(kLengthSize + payload.size());
  putU32(out.data(), static_cast<uint32_t>(payload.size()));
  if (!payload.empty()) std::memcpy(out.data() + kLengthSize, payload.data(), payload.size());
  scramble(std::span<uint8_t>(out).subspan(kLengthSize), key);
  return out;
}

void putHeader(uint8_t* at, const Header& h) {
  at[0] = h.zero;
  at[1] = h.version;
  putU16(at + 2, h.direction);
  putU32(at + 4, h.command);
  putU32(at + 8, h.bodyLength);
}

std::optional<Header> readHeader(std::span<const uint8_t> payload) {
  // The fixed offsets below reach up to byte 11, so this check has to come first.
  if (payload.size() < kHeaderSize) return std::nullopt;
  Header h;
  h.zero = payload[0];
  h.version = payload[1];
  h.direction = getU16(&payload[2]);
  h.command = getU32(&payload[4]);
  h.bodyLength = getU32(&payload[8]);
  return h;
}

std::vector<uint8_t> commandPayload(uint32_t command, uint16_t direction,
                                    std::span<const uint8_t> body) {
  std::vector<uint8_t> out(kHeaderSize + body.size());
  Header h;
  h.direction = direction;
  h.command = command;
  h.bodyLength = static_cast<uint32_t>(body.size());
  putHeader(out.data(), h);
  if (!body.empty()) std::memcpy(out.data() + kHeaderSize, body.data(), body.size());
  return out;
}

void putText(uint8_t* at, size_t size, const char* text) {
  if (size == 0) return;
  std::memset(at, 0, size);
  if (!text) return;
  const size_t n = strnlen(text, size - 1);
  std::memcpy(at, text, n);
}

std::string getText(const uint8_t* at, size_t size) {
  return std::string(reinterpret_cast<const char*>(at), strnlen(reinterpret_cast<const char*>(at), size));
}

}  // namespace kvlframe
