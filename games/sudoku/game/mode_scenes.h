#pragma once
// The game scene of a mode, for the screens that open a board (the level list, the level-solved
// and all-solved dialogs, the driver).
#include <optional>

#include "games/sudoku/rules/level_file.h"
#include "games/sudoku/rules/save_data.h"

namespace shudu {

class CNormalMainScene;

// A numbered level of the mode (0 CGong4Scene, 1 CGong6Scene, 2 CNormalMainScene, 3 CGongXScene,
// 4 CGongPScene); null for an unknown mode or a board that cannot be built.
CNormalMainScene* CreateLevelScene(int mode);
// A new random puzzle of the 4x4 (mode 0) or 6x6 (mode 1) board; null for other modes.
CNormalMainScene* CreateRandomPuzzleScene(int mode, const HurdleList& level, const HurdleList& answer);
// A random puzzle continued from its saved game; null for other modes.
CNormalMainScene* ContinueRandomPuzzleScene(int mode, const ShuDuData_V1* save);
// The saved random game of the 4x4 or 6x6 board when it can be continued: its save reads as a
// game and its stored answer does not contradict it.
std::optional<ShuDuData_V1> ReadRandomSave(int mode);
// A freshly generated random puzzle of the mode (what "next" opens after a solved random puzzle).
CNormalMainScene* CreateFreshRandomPuzzleScene(int mode);

}  // namespace shudu
