#pragma once
// The pause menu: home leaves for the start menu, replay starts a new game (code 1), continue
// closes (code 0, which the scene ignores); the rank button exists hidden.
#include "games/blocks/dialogs/free_dialog.h"

namespace freeblock {

class CFreePause : public CFreeDialog {
 public:
  static CFreePause* create(int zOrder);
  bool init(int zOrder);

  static constexpr int kReplayTag = 0;
  static constexpr int kContinueTag = 1;
  static constexpr int kHomeTag = 2;
  static constexpr int kRankTag = 3;
  static constexpr const char* kName = "PauseLayer";

 protected:
  void onButton(int tag) override;
  bool answerBackKey() override;
};

// Replaces the running scene with the start menu.
void GoToStartScene();

}  // namespace freeblock
