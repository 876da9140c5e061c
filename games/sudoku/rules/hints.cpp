/*
 * Every change of the hint count runs through TishiCb, which reads, adds, stores and flushes, so
 * the video reward and a spent hint share one clamped path.
 */
#include "games/sudoku/rules/hints.h"

#include <algorithm>
#include <cstdint>

#include "games/sudoku/rules/sudoku_keys.h"

namespace shudu {

int GetHintCount(IKeyValueStore& keyValues) {
  // A count is never below none, whatever the store holds.
  return std::max(keyValues.GetInt(kKeyHintCount, kDefaultHintCount), 0);
}

int AddHints(int count, int delta) {
  // The sum is formed in 64 bits so it cannot overflow before the clamp: 2147483647 + 3 stays
  // 2147483647, and 0 - 1 gives 0.
  return int(std::clamp<int64_t>(int64_t(count) + delta, 0, INT32_MAX));
}

int TishiCb(IKeyValueStore& keyValues, int delta) {
  const int count = AddHints(GetHintCount(keyValues), delta);
  keyValues.SetInt(kKeyHintCount, count);
  keyValues.Flush();
  return count;
}

int WatchCb(IKeyValueStore& keyValues, int result) {
  if (result != 0) return GetHintCount(keyValues);
  return TishiCb(keyValues, kHintVideoReward);
}

std::string HintLabelText(int count) { return std::to_string(std::clamp(count, 0, kHintLabelCap)); }

HintOutcome UseHint(Board& board, IKeyValueStore& keyValues, bool checkErr) {
  // Both checks come before ApplyHint, so a refusal changes neither the board nor the count.
  if (!board.ToolsEnabled()) return HintOutcome::kNotAllowed;
  if (GetHintCount(keyValues) <= 0) return HintOutcome::kNoHintsLeft;
  const bool revealed = board.ApplyHint();
  if (revealed) board.RefreshConflicts(*board.selected(), checkErr);
  TishiCb(keyValues, -1);
  return revealed ? HintOutcome::kRevealed : HintOutcome::kNoAnswer;
}

}  // namespace shudu
