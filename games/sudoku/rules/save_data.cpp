/*
 * Turns a saved board and a random puzzle's answer into flat byte strings and back, field by field
 * rather than by copying memory, so the layout does not depend on the machine. Each encoder and
 * its decoder must visit the fields in the same order, because nothing in the bytes names them.
 * The decoders accept a payload by its exact length before reading, and DecodeRandomAnswer also
 * checks the values it keeps.
 */
#include "games/sudoku/rules/save_data.h"

namespace shudu {

namespace {

// Writes the low byte first. The unsigned cast keeps the shifts well defined for negative values,
// so -1 becomes four 0xff bytes.
void PutInt(std::string& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  out.push_back(static_cast<char>(u & 0xff));
  out.push_back(static_cast<char>((u >> 8) & 0xff));
  out.push_back(static_cast<char>((u >> 16) & 0xff));
  out.push_back(static_cast<char>((u >> 24) & 0xff));
}

// Reads consecutive little-endian 32-bit integers from a buffer whose length was checked.
class IntReader {
 public:
  explicit IntReader(std::string_view bytes) : bytes_(bytes) {}
  int32_t Next() {
    // Unsigned bytes matter here: a signed char holding 0x80 or more would sign-extend and set all
    // the higher bits.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
    pos_ += 4;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::string EncodeShuDuData(const ShuDuData_V1& data) {
  std::string out;
  out.reserve(kSaveBytes);
  PutInt(out, data.version);
  for (const auto& c : data.cells) {
    PutInt(out, c.x);
    PutInt(out, c.y);
    PutInt(out, c.bgColor);
    PutInt(out, c.highlight);
    PutInt(out, c.kind);
    PutInt(out, c.region);
    for (int32_t v : c.values) PutInt(out, v);
    PutInt(out, c.flag);
    PutInt(out, c.showMode);
    for (int32_t v : c.reserved) PutInt(out, v);
  }
  return out;
}

std::optional<ShuDuData_V1> DecodeShuDuData(std::string_view payload) {
  const bool current = payload.size() == kSaveBytes;
  const bool legacy = payload.size() == kLegacySaveBytes;
  if (!current && !legacy) return std::nullopt;
  IntReader in(payload);
  ShuDuData_V1 data;
  data.version = in.Next();
  for (auto& c : data.cells) {
    c.x = in.Next();
    c.y = in.Next();
    c.bgColor = in.Next();
    c.highlight = in.Next();
    c.kind = in.Next();
    c.region = in.Next();
    for (int32_t& v : c.values) v = in.Next();
    c.flag = in.Next();
    // An older record ends after flag (17 integers, 68 bytes). Reading on would eat into the next
    // cell, so showMode and reserved keep their default 0.
    if (current) {
      c.showMode = in.Next();
      for (int32_t& v : c.reserved) v = in.Next();
    }
  }
  return data;
}

std::string EncodeRandomAnswer(const HurdleList& answer) {
  std::string out;
  out.reserve(kRandomAnswerBytes);
  for (size_t i = 0; i < answer.size() && i < static_cast<size_t>(kMaxCells); ++i) {
    PutInt(out, answer[i].x);
    PutInt(out, answer[i].y);
    PutInt(out, answer[i].region);
    PutInt(out, answer[i].value);
  }
  out.resize(kRandomAnswerBytes, '\0');
  return out;
}

HurdleList DecodeRandomAnswer(std::string_view payload, int n) {
  HurdleList cells;
  if (payload.size() != kRandomAnswerBytes || n <= 0 || n > kMaxSize) return cells;
  IntReader in(payload);
  bool seen[kMaxCells] = {};
  for (int i = 0; i < kMaxCells; ++i) {
    HurdleInfo c;
    c.x = in.Next();
    c.y = in.Next();
    c.region = in.Next();
    c.value = in.Next();
    if (c.value == 0) continue;
    // These bounds also keep the index below inside seen: for n = 9 the largest is 8 * 9 + 8 = 80.
    const bool inside = c.x >= 0 && c.x < n && c.y >= 0 && c.y < n && c.region >= 0 &&
                        c.region < n && c.value > 0 && c.value <= n;
    // One bad record discards the whole answer, including the cells already collected.
    if (!inside || seen[c.x * n + c.y]) return {};
    seen[c.x * n + c.y] = true;
    cells.push_back(c);
  }
  return cells;
}

}  // namespace shudu
