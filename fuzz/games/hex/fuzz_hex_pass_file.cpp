#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "games/hex/adapters/pass_map.h"
#include "quiet_log.h"

// Any map either gives a pass that can be won (an empty board cell and a part, every value
// inside its table) or nothing at all.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quietReaderLogs();
  stage::TileMapData map;
  std::string error;
  if (!stage::parseTileMap(std::string_view(reinterpret_cast<const char*>(data), size),
                           "levelsLayer/pass/fuzz.tmx", map, {}, &error))
    return 0;
  pjlbx::PassData pass;
  if (!pjlbx::passFromTileMap(map, pass, &error)) {
    if (!(pass == pjlbx::PassData{}) || error.empty()) __builtin_trap();
    return 0;
  }
  bool empty = false, part = false;
  for (int c = 0; c < pjlbx::kBoardCols; ++c)
    for (int r = 0; r < pjlbx::kBoardRows; ++r) {
      const int b = pass.board.v[c][r], s = pass.solution.v[c][r];
      if (b != 0 && b != 1 && b != 20) __builtin_trap();
      if (s < 0 || s > 12) __builtin_trap();
      empty = empty || b == 1;
    }
  for (const auto& column : pass.tray.v)
    for (int8_t v : column) {
      if (v != 0 && (v < 2 || v > 12)) __builtin_trap();
      part = part || v != 0;
    }
  if (!empty || !part) __builtin_trap();
  return 0;
}
