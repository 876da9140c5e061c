#pragma once
// The rating prompt that may follow a solved level or a finished game: a dimmed full-screen
// dialog that asks for a store rating (and, in the reward mode, promises the rating reward).
//
// Main thread only. The prompt rule lives in reputation_rules.h.
#include <string>
#include <vector>

#include "stage/layer.h"

namespace stage {
class Node;
class Scene;
}  // namespace stage

namespace ns_common {

class GameReputationLayer : public stage::Layer {
 public:
  // Applies the prompt rule to this request count and prompt limit; when it says yes, opens the
  // rating dialog on the scene of onScreen (the running scene when onScreen is null or on no
  // scene), as openOn does. True when a dialog was shown (the caller then skips its
  // interstitial), or when the rule answered -1.
  static bool showReputationDialog(stage::Node* onScreen, int requests, int maxPrompts);
  // Opens the dialog for a mode on top of scene, whoever asks: above everything the screen has
  // put on it, and above the result layers that game ends add right after (they sit far below
  // kZOrder). While it is open every timer and action of the scene beneath it is held, so no
  // game clock runs under it; closing it lets exactly those run on.
  static GameReputationLayer* openOn(stage::Scene* scene, int mode);
  // The reward mode is on and the rating reward was not paid yet.
  static bool needReputation();

  // The dialog itself for a mode (2: with the reward's promise).
  static GameReputationLayer* create(int mode);
  bool init(int mode);
  using stage::Layer::init;

  static constexpr const char* kName = "GameReputationLayer";
  static constexpr int kZOrder = 1 << 30;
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

 protected:
  void onEnter() override;
  void onExit() override;

 private:
  void holdScene();
  void releaseScene();
  void choose(int tag);

  // The nodes this dialog paused, and the scene they belong to.
  std::vector<stage::RefPtr<stage::Node>> held_;
  stage::Scene* heldScene_ = nullptr;
};

}  // namespace ns_common
