#include "framework/rating/game_reputation_layer.h"

namespace ns_common {

bool GameReputationLayer::showReputationDialog(stage::Node*, int, int) { return false; }

bool GameReputationLayer::needReputation() { return false; }

}  // namespace ns_common
