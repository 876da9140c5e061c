#include <cstddef>
#include <cstdint>
#include <string>

#include "games/starlink/rules/star_board.h"
#include "games/starlink/rules/star_map.h"

// Any file either gives a sound pass for element 1 (a grid size of the game, every colour with
// two stars and a solution road joining them through all its cells), which the board then loads
// and solves by hints, or a refusal with a reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  starlink::StarMap map;
  std::string error;
  if (!starlink::ReadMapEntry(text, 1, map, error)) {
    if (error.empty() || map.n != 0) __builtin_trap();
    return 0;
  }
  if (starlink::LevelOfSize(map.n) < 0 || map.colours < 1 || map.colours > starlink::kMaxColours)
    __builtin_trap();
  starlink::StarBoard board;
  board.Load(map);
  for (int c; (c = board.NextHintColour()) >= 0;) {
    board.BeginHint(c);
    while (board.HintStep(c)) {
    }
    board.EndHint(c);
  }
  if (!board.Won()) __builtin_trap();
  return 0;
}
