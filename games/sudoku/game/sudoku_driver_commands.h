#pragma once
// Driver commands that open a Sudoku board directly, for scripts and tests:
//   sudoku-level MODE DIFFICULTY LEVEL   the numbered level, as its level-list button opens it
//   sudoku-random MODE                   a freshly generated random puzzle (modes 0 and 1)
//   sudoku-continue MODE                 the saved random puzzle (modes 0 and 1)
// The scene changes at the next frame, without a fade.
namespace shudu {
void RegisterSudokuDriverCommands();
}  // namespace shudu
