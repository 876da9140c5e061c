// The saved game is read back from the writable directory, where anything may have happened to
// it: the input is tried both as the whole save text and as a board text on its own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "games/plusone/rules/group.h"
#include "games/plusone/rules/save_file.h"
#include "games/plusone/rules/turn.h"

namespace {

void Check(const plusone::Board& board) {
  using namespace plusone;
  if (board.lives() < 0 || board.lives() > kMaxLives) __builtin_trap();
  // What was read is written back and read again unchanged.
  const auto again = BoardFromText(BoardToText(board));
  if (!again || !(*again == board)) __builtin_trap();
  // Every cell can be played without leaving the board's ranges.
  for (int i = 0; i < kCells; ++i) {
    GameState state;
    state.board = board;
    QueuedNumberSource numbers([i](int low, int high) { return low + i % (high - low + 1); });
    Tap(state, {i % kColumns, i / kColumns}, numbers);
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r)
        if (state.board.at(c, r) < 0 || state.board.at(c, r) > kMaxNumber) __builtin_trap();
    if (state.board.lives() < -1 || state.board.lives() > kMaxLives) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const plusone::SaveData save = plusone::DecodeSave(bytes);
  if (plusone::DecodeSave(plusone::EncodeSave(save)) != save) __builtin_trap();
  if (auto resumed = plusone::ResumeFrom(save)) {
    // A resumed board is one the game could have saved: full and at rest.
    if (resumed->board.blockCount() != plusone::kCells || plusone::FindMergingCell(resumed->board)) __builtin_trap();
    if (resumed->score < 0) __builtin_trap();
    Check(resumed->board);
  }
  if (auto board = plusone::BoardFromText(bytes)) Check(*board);
  return 0;
}
