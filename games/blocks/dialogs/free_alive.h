#pragma once
// The revive offer. It will not open after a gold revive (revive counter 1 or 3): create answers
// nullptr and the scene ends the game. The ok button revives for 100 gold (code 5) when the player
// has it, else a toast and the dialog stays; no answers game over (code 6); a rewarded video
// watched to the end revives for free (code 7), seen through the reward flag each frame.
#include "games/blocks/dialogs/free_dialog.h"

namespace freeblock {

class CFreeAlive : public CFreeDialog {
 public:
  static CFreeAlive* create(int zOrder, int reviveCounter);
  bool init(int zOrder, int reviveCounter);
  void update(float dt) override;

  static constexpr int kOkTag = 1;
  static constexpr int kNoTag = 2;
  static constexpr const char* kName = "AliveLayer";

 protected:
  void onButton(int tag) override;
};

}  // namespace freeblock
