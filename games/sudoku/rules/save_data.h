#pragma once
// The saved game of one board (`ShuDuData_V1`, 7132 bytes, little-endian) and the stored answer of
// a random puzzle (81 HurdleInfo records, 1296 bytes). Both travel as the payload of a
// self-checking record file; this header only turns them into bytes and back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {

constexpr int kValueSlots = 10;
constexpr size_t kSaveRecordBytes = 88;
constexpr size_t kSaveBytes = 4 + kSaveRecordBytes * kMaxCells;   // 7132
constexpr size_t kLegacyRecordBytes = 68;
constexpr size_t kLegacySaveBytes = 4 + kLegacyRecordBytes * kMaxCells;  // 5512
constexpr size_t kRandomAnswerBytes = sizeof(HurdleInfo) * kMaxCells;  // 1296

// One cell of a saved game. Record k describes the cell x = k / N, y = k mod N; records from
// N*N on are all zero.
struct ShuDuCellRecord {
  int32_t x = 0;
  int32_t y = 0;
  int32_t bgColor = 0;    // kept, no effect
  int32_t highlight = 0;  // 0 none, 1 selected, 2 same digit
  int32_t kind = 0;       // 0 given, 1 player cell, 2 filled by a hint
  int32_t region = 0;
  int32_t values[kValueSlots] = {};  // the digits ascending, free slots 0
  int32_t flag = 0;       // flag number shown, 0 none
  int32_t showMode = 0;   // 0 one large digit, 1 pencil notes
  int32_t reserved[4] = {};
  friend bool operator==(const ShuDuCellRecord&, const ShuDuCellRecord&) = default;
};

struct ShuDuData_V1 {
  int32_t version = 1;
  ShuDuCellRecord cells[kMaxCells];
  friend bool operator==(const ShuDuData_V1&, const ShuDuData_V1&) = default;
};

// The 7132 payload bytes.
std::string EncodeShuDuData(const ShuDuData_V1& data);
// A 7132-byte payload as it is; a 5512-byte payload of the older layout converted field by field
// (show mode 0). Any other length is no saved game.
std::optional<ShuDuData_V1> DecodeShuDuData(std::string_view payload);

// The answer cells first, zero records after: always 1296 bytes (cells beyond 81 are dropped).
std::string EncodeRandomAnswer(const HurdleList& answer);
// The records whose value is not 0. Empty when the payload is not 1296 bytes or a kept record
// lies outside a board of size n (or repeats a cell, or holds a value above n).
HurdleList DecodeRandomAnswer(std::string_view payload, int n);

}  // namespace shudu
