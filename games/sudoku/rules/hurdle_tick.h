#pragma once
// The level-progress backup "shudu_hurdletick.sodu": a plain sequence of 76-byte records, each a
// 64-byte NUL-padded key (the key-value store key it mirrors) and two values. It keeps the open
// level, the current level and the times when the key-value store is lost.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "games/sudoku/rules/storage_interfaces.h"

namespace shudu {

constexpr size_t kHurdleTickKeyBytes = 64;
constexpr size_t kHurdleTickBytes = 76;

struct Hurdle_Tick_S {
  std::string key;     // at most 63 bytes: the 64th byte of the record is always its terminator
  int32_t first = 0;   // the open-level count or the best time
  int32_t second = 0;  // the current level or the running time
  friend bool operator==(const Hurdle_Tick_S&, const Hurdle_Tick_S&) = default;
};

// The key as a record holds it: up to the first NUL, and cut at the 64th byte.
std::string CutHurdleTickKey(std::string_view key);

std::string EncodeHurdleTicks(const std::vector<Hurdle_Tick_S>& records);
// size / 76 whole records; a trailing partial record is dropped.
std::vector<Hurdle_Tick_S> DecodeHurdleTicks(std::string_view bytes);

// The loaded list and its file.
class HurdleTickBook {
 public:
  // files may be null: the list then lives in memory only.
  explicit HurdleTickBook(IWritableFiles* files = nullptr) : files_(files) {}
  void set_files(IWritableFiles* files) { files_ = files; }

  // Empties the list and loads the file when it exists and is not empty.
  void ReadHurdleTick();
  // Rewrites the file from the list; false when it could not be written (the list is kept).
  bool WriteHurdleTick();
  // The first record whose key equals key (cut like a stored key); false when none.
  bool GetHurdleTickBy(const std::string& key, Hurdle_Tick_S& out) const;
  // Replaces every record of that key, or appends one, then rewrites the file.
  void SetHurdleTickBy(const Hurdle_Tick_S& record);

  const std::vector<Hurdle_Tick_S>& records() const { return records_; }

 private:
  IWritableFiles* files_;
  std::vector<Hurdle_Tick_S> records_;
};

}  // namespace shudu
