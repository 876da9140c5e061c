#pragma once
// The three prop offers, alike but for their icon, texts and answer: refresh the tray (code 2),
// add a cell (code 3), delete a cell (code 4). The cancel button (tag 2) closes without an answer;
// the sure button (tag 1) answers and closes. Each shows the price beside the player's balance;
// the scene checks and takes the gold.
#include <string>

#include "games/blocks/dialogs/free_dialog.h"

namespace freeblock {

enum class PropOffer { Refresh, AddCell, DelCell };

class CFreePropOffer : public CFreeDialog {
 public:
  static CFreePropOffer* create(PropOffer kind, int zOrder);
  bool init(PropOffer kind, int zOrder);
  void setGold(int gold) override;
  PropOffer kind() const { return kind_; }
  // The code the sure button answers.
  static int codeOf(PropOffer kind);
  static constexpr int kSureTag = 1;
  static constexpr int kCancelTag = 2;

 protected:
  void onButton(int tag) override;
  bool answerBackKey() override;

 private:
  // A caption, the coin and an amount, centred as one group at centreX.
  struct Amount {
    stage::Label* caption = nullptr;
    stage::Sprite* coin = nullptr;
    stage::Label* amount = nullptr;
    float centreX = 0;
  };
  Amount addAmount(const std::string& caption, float centreX, const std::string& name);
  void setAmount(const Amount& row, int value);

  PropOffer kind_ = PropOffer::Refresh;
  Amount balance_;
};

// The offers by the names the scene knows them by; the second value of the cell offers is kept
// and unused.
struct CFreePropRefresh {
  static CFreePropOffer* create(int zOrder) { return CFreePropOffer::create(PropOffer::Refresh, zOrder); }
};
struct CFreeAddCell {
  static CFreePropOffer* create(int zOrder, int) { return CFreePropOffer::create(PropOffer::AddCell, zOrder); }
};
struct CFreeDelCell {
  static CFreePropOffer* create(int zOrder, int) { return CFreePropOffer::create(PropOffer::DelCell, zOrder); }
};

}  // namespace freeblock
