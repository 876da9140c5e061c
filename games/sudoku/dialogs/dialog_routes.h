#pragma once
// Where the Sudoku dialogs lead: the game layer under them, and the screens their buttons open.
namespace stage {
class Node;
class Scene;
}

namespace shudu {

class CNormalMainLayer;

// The game layer "Normal9LayerName" beside the dialog in its scene; null when there is none.
CNormalMainLayer* GameLayerBeside(const stage::Node* dialog);

// Replaces the running scene through the fade of 1.5 s over (30, 30, 30). Nothing while a change
// is already under way (a second tap during the fade) or when there is no scene.
void FadeToScene(stage::Scene* next);
// Replaces the running scene at the next frame, without a transition.
void SwitchToScene(stage::Scene* next);

// The start menu and the level list of the current mode, through the fade.
void FadeToStartMenu();
void FadeToLevelList();

}  // namespace shudu
