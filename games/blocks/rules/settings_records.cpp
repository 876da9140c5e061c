#include "games/blocks/rules/settings_records.h"

namespace freeblock {

namespace {
void PutInt(std::string& out, size_t at, int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((u >> (8 * i)) & 0xFF);
}
int32_t GetInt(std::string_view in, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(in[at + size_t(i)])) << (8 * i);
  return int32_t(u);
}
}  // namespace

std::string EncodeTetrisConfig(const TetrisConfigRecord& r) {
  std::string out(kTetrisConfigBytes, '\0');
  PutInt(out, 0, r.playMode);
  PutInt(out, 4, r.soundState);
  PutInt(out, 8, r.forecast);
  PutInt(out, 12, r.bestScore);
  return out;
}

TetrisConfigRecord DecodeTetrisConfig(std::string_view payload) {
  TetrisConfigRecord r;
  if (payload.size() != kTetrisConfigBytes) return r;
  r.playMode = GetInt(payload, 0);
  r.soundState = GetInt(payload, 4);
  r.forecast = GetInt(payload, 8);
  r.bestScore = GetInt(payload, 12);
  return r;
}

std::string EncodePropConfig(const PropConfigRecord& r) {
  std::string out(kPropConfigBytes, '\0');
  PutInt(out, 0, r.addCell);
  PutInt(out, 4, r.delCell);
  return out;
}

PropConfigRecord DecodePropConfig(std::string_view payload) {
  PropConfigRecord r;
  if (payload.size() != kPropConfigBytes) return r;
  r.addCell = GetInt(payload, 0);
  r.delCell = GetInt(payload, 4);
  return r;
}

}  // namespace freeblock
