#pragma once
// The tutorial of the first easy pass: parts 4, 7 and 8 in that order, each shown by a finger
// moving from the part in the tray to its place on the board.
#include <optional>

#include "games/hex/rules/geometry.h"
#include "games/hex/rules/pass_data.h"

namespace pjlbx {

inline constexpr int kGuideSteps = 3;
inline constexpr int kGuideParts[kGuideSteps] = {4, 7, 8};

bool isGuidePass(int level, int pass, bool guideDue);

// The part the tutorial lets the player take at a step; -1 once the steps are done.
int guidePart(int step);

// Where the finger of each step starts: on the step's part in the tray.
inline constexpr Point kFingerStarts[kGuideSteps] = {{299, 216}, {390, 202}, {486, 176}};

struct FingerPath {
  Point from, to;  // screen points: on the part in the tray, where the drag lays it in place
};
// The finger starts on the step's part in the tray and ends where a drag from there lays the
// part on its own cells: the part rides 100 px above the finger, so the end lies below its place.
// Nothing once every step is done (the finger stops instead of reading past the steps), or when
// the pass does not hold the step's part.
std::optional<FingerPath> fingerPath(int step, const PassData& pass, Point trayOrigin, Point boardOrigin);

}  // namespace pjlbx
