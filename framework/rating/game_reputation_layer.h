#pragma once
// The rating prompt that may follow a solved level or a finished game: a dimmed full-screen
// dialog that asks for a store rating (and, in the reward mode, promises the rating reward).
//
// Main thread only. The prompt rule lives in reputation_rules.h.
#include <string>

#include "stage/layer.h"

namespace stage {
class Node;
}

namespace ns_common {

class GameReputationLayer : public stage::Layer {
 public:
  // Applies the prompt rule to this request count and prompt limit; when it says yes, adds the
  // rating dialog to parent at z-order 999. True when a dialog was shown (the caller then skips
  // its interstitial), or when the rule answered -1.
  static bool showReputationDialog(stage::Node* parent, int requests, int maxPrompts);
  // The reward mode is on and the rating reward was not paid yet.
  static bool needReputation();

  // The dialog itself for a mode (2: with the reward's promise).
  static GameReputationLayer* create(int mode);
  bool init(int mode);
  using stage::Layer::init;

  static constexpr const char* kName = "GameReputationLayer";
  static constexpr int kZOrder = 999;
  enum Tag { kTagYes = 1, kTagNo = 2 };

  // The pictures of one look: background with the reward, without it, the two buttons.
  struct Look {
    const char* bg;
    const char* bgNoReward;
    const char* yes;
    const char* no;
  };
  // The looks in the order they are tried; the first whose background exists is used.
  static const Look kLooks[2];

 private:
  void choose(int tag);
};

}  // namespace ns_common
