#pragma once
// The game-over panel: the score, the gold earned, the share of players the score beat (as soon as
// the ranking service answers; nothing while it does not), and replay (code 1), home, a reward
// video for coins and share.
#include "games/blocks/dialogs/free_dialog.h"

namespace stage {
class CharMapLabel;
}

namespace freeblock {

class CFreeOver : public CFreeDialog {
 public:
  static CFreeOver* create(int zOrder);
  bool init(int zOrder);
  void setScore(int score);
  // The gold earned, in the panel's digits.
  void setGold(int gold) override;
  void setNewRecord(bool on);
  // The score-rank request whose answer the panel waits for; -1 (nothing sent) waits for none.
  void setRankRequest(int request) { rankRequest_ = request; }
  void onEnter() override;
  void update(float dt) override;

  static constexpr int kReplayTag = 0;
  static constexpr int kHomeTag = 1;
  static constexpr int kShareTag = 2;
  static constexpr const char* kName = "OverLayer";
  static constexpr float kSlideSeconds = 1.0f;

 protected:
  void onButton(int tag) override;

 private:
  int score_ = 0;
  int rankRequest_ = -1;
  stage::Label* scoreLabel_ = nullptr;
  stage::Label* beaten_ = nullptr;
  stage::Label* percent_ = nullptr;
  stage::Label* record_ = nullptr;
  stage::CharMapLabel* gold_ = nullptr;
};

}  // namespace freeblock
