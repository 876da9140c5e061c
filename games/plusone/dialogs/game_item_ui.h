#pragma once
// The item dialog of the number games ("GameItemLayer.json"): the item's name, description and
// price, the player's gold, and a use and a cancel button. One dialog per layer, hidden until an
// item button asks for it.
#include <functional>
#include <string>

#include "stage/layer.h"

namespace stage {
class Widget;
}

namespace plusone {

struct GameItem;

class N2048_GameItemUI : public stage::Layer {
 public:
  using Action = std::function<void()>;
  // The dialog of parent, made hidden at (0, 0) and z 200 the first time.
  static N2048_GameItemUI* getInstance(stage::Node* parent);
  bool init() override;

  void showGameItem(const GameItem& item, const std::string& priceText, Action onUse, Action onCancel);
  // The back key: declines as the cancel button does; false when the dialog is not shown.
  bool cancelIfShown() {
    if (!isVisible()) return false;
    close(false);
    return true;
  }

  static constexpr const char* kName = "N2048_GameItemUI";
  static constexpr int kZ = 200;

 private:
  void close(bool use);

  stage::Widget* root_ = nullptr;
  Action onUse_;
  Action onCancel_;
};

}  // namespace plusone
