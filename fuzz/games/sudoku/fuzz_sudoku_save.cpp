// Saved games, random-puzzle answers and the progress backup are read back from the writable
// directory, where anything may have happened to them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "games/sudoku/rules/board.h"
#include "games/sudoku/rules/hurdle_tick.h"
#include "games/sudoku/rules/save_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto save = shudu::DecodeShuDuData(bytes)) {
    for (int mode = 0; mode < shudu::kModeCount; ++mode) {
      auto board = shudu::Board::FromSave(mode, *save);
      if (!board) continue;
      // What was read is written back and read again unchanged.
      const std::string again = shudu::EncodeShuDuData(board->ToSave());
      auto reread = shudu::DecodeShuDuData(again);
      if (!reread || !shudu::Board::FromSave(mode, *reread)) __builtin_trap();
      if (shudu::EncodeShuDuData(shudu::Board::FromSave(mode, *reread)->ToSave()) != again)
        __builtin_trap();
      board->PushStep();
      for (int i = 0; i < board->size(); ++i) {
        board->Select(i, board->size() - 1 - i, true);
        board->PressDigit(i + 1, i % 2, true);
        board->BackStep();
        board->NextStep();
      }
      (void)board->IsSuccess();
      (void)board->DigitButtons();
    }
  }
  for (int n : {4, 6, 9}) {
    for (const auto& c : shudu::DecodeRandomAnswer(bytes, n)) {
      if (c.x < 0 || c.x >= n || c.y < 0 || c.y >= n || c.value < 1 || c.value > n)
        __builtin_trap();
    }
  }
  const auto ticks = shudu::DecodeHurdleTicks(bytes);
  if (shudu::DecodeHurdleTicks(shudu::EncodeHurdleTicks(ticks)) != ticks) __builtin_trap();
  return 0;
}
