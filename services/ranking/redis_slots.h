#pragma once
// Which of a Redis Cluster's 16384 slots a key lives in: CRC16 (XMODEM) of the key, or of its
// hash tag, the text between the first '{' and the next '}' when that text is not empty.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rankingsvc {

inline constexpr size_t kSlotCount = 16384;

inline uint16_t crc16(std::string_view bytes) {
  uint16_t crc = 0;
  for (unsigned char c : bytes) {
    crc ^= uint16_t(c) << 8;
    for (int i = 0; i < 8; ++i) crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
  }
  return crc;
}

inline size_t keySlot(std::string_view key) {
  const size_t open = key.find('{');
  if (open != std::string_view::npos) {
    const size_t close = key.find('}', open + 1);
    if (close != std::string_view::npos && close > open + 1) key = key.substr(open + 1, close - open - 1);
  }
  return crc16(key) % kSlotCount;
}

}  // namespace rankingsvc
