#pragma once
// Stand-in for the rating prompt after a solved level, until the app has one: it shows nothing,
// so the callers go on to their interstitial as they do when no prompt is due.
namespace stage {
class Node;
}

namespace shudu {

// Whether a rating prompt was shown over parent (never, for now).
bool ShowReputationPromptStandIn(stage::Node* parent, int kind, int times);

}  // namespace shudu
