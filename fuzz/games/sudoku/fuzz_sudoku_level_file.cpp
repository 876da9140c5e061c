// Level and answer files and the pack's "UpdateCount.json" come from downloads: whatever they
// hold, reading them must give a whole board or nothing, and counts within their range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "games/sudoku/rules/board.h"
#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int modes[] = {shudu::kMode4, shudu::kMode6, shudu::kMode9};
  for (int mode : modes) {
    const int n = shudu::BoardSizeOf(mode);
    const shudu::HurdleList cells = shudu::ParseLevelFile(text, n);
    if (cells.empty()) continue;
    if (!shudu::IsUsableLevel(cells, n)) __builtin_trap();
    auto board = shudu::Board::FromLevel(mode, cells);
    if (!board) __builtin_trap();
    board->SetAnswer(cells);
    board->PushStep();
    board->Select(0, 0, true);
    board->PressDigit(1, shudu::kWriteDigits, true);
    (void)board->IsSuccess();
    const std::string written = shudu::WriteLevelFile(cells, n);
    if (shudu::ParseLevelFile(written, n).size() != cells.size()) __builtin_trap();
  }
  for (const auto& u : shudu::ParseUpdateCount(text)) {
    if (u.count < 0 || u.count > shudu::kMaxUpdateCount) __builtin_trap();
  }
  return 0;
}
