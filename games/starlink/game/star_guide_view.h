#pragma once
// The tutorial's guidance over its grid: grey squares over every cell but the guided colour's,
// the step's message and a finger that traces the guided road again and again.
#include <optional>

#include "games/starlink/rules/star_geometry.h"
#include "games/starlink/rules/star_map.h"

namespace stage {
class Node;
}

// Shows guide step `step` (0 to 3) on the layer, replacing the last step's guidance. Gives the
// colour number the step guides, nothing from the last step on (every colour may be touched).
std::optional<int> ShowGuideStep(stage::Node* layer, const starlink::StarMap& map,
                                 const starlink::BoardGeometry& geo, int step);
