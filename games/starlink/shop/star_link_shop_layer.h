#pragma once
// The hint shop over a star link pass: gold for hints, 1 for 10 and 12 for 100, with the balance
// shown. The game's clock stands still while it is open.
#include <functional>
#include <utility>

#include "stage/layer.h"

class StarLinkShopLayer : public stage::Layer {
 public:
  static constexpr int kTagClose = 90;
  // The shop, named "star_link_shop_layer" (the argument is kept for its callers; unused).
  static StarLinkShopLayer* createLayer(int from);
  bool init() override;
  // What the game under the shop hears: a purchase (its gold and hint counts changed) and the
  // shop closing (its clock goes on).
  void setHooks(std::function<void()> onBought, std::function<void()> onClosed) {
    onBought_ = std::move(onBought);
    onClosed_ = std::move(onClosed);
  }

 private:
  void buy(int tag);
  void refreshGold();
  void close();

  std::function<void()> onBought_, onClosed_;
};
