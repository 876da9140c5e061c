#pragma once
// The short decorations over the board: the sparkle over a placed cell, the floating gain, the
// combo words and flower, and the frames of the add-cell and delete-cell props. Each removes its
// own nodes when done; none of them touches a cell picture (board_cells.h draws those).
#include <string>
#include <vector>

#include "games/blocks/rules/play_geometry.h"

namespace stage {
class Node;
class Sprite;
}

namespace freeblock {

// Ten sparkle frames at a point of parent.
void PlaySparkle(stage::Node* parent, Point at);
// The gain rising from a point of parent.
void PlayFloatingGain(stage::Node* parent, Point at, int gain);
// The combo word for lines cleared at once and the flower of light, at a point of parent.
void PlayCombo(stage::Node* parent, Point at, int lines);
// The frame of a prop effect: "cell/add<k>.png" or "cell/del<k>.png".
std::string PropFramePicture(bool add, int k);

}  // namespace freeblock
