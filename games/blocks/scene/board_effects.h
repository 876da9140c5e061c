#pragma once
// The short animations of the board: a placed cell settling with a sparkle, the sweep and the
// cell-by-cell shrink of a cleared line, the floating gain, the combo words and flower, and the
// frames of the add-cell and delete-cell props. Each effect removes its own nodes when done.
#include <string>
#include <vector>

#include "games/blocks/rules/play_geometry.h"

namespace stage {
class Node;
class Sprite;
}

namespace freeblock {

// The cell picture swapped in at 0.95 and grown to full size, with ten sparkle frames over it.
void PlayPlacedCell(stage::Sprite* cell, int colour);
// A sweep across a cleared row (or up a cleared column) of the board node, and its ten cells
// shrinking one after the other to the empty look.
void PlayClearedLine(stage::Node* board, const std::vector<stage::Sprite*>& lineCells, bool row, int index);
// The gain rising from a point of parent.
void PlayFloatingGain(stage::Node* parent, Point at, int gain);
// The combo word for lines cleared at once and the flower of light, at a point of parent.
void PlayCombo(stage::Node* parent, Point at, int lines);
// The frame of a prop effect: "cell/add<k>.png" or "cell/del<k>.png".
std::string PropFramePicture(bool add, int k);

}  // namespace freeblock
