#pragma once
// The tutorial of the first easy pass: parts 4, 7 and 8 in that order, each shown by a finger
// moving from the part in the tray to its place on the board.
#include <optional>

#include "games/hex/rules/geometry.h"

namespace pjlbx {

inline constexpr int kGuideSteps = 3;
inline constexpr int kGuideParts[kGuideSteps] = {4, 7, 8};

bool isGuidePass(int level, int pass, bool guideDue);

// The part the tutorial lets the player take at a step; -1 once the steps are done.
int guidePart(int step);

struct FingerPath {
  Point from, to;  // screen points: the part in the tray, its place on the board
};
// Nothing once every step is done: the finger stops instead of reading past the steps.
std::optional<FingerPath> fingerPath(int step);

}  // namespace pjlbx
