#include "services/websocket/ws_frame.h"

#include <nettle/base64.h>
#include <nettle/sha1.h>

namespace wsframe {

namespace {
constexpr std::string_view kGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

std::string base64(const uint8_t* data, size_t n) {
  std::string out(BASE64_ENCODE_RAW_LENGTH(n), '\0');
  base64_encode_raw(reinterpret_cast<char*>(out.data()), n, data);
  return out;
}
}  // namespace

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
  if (clientKey.size() != 24) return false;
  base64_decode_ctx ctx;
  base64_decode_init(&ctx);
  uint8_t out[BASE64_DECODE_LENGTH(24)];
  size_t n = sizeof out;
  if (!base64_decode_update(&ctx, &n, out, clientKey.size(), clientKey.data())) return false;
  return base64_decode_final(&ctx) && n == 16;
}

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

}  // namespace wsframe
