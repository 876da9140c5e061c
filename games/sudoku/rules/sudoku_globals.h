#pragma once
// Process-wide state of the Sudoku game, shared by the level list and the game screens.
namespace shudu {

// The level being played, 1-based (set by the level list; 0 for a random puzzle's save).
extern int g_iHurdleId;
// 0 a numbered level, 1 a random puzzle (see HurdleType in level_solved.h).
extern int g_iHurdleType;
// Seconds played since a board was opened, over every board; reset on success and once the
// level list has used it for the rating prompt.
extern float g_fUsedTm;

}  // namespace shudu
