#pragma once
// The Sudoku game's entry into the app: installs the stores of the rules over the engine's
// key-value store, the data files and the writable directory, adds the start-up step that loads
// the mode and the progress backup, registers the level list and the set-mode hooks with the
// shell, and adds the driver commands that open a board directly.
namespace shudu {

// Call once, before the application starts (desktop/main.cpp).
void RegisterSudoku();

}  // namespace shudu
