/*
 * Turns a tutorial step into its part and its finger path; the step is checked against 0..2 before
 * it indexes the tables, so step 3 or -1 yields -1 or nothing.
 */
#include "games/hex/rules/guide.h"

#include "games/hex/rules/drag_drop.h"

namespace pjlbx {

bool isGuidePass(int level, int pass, bool guideDue) { return level == 0 && pass == 0 && guideDue; }

int guidePart(int step) { return step >= 0 && step < kGuideSteps ? kGuideParts[step] : -1; }

std::optional<FingerPath> fingerPath(int step, const PassData& pass, Point trayOrigin, Point boardOrigin) {
  if (step < 0 || step >= kGuideSteps) return std::nullopt;
  const std::optional<Point> end =
      dragEndOnSolution(pass.tray, pass.solution, kGuideParts[step], trayOrigin, boardOrigin, kFingerStarts[step]);
  if (!end) return std::nullopt;
  return FingerPath{kFingerStarts[step], *end};
}

}  // namespace pjlbx
