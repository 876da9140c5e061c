#pragma once
// The two small settings records of the game, as the bytes kept in their record files:
// "TetrisConfig.dat", 16 bytes (play mode, sound 1/0, forecast, best score; int32 little-endian),
// and "PropConfig.dat", 64 bytes (add-cell and delete-cell uses of the game running, int32
// little-endian, then 56 zero bytes). A payload of any other length is ignored: defaults.
// Values read back are held to their meaning: the sound switch to 1 or 0 (any non-zero is on),
// the best score to 0 and up, each prop use count to 0..3. Play mode and forecast are kept as
// they are; nothing of this game reads them.
#include <cstdint>
#include <string>
#include <string_view>

namespace freeblock {

constexpr const char* kTetrisConfigFile = "TetrisConfig.dat";
constexpr const char* kPropConfigFile = "PropConfig.dat";
constexpr size_t kTetrisConfigBytes = 16;
constexpr size_t kPropConfigBytes = 64;

struct TetrisConfigRecord {
  int32_t playMode = 2;
  int32_t soundState = 1;
  int32_t forecast = 1;
  int32_t bestScore = 0;
  friend bool operator==(const TetrisConfigRecord&, const TetrisConfigRecord&) = default;
};

struct PropConfigRecord {
  int32_t addCell = 0;
  int32_t delCell = 0;
  friend bool operator==(const PropConfigRecord&, const PropConfigRecord&) = default;
};

std::string EncodeTetrisConfig(const TetrisConfigRecord& record);
TetrisConfigRecord DecodeTetrisConfig(std::string_view payload);
std::string EncodePropConfig(const PropConfigRecord& record);
PropConfigRecord DecodePropConfig(std::string_view payload);

}  // namespace freeblock
