// The built-in tutorial pass and the finger paths of its guided steps.
#pragma once

#include <vector>

#include "games/starlink/rules/star_map.h"

namespace starlink {

inline constexpr int kTutorialSteps = 4;

// The 5 x 5 tutorial pass, its solution roads found as for any pass.
StarMap TutorialMap();

// The cells the finger visits in guide step k (0 to 2), in order; step 3 shows no finger.
std::vector<StarPos> TutorialFingerPath(int step);

}  // namespace starlink
