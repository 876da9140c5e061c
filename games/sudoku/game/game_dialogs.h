#pragma once
// How the game screens open the Sudoku dialogs and the screens around the game: each dialog is
// added to the game scene above the game layer, under the name by which the scene finds it.
#include <functional>

namespace stage {
class Node;
}

namespace shudu {

// Names of what lies above the game layer.
inline constexpr const char* kPauseDialogName = "PauseLayer";
inline constexpr const char* kConfirmDialogName = "ConfirmLayer";
inline constexpr const char* kTipDialogName = "TipLayer";
inline constexpr const char* kSuccessDialogName = "SuccessLayerName";
inline constexpr const char* kCleanDialogName = "CleanLayer";
inline constexpr const char* kGuideLayerName = "GuideName";

// A child of that name is present and visible.
bool IsShown(const stage::Node* scene, const char* name);

// The pause dialog (z-order 1); callback gets the tag of the button that closed it.
stage::Node* AddPauseDialog(stage::Node* scene, std::function<void(int)> callback);
// Whether the first-use explanation of a tool is still to be shown.
bool TipDue(int tip);
// The explanation (z-order 1); action runs when it is confirmed.
stage::Node* AddTipDialog(stage::Node* scene, int tip, std::function<void()> action);
// The level-solved dialog (z-order 2) with the used and best seconds.
stage::Node* AddSuccessDialog(stage::Node* scene, int usedSeconds, int bestSeconds);
// The dialog after the last level of a difficulty (z-order 1).
stage::Node* AddCleanDialog(stage::Node* scene);

// Replaces the running scene by the level list of the mode (the start menu when the list is not
// part of the app), through a 1.5 s fade over (30, 30, 30). Nothing while a change is under way.
void OpenLevelList();

}  // namespace shudu
