#pragma once
// Hints: a global count in the key-value store (default 3), spent one at a time on a selected
// player cell, refilled by the hint video (+3) and the daily task rewards.
#include <string>

#include "games/sudoku/rules/board.h"
#include "games/sudoku/rules/storage_interfaces.h"

namespace shudu {

constexpr int kHintLabelCap = 999;
constexpr int kHintVideoReward = 3;

// The hints left, never below 0.
int GetHintCount(IKeyValueStore& keyValues);
// count + delta within 0 and the largest int: a damaged count neither wraps nor goes below none.
int AddHints(int count, int delta);
// Changes the count by delta (saturating); returns the new count.
int TishiCb(IKeyValueStore& keyValues, int delta);
// The hint video: a watched video (result 0) adds 3 hints. Returns the new count.
int WatchCb(IKeyValueStore& keyValues, int result);
// What the hint button's label shows (the count, at most 999).
std::string HintLabelText(int count);

enum class HintOutcome {
  kNotAllowed,  // no selected player cell: nothing happens
  kNoHintsLeft, // nothing happens (the video adds more)
  kRevealed,    // the cell now holds the answer digit as a hint cell; save the board
  kNoAnswer,    // no answer for the cell: nothing changed, yet the hint was spent; save
};
// The hint button: reveals the answer digit in the selected player cell and spends one hint (also
// when the answer has nothing for the cell), then refreshes the conflict marks for the cell as a
// digit entry does (checkErr: the conflict option), so marks of the digit it replaced go. No
// history step, no completion check.
HintOutcome UseHint(Board& board, IKeyValueStore& keyValues, bool checkErr);

}  // namespace shudu
