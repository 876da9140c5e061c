/*
 * Translates between raw bytes and WebSocket frames without touching a socket. acceptKey and
 * keyAcceptable serve the opening handshake, encode builds outgoing frames, and parseHeader judges
 * one incoming header for StreamReader::next. The reader either drains the data payload it has
 * begun or looks for a new header at the front of in_, so it is called again and again until it
 * asks for more bytes. A refusal is final for that reader.
 */
#include "services/websocket/ws_frame.h"

#include <algorithm>

#include <nettle/base64.h>
#include <nettle/sha1.h>

namespace wsframe {

namespace {
constexpr std::string_view kGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

// The raw encoder writes no terminator, so the string is sized exactly: a 20-byte SHA-1 digest
// gives 28 characters, padding included.
std::string base64(const uint8_t* data, size_t n) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(n), '\0');
  base64_encode_raw(reinterpret_cast<char*>(out.data()), n, data);
  return out;
}
}  // namespace

// Hashes the key's text as received, not the 16 bytes it decodes to, followed by the protocol's
// fixed GUID.
std::string acceptKey(std::string_view clientKey) {
  sha1_ctx ctx;
  sha1_init(&ctx);
  sha1_update(&ctx, clientKey.size(), reinterpret_cast<const uint8_t*>(clientKey.data()));
  sha1_update(&ctx, kGuid.size(), reinterpret_cast<const uint8_t*>(kGuid.data()));
  uint8_t digest[SHA1_DIGEST_SIZE];
  sha1_digest(&ctx, sizeof digest, digest);
  return base64(digest, sizeof digest);
}

bool keyAcceptable(std::string_view clientKey) {
  // 16 bytes make 24 base64 characters, the last two of them padding. Fixing the length first also
  // bounds what can be written to out.
  if (clientKey.size() != 24) return false;
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  uint8_t out[BASE64_DECODE_LENGTH(24)];
  size_t n = sizeof out;
  if (!base64_decode_update(&ctx, &n, out, clientKey.size(), clientKey.data())) return false;
  // The size test is needed because 24 characters with less padding decode to 17 or 18 bytes.
  return base64_decode_final(&ctx) && n == 16;
}

// Only after kOk are length and size set; on the other results the header may be partly filled.
// After kNeedMore the caller tries again from the same first byte. The longest header is 2 + 8 + 4
// = 14 bytes.
Parse parseHeader(std::span<const uint8_t> in, uint64_t maxData, Header* h) {
  if (in.size() < 2) return Parse::kNeedMore;
  const uint8_t b0 = in[0], b1 = in[1];
  if (b0 & 0x70) return Parse::kBad;  // no extension was agreed
  h->fin = (b0 & 0x80) != 0;
  h->opcode = b0 & 0x0F;
  h->masked = (b1 & 0x80) != 0;
  const bool control = h->opcode >= 0x8;
  if (h->opcode > kBinary && !(h->opcode >= kClose && h->opcode <= kPong)) return Parse::kBad;
  uint64_t length = b1 & 0x7F;
  size_t at = 2;
  if (length == 126) {
    if (in.size() < 4) return Parse::kNeedMore;
    length = uint64_t(in[2]) << 8 | in[3];
    // 0x01 0x2C gives 300 and passes; 0x00 0x64 gives 100, which fits the 7-bit field, and is
    // refused.
    if (length < 126) return Parse::kBad;
    at = 4;
  } else if (length == 127) {
    if (in.size() < 10) return Parse::kNeedMore;
    length = 0;
    for (int i = 0; i < 8; ++i) length = length << 8 | in[2 + i];
    if (length >> 63 || length <= 0xFFFF) return Parse::kBad;
    at = 10;
  }
  if (control && (!h->fin || length > 125)) return Parse::kBad;
  if (!control && length > maxData) return Parse::kBad;
  if (h->masked) {
    if (in.size() < at + 4) return Parse::kNeedMore;
    for (int i = 0; i < 4; ++i) h->mask[i] = in[at + i];
    at += 4;
  }
  h->length = length;
  h->size = at;
  return Parse::kOk;
}

// A 300-byte payload gets the length bytes 126, 0x01, 0x2C. The 125-byte limit of control frames
// is left to the caller.
std::vector<uint8_t> encode(uint8_t opcode, std::span<const uint8_t> payload) {
  std::vector<uint8_t> out;
  out.reserve(payload.size() + 10);
  out.push_back(uint8_t(0x80 | (opcode & 0x0F)));
  const uint64_t n = payload.size();
  if (n < 126) {
    out.push_back(uint8_t(n));
  } else if (n <= 0xFFFF) {
    out.push_back(126);
    out.push_back(uint8_t(n >> 8));
    out.push_back(uint8_t(n));
  } else {
    out.push_back(127);
    for (int i = 7; i >= 0; --i) out.push_back(uint8_t(n >> (8 * i)));
  }
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

StreamReader::Event StreamReader::next() {
  Event e;
  auto refuse = [&](const char* why) {
    bad_ = true;
    e.kind = Event::kBad;
    e.why = why;
    return e;
  };
  if (bad_) return refuse("refused before");
  // This comes before any header parsing, since the bytes at the front are still payload and would
  // be misread as a header.
  if (dataLeft_ > 0) {
    // The payload of a data frame is taken as it arrives.
    const size_t n = size_t(std::min<uint64_t>(dataLeft_, in_.size()));
    if (n == 0) return e;
    // maskAt_ carries over between calls: a payload cut after 5 bytes resumes with mask byte 5 & 3
    // = 1.
    for (size_t i = 0; i < n; ++i) stream_.push_back(in_[i] ^ mask_[(maskAt_++) & 3]);
    in_.erase(in_.begin(), in_.begin() + long(n));
    dataLeft_ -= n;
    e.kind = Event::kData;
    return e;
  }
  Header h;
  const Parse parsed = parseHeader(in_, maxData_, &h);
  if (parsed == Parse::kNeedMore) return e;
  if (parsed == Parse::kBad) return refuse("frame header refused (or longer than the largest request)");
  if (!h.masked) return refuse("client frame not masked");
  if (h.opcode >= kClose) {
    // Nothing is erased until the control frame is whole, so its header is parsed afresh next
    // time. inMessage_ stays untouched, which lets a ping come between two fragments.
    if (in_.size() < h.size + h.length) return e;
    e.body.assign(in_.begin() + long(h.size), in_.begin() + long(h.size + h.length));
    for (size_t i = 0; i < e.body.size(); ++i) e.body[i] ^= h.mask[i & 3];
    in_.erase(in_.begin(), in_.begin() + long(h.size + h.length));
    e.kind = h.opcode == kPing ? Event::kPing : h.opcode == kPong ? Event::kPong : Event::kClose;
    return e;
  }
  if (h.opcode == kText) return refuse("text frame");
  if (h.opcode == kContinuation && !inMessage_) return refuse("continuation without a message");
  if (h.opcode == kBinary && inMessage_) return refuse("new message inside a fragmented one");
  inMessage_ = !h.fin;
  in_.erase(in_.begin(), in_.begin() + long(h.size));
  std::copy(h.mask, h.mask + 4, mask_);
  maskAt_ = 0;
  // Only the header has been taken; the next call starts on the payload.
  dataLeft_ = h.length;
  // An empty frame adds nothing, but it was taken.
  e.kind = Event::kData;
  return e;
}

}  // namespace wsframe
