// The saved game "data.json" and the two settings records come back from the writable directory,
// where anything may have happened to them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "games/blocks/rules/board.h"
#include "games/blocks/rules/save_snapshot.h"
#include "games/blocks/rules/settings_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace freeblock;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const SAVE_DATA_VALUE save = DecodeSaveData(bytes);
  if (save.bestScore < 0 || save.currentScore < 0) __builtin_trap();
  if (save.revive < 0 || save.revive > kMaxReviveCounter) __builtin_trap();
  if (save.saved) {
    // A game that can be resumed builds a legal board and tray, and is written back unchanged.
    Board board;
    for (int i = 0; i < kCellCount; ++i) {
      const int c = FoldColour(save.board[size_t(i)]);
      if (c < 0 || c > kColourCount) __builtin_trap();
      board.setAt(i, c);
    }
    for (int id : save.tray)
      if (id != 0 && !ShapeById(id)) __builtin_trap();
    (void)NoTrayPieceFits(board, save.tray);
    (void)CleanRanks(board);
    if (DecodeSaveData(EncodeSaveData(save)) != save) __builtin_trap();
  } else if (save.currentScore != 0 || save.tray != Tray{} || save.revive != 0) {
    __builtin_trap();
  }
  // Settings come back within their meaning, and stay so when written again.
  const TetrisConfigRecord config = DecodeTetrisConfig(bytes);
  if ((config.soundState != 0 && config.soundState != 1) || config.bestScore < 0) __builtin_trap();
  if (DecodeTetrisConfig(EncodeTetrisConfig(config)) != config) __builtin_trap();
  const PropConfigRecord props = DecodePropConfig(bytes);
  if (props.addCell < 0 || props.addCell > kMaxPropUses || props.delCell < 0 || props.delCell > kMaxPropUses)
    __builtin_trap();
  if (DecodePropConfig(EncodePropConfig(props)) != props) __builtin_trap();
  return 0;
}
