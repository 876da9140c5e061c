/*
 * Packs the two settings records into fixed-length byte strings and reads them back. Each encoder
 * lists its fields in the same order as the matching decoder, since position alone identifies a
 * value. Decoders start from a default record, let Unpack overwrite it if the length fits, then
 * bring values into range.
 */
#include "games/blocks/rules/settings_records.h"

#include <algorithm>
#include <initializer_list>

#include "games/blocks/rules/game_rules.h"

namespace freeblock {

namespace {
// The values as little-endian int32 from offset 0, the rest of the record zero.
std::string Pack(std::initializer_list<int32_t> values, size_t bytes) {
  // bytes must be at least four times the number of values.
  std::string out(bytes, '\0');
  size_t at = 0;
  for (int32_t v : values) {
    // Low byte first: 300 is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    at += 4;
  }
  return out;
}

// Fills the fields from a record of exactly `bytes`; anything else leaves them as they are.
void Unpack(std::string_view payload, size_t bytes, std::initializer_list<int32_t*> fields) {
  if (payload.size() != bytes) return;
  size_t at = 0;
  for (int32_t* field : fields) {
    uint32_t u = 0;
    // Without the uint8_t step a char of 0x80 or more could turn negative and set the higher bits
    // as well.
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(payload[at + size_t(i)])) << (8 * i);
    *field = int32_t(u);
    at += 4;
  }
}
}  // namespace

std::string EncodeTetrisConfig(const TetrisConfigRecord& r) {
  return Pack({r.playMode, r.soundState, r.forecast, r.bestScore}, kTetrisConfigBytes);
}

TetrisConfigRecord DecodeTetrisConfig(std::string_view payload) {
  TetrisConfigRecord r;
  Unpack(payload, kTetrisConfigBytes, {&r.playMode, &r.soundState, &r.forecast, &r.bestScore});
  r.soundState = r.soundState != 0 ? 1 : 0;
  r.bestScore = std::max(0, r.bestScore);
  return r;
}

std::string EncodePropConfig(const PropConfigRecord& r) { return Pack({r.addCell, r.delCell}, kPropConfigBytes); }

PropConfigRecord DecodePropConfig(std::string_view payload) {
  PropConfigRecord r;
  Unpack(payload, kPropConfigBytes, {&r.addCell, &r.delCell});
  r.addCell = std::clamp(r.addCell, 0, int32_t(kMaxPropUses));
  r.delCell = std::clamp(r.delCell, 0, int32_t(kMaxPropUses));
  return r;
}

}  // namespace freeblock
