#pragma once
// The rating prompt that may follow a solved level or a finished game.
//
// Until the online rating rules exist nothing is ever asked: the prompt rule says no, so callers
// go on as they do when no prompt is due (most show an interstitial instead).
namespace stage {
class Node;
}

namespace ns_common {

class GameReputationLayer {
 public:
  // Applies the prompt rule to this request count and prompt limit; when it says yes, adds the
  // rating dialog to `parent`. True when a dialog was shown (the caller then skips its
  // interstitial).
  static bool showReputationDialog(stage::Node* parent, int requests, int maxPrompts);
  // Whether a locked level should ask for a rating instead of staying locked.
  static bool needReputation();
};

}  // namespace ns_common
