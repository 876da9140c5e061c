// TEMPORARY until the Sudoku dialogs land.
#include "games/sudoku/game/game_dialogs.h"
namespace shudu {
// Opens no dialog: the Add functions leave the scene untouched and return null, and no tool's tip
// is ever reported as due.
stage::Node* AddPauseDialog(stage::Node*, std::function<void(int)>) { return nullptr; }
bool TipDue(int) { return false; }
stage::Node* AddTipDialog(stage::Node*, int, std::function<void()>) { return nullptr; }
stage::Node* AddSuccessDialog(stage::Node*, int, int) { return nullptr; }
stage::Node* AddCleanDialog(stage::Node*) { return nullptr; }
}  // namespace shudu
