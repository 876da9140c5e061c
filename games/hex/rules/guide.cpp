/*
 * Answers the tutorial's questions from plain numbers and keeps no state; a step outside 0 to 2
 * yields -1 or nothing, so callers can simply count past the end.
 */
#include "games/hex/rules/guide.h"

namespace pjlbx {

bool isGuidePass(int level, int pass, bool guideDue) { return level == 0 && pass == 0 && guideDue; }

int guidePart(int step) { return step >= 0 && step < kGuideSteps ? kGuideParts[step] : -1; }

std::optional<FingerPath> fingerPath(int step) {
  static constexpr FingerPath kPaths[kGuideSteps] = {
      {{299, 216}, {449, 779}}, {{390, 202}, {317, 772}}, {{486, 176}, {398, 610}}};
  if (step < 0 || step >= kGuideSteps) return std::nullopt;
  return kPaths[step];
}

}  // namespace pjlbx
