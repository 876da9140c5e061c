/*
 * Packs progress records into fixed-size blocks and finds them by key. The book works on its list
 * in memory, and each SetHurdleTickBy rewrites the whole file from it, so ReadHurdleTick must come
 * first or records already in the file are lost. Keys are cut alike when stored, loaded and looked
 * up, so two keys with the same first 63 bytes share a record.
 */
#include "games/sudoku/rules/hurdle_tick.h"

#include <cstring>

#include "games/sudoku/rules/sudoku_modes.h"

namespace shudu {

namespace {

// Writes the low byte first whatever the machine's own order: 300 becomes 2C 01 00 00.
void PutInt(std::string& out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}

int32_t GetInt(const char* p) {
  // Read as unsigned, so a byte of 0x80 or more does not spread its sign into the higher bytes.
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

}  // namespace

std::string CutHurdleTickKey(std::string_view key) {
  const size_t nul = key.find('\0');
  if (nul != std::string_view::npos) key = key.substr(0, nul);
  if (key.size() > kHurdleTickKeyBytes - 1) key = key.substr(0, kHurdleTickKeyBytes - 1);
  return std::string(key);
}

std::string EncodeHurdleTicks(const std::vector<Hurdle_Tick_S>& records) {
  std::string out;
  out.reserve(records.size() * kHurdleTickBytes);
  for (const auto& r : records) {
    std::string key = CutHurdleTickKey(r.key);
    key.resize(kHurdleTickKeyBytes, '\0');
    out += key;
    PutInt(out, r.first);
    PutInt(out, r.second);
    // Fills the last four bytes of the record (64 + 4 + 4 + 4 = 76); decoding ignores them.
    PutInt(out, 0);
  }
  return out;
}

std::vector<Hurdle_Tick_S> DecodeHurdleTicks(std::string_view bytes) {
  std::vector<Hurdle_Tick_S> records;
  // Rounds down: 200 bytes give 2 records and the last 48 are ignored.
  const size_t count = bytes.size() / kHurdleTickBytes;
  records.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const char* p = bytes.data() + i * kHurdleTickBytes;
    Hurdle_Tick_S r;
    r.key = CutHurdleTickKey(std::string_view(p, kHurdleTickKeyBytes));
    r.first = GetInt(p + kHurdleTickKeyBytes);
    r.second = GetInt(p + kHurdleTickKeyBytes + 4);
    records.push_back(std::move(r));
  }
  return records;
}

void HurdleTickBook::ReadHurdleTick() {
  // Cleared before any early return, so a failed read leaves an empty list, not an old one.
  records_.clear();
  if (!files_) return;
  auto bytes = files_->Read(kHurdleTickFile);
  if (!bytes || bytes->empty()) return;
  records_ = DecodeHurdleTicks(*bytes);
}

bool HurdleTickBook::WriteHurdleTick() {
  if (!files_) return false;
  return files_->Write(kHurdleTickFile, EncodeHurdleTicks(records_));
}

bool HurdleTickBook::GetHurdleTickBy(const std::string& key, Hurdle_Tick_S& out) const {
  const std::string cut = CutHurdleTickKey(key);
  for (const auto& r : records_) {
    if (r.key == cut) {
      out = r;
      return true;
    }
  }
  return false;
}

void HurdleTickBook::SetHurdleTickBy(const Hurdle_Tick_S& record) {
  Hurdle_Tick_S stored = record;
  stored.key = CutHurdleTickKey(record.key);
  bool found = false;
  // Runs on after a match because a loaded file may repeat a key.
  for (auto& r : records_) {
    if (r.key == stored.key) {
      r = stored;
      found = true;
    }
  }
  if (!found) records_.push_back(stored);
  WriteHurdleTick();
}

}  // namespace shudu
